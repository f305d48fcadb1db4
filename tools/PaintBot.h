#pragma once
// The part of the autoplay bot that plays a won level's bonus the way a player does: it sprays the
// canvas row by row until the coverage is reached, drags the sheet's corner off (or leaves it to
// peel by itself), taps to continue and waits for the next level to be offered. Like the rest of
// the bot it works a frame at a time, so it plays on any backend.
#include "BotFinger.h"
#include "platform/engine/Math.h"

#include <functional>
#include <string>
#include <vector>

class HeadlessBackend;

class PaintBot {
public:
    enum class ePhase {
        Idle,
        WaitForPainting, // the camera flies, the easel slides in
        Painting,        // strokes across the canvas
        WaitForCurl,     // the coverage is reached; the sheet is being set up
        Peeling,         // the corner dragged off, or left to go by itself
        WaitForTap,      // the easel is gone; the camera pulls back
        Tapping,
        WaitForOffer, // the black hole, then the advertisement
        Done,
        Failed,
    };

    explicit PaintBot(BotFinger finger) : m_finger(std::move(finger)) {}

    // A board has just been won; selfPeel leaves the sheet alone until it peels by itself.
    void Begin(bool selfPeel);
    // Stops following the bonus (the finger lifts if it was down); Tick does nothing until Begin.
    void Abandon();
    // Changes its mind about the peel, before the peel has begun.
    void SetSelfPeel(bool selfPeel);
    // Puts this frame's finger action in; false once the bonus is over (Done) or stuck (Failed).
    bool Tick();
    ePhase Phase() const { return m_phase; }
    const std::string& Error() const { return m_error; }

    // Headless: ticks and steps the backend until the bonus has reached the phase; false, with
    // Error(), when it stalled or ended first.
    bool RunUntil(HeadlessBackend& backend, ePhase phase);

    // Screen points of one stroke across the canvas, at `row` from -1 (its near edge) to 1, for a
    // finger that paints just above itself; none without a canvas.
    static std::vector<Vec2> StrokeAcross(float row, bool leftToRight);
    // Screen points of a drag from the sheet's corner across the sheet, past its reach; none
    // without a sheet.
    static std::vector<Vec2> PeelFromCorner();

private:
    void Enter(ePhase phase);
    bool Fail(const std::string& why);
    void PlanStrokes();
    void PlanPeel();
    // The finger plays a path: down on the first point, through the others, up after the last.
    bool FollowPath();

    BotFinger m_finger;
    ePhase m_phase = ePhase::Idle;
    std::string m_error;
    bool m_selfPeel = false;
    int m_frames = 0; // in this phase
    int m_passes = 0;
    std::vector<Vec2> m_path; // screen points for the finger
    size_t m_pathAt = 0;
    bool m_fingerDown = false;
    int m_offerToken = 0;
    bool m_offered = false;
    int m_removeToken = 0;
    bool m_removed = false;
};
