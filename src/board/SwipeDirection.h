#pragma once
#include <cstdint>

// Right is grid +x, Up grid +y (away from the viewer), Left grid -x, Down grid -y.
enum class eSwipeDirection : int32_t { None = 0, Right = 1, Up = 2, Left = 3, Down = 4 };
