#pragma once
// Turns a backend's pointer events (real touches, the left mouse button as finger 0, script lines)
// and key releases into each frame's input state. The desktop and the browser feed it alike.
#include "platform/engine/FrameInput.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/TouchQueue.h"

#include <vector>

class PointerInput final : public IFrameInput {
public:
    void FingerDown(int finger, Vec2 pixel) override { m_touches.Down(finger, pixel); }
    void FingerMove(int finger, Vec2 pixel) override { m_touches.Move(finger, pixel); }
    void FingerUp(int finger, Vec2 pixel) { m_touches.Up(finger, pixel); }
    // Lifts the finger where it last was.
    void FingerUp(int finger) override { m_touches.Up(finger); }
    void FingerCancel(int finger) override { m_touches.Cancel(finger); }
    void MouseMove(Vec2 pixel) { m_mouse = pixel; }
    void MouseDown(Vec2 pixel);
    void MouseUp(Vec2 pixel);
    void KeyUp(eKey key) override { m_keysUp.push_back(key); }
    // Every finger lifts (focus lost, window hidden): a held swipe must not stick.
    void CancelAll();

    // Fills the engine's input state for the frame about to run.
    void BuildFrame(InputState& state) override;
    bool IsFingerDown(int finger) const { return m_touches.IsDown(finger); }
    // The left button as the events left it (the frame may not have seen the press yet).
    bool IsMouseHeld() const { return m_buttonDown; }

private:
    TouchQueue m_touches{true};
    std::vector<eKey> m_keysUp;
    Vec2 m_mouse{0.0f};
    bool m_mouseHeld = false;
    bool m_buttonDown = false;
    bool m_mouseDownQueued = false;
    bool m_mouseUpQueued = false;
};
