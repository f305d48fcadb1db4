#pragma once
// Where a bot's finger 0 goes down, moves and lifts, for the next frame.
#include "platform/engine/Math.h"

#include <functional>

struct BotFinger {
    std::function<void(Vec2)> down;
    std::function<void(Vec2)> move;
    std::function<void()> up;
};
