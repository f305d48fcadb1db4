#pragma once
#include "board/GridPos.h"

#include <array>
#include <cstdint>

// Right is grid +x, Up grid +y (away from the viewer), Left grid -x, Down grid -y.
enum class eSwipeDirection : int32_t { None = 0, Right = 1, Up = 2, Left = 3, Down = 4 };

// Every real direction, in the enum's order.
inline constexpr std::array<eSwipeDirection, 4> SWIPE_DIRECTIONS = {eSwipeDirection::Right, eSwipeDirection::Up,
                                                                    eSwipeDirection::Left, eSwipeDirection::Down};

// The square-to-neighbour offset a swipe travels; (0, 0) for None.
constexpr GridPos GridStep(eSwipeDirection dir)
{
    switch (dir) {
    case eSwipeDirection::Right: return {1, 0};
    case eSwipeDirection::Up: return {0, 1};
    case eSwipeDirection::Left: return {-1, 0};
    case eSwipeDirection::Down: return {0, -1};
    case eSwipeDirection::None: break;
    }
    return {0, 0};
}
