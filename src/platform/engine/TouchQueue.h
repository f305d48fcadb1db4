#pragma once
// Turns finger events into each frame's touches, one report per finger per frame as a touch
// screen gives, so a press and a release within one frame still reach the game as Began, then
// Ended a frame later. Fingers that do nothing in a frame report Stationary. Backends feed it.
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

#include <vector>

class TouchQueue {
public:
    // A window reports motion many times a frame, so it keeps only the latest position of each
    // run of moves; a script means every move it gives, one per frame.
    explicit TouchQueue(bool coalesceMoves) : m_coalesceMoves(coalesceMoves) {}

    void Down(int finger, Vec2 pixel);
    void Move(int finger, Vec2 pixel);
    void Up(int finger, Vec2 pixel);
    // Lifts the finger where it last was.
    void Up(int finger);
    void Cancel(int finger);
    // Every finger is cancelled (focus lost, window hidden): a held swipe must not stick.
    void CancelAll();
    bool IsDown(int finger) const;

    // This frame's touches, sorted by finger id.
    void BuildFrame(std::vector<Touch>& touches);

private:
    struct Finger {
        int id;
        Vec2 position;
    };
    struct Pending {
        enum class eKind { Down, Move, Up, Cancel } kind;
        int finger;
        Vec2 position;
        bool hasPosition;
    };

    bool m_coalesceMoves;
    std::vector<Finger> m_fingers;
    std::vector<Pending> m_pending;
};
