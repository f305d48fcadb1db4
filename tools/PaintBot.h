#pragma once
// The part of the autoplay bot that plays a won level's bonus the way a player does: it sprays the
// canvas row by row until the coverage is reached, drags the sheet's corner off (or leaves it to
// peel by itself), taps to continue and waits for the next level to be offered.
#include "platform/engine/Math.h"

#include <functional>
#include <string>
#include <vector>

class HeadlessBackend;

class PaintBot {
public:
    explicit PaintBot(HeadlessBackend& backend) : m_backend(backend) {}

    // From a won board to the offer of the next level. selfPeel leaves the sheet alone until it
    // peels by itself. False, with the phase that stalled, when the game stops answering.
    bool FinishLevel(bool selfPeel, std::string& error);

    // The phases, for tests that stop between them.
    bool WaitForPainting(std::string& error);
    bool PaintUntilCovered(std::string& error);
    bool WaitForCurl(std::string& error);
    bool Peel(bool selfPeel, std::string& error);
    bool WaitForTapPrompt(std::string& error);
    void Tap();
    bool WaitForNextLevelOffer(std::string& error);

    // Moves finger 0 so that the point it paints (just above it) passes over the world points:
    // down on the first, up after the last, one frame per point.
    void PaintStroke(const std::vector<Vec3>& worldPoints);
    // Presses on the first world point and drags through the others, one frame each.
    void Drag(const std::vector<Vec3>& worldPoints);

    // Frames stepped since the bot was made.
    int Frames() const { return m_frames; }

private:
    bool StepUntil(const std::function<bool()>& done, int maxFrames, const char* phase, std::string& error);
    void Step();

    HeadlessBackend& m_backend;
    int m_frames = 0;
};
