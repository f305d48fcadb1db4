#pragma once
// The primary pointer: the first finger on a touch screen, or the left mouse button.
#include "platform/engine/Math.h"

class PrimaryPointer {
public:
    // Whether it went down in this frame, and where.
    static bool WentDown(Vec2& at);
    // Whether it was released in this frame, and where.
    static bool WentUp(Vec2& at);
};
