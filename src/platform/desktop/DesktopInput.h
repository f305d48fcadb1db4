#pragma once
// Turns pointer events (real touches, the left mouse button as finger 0, script lines) into each
// frame's input state: one report per finger per frame, as a touch screen gives, so a press and a
// release within one frame still reach the game as Began then Ended.
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

#include <vector>

class DesktopInput {
public:
    void FingerDown(int finger, Vec2 pixel);
    void FingerMove(int finger, Vec2 pixel);
    void FingerUp(int finger, Vec2 pixel);
    // Lifts the finger where it last was.
    void FingerUp(int finger);
    void FingerCancel(int finger);
    void MouseMove(Vec2 pixel) { m_mouse = pixel; }
    void MouseDown(Vec2 pixel);
    void MouseUp(Vec2 pixel);
    void KeyUp(eKey key) { m_keysUp.push_back(key); }
    // Every finger lifts (focus lost, window hidden): a held swipe must not stick.
    void CancelAll();

    // Fills the engine's input state for the frame about to run.
    void BuildFrame(InputState& state);
    bool IsFingerDown(int finger) const;

private:
    struct Finger {
        int id;
        Vec2 position;
        Vec2 lastReported;
    };
    struct Pending {
        enum class eKind { Down, Move, Up, Cancel } kind;
        int finger;
        Vec2 position;
    };

    std::vector<Finger> m_fingers;
    std::vector<Pending> m_pending;
    std::vector<eKey> m_keysUp;
    Vec2 m_mouse{0.0f};
    bool m_mouseHeld = false;
    bool m_mouseDownQueued = false;
    bool m_mouseUpQueued = false;
};
