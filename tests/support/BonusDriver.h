#pragma once
// Plays a won level's bonus for a scenario test one step at a time, with the bot's painter at the
// controls, so a test can look at the game between the steps. Each step returns false, with the
// reason in error, when the game stalls. After the win, Start hands the bonus to the painter.
#include "PaintBot.h"

#include <string>

class HeadlessBackend;

class BonusDriver {
public:
    BonusDriver(PaintBot& painter, HeadlessBackend& backend) : m_painter(painter), m_backend(backend) {}

    void Start(bool selfPeel = false) { m_painter.Begin(selfPeel); }
    bool WaitForPainting(std::string& error);
    bool PaintUntilCovered(std::string& error);
    bool WaitForCurl(std::string& error);
    // Peels the sheet (or waits for it to peel by itself) until the easel is gone.
    bool Peel(bool selfPeel, std::string& error);
    // Until the game waits for the tap; the tap is the test's.
    bool WaitForTapPrompt(std::string& error);
    // A press and release of finger 0 in the middle of the screen, over two frames.
    void Tap();
    // Until the next level is offered (announced), whatever the test did before.
    bool WaitForNextLevelOffer(std::string& error);
    // The whole bonus from wherever it stands, the tap included.
    bool FinishLevel(bool selfPeel, std::string& error);

private:
    bool Run(PaintBot::ePhase phase, std::string& error);

    PaintBot& m_painter;
    HeadlessBackend& m_backend;
};
