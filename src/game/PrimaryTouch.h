#pragma once
// The player's one finger: the first touch, or the left mouse button where there is no touch.
// What the painting, the page curl and the tap to continue read each frame.
#include "platform/engine/Math.h"

namespace PrimaryTouch {

// Went down this frame.
bool Pressed();
// Is down this frame (also in the frame it went down or came up).
bool Held();
// Came up this frame.
bool Released();
// In pixels, origin bottom-left.
Vec2 Position();

} // namespace PrimaryTouch
