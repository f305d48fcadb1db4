#pragma once
// A backend's input as the frame driver sees it: where a script's lines go (in pixels), and what
// becomes each frame's input state.
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

class IFrameInput {
public:
    virtual ~IFrameInput() = default;

    virtual void FingerDown(int finger, Vec2 pixel) = 0;
    virtual void FingerMove(int finger, Vec2 pixel) = 0;
    // Lifts the finger where it last was.
    virtual void FingerUp(int finger) = 0;
    virtual void FingerCancel(int finger) = 0;
    virtual void KeyUp(eKey key) = 0;

    // Fills the engine's input state for the frame about to run.
    virtual void BuildFrame(InputState& state) = 0;
};
