#pragma once
// Plays the game the way a player would: it looks at the board, works out a winning move and
// swipes it with a finger on the screen. After each win it plays the bonus through to the offer
// of the next level, then asks for the next level, as the level-complete button does.
#include "PaintBot.h"
#include "board/GridPos.h"
#include "board/SwipeDirection.h"

#include <functional>
#include <string>

class HeadlessBackend;
class Cell;

class AutoplayBot {
public:
    struct Result {
        bool ok = false;
        int levelsWon = 0;
        std::string error;
    };

    explicit AutoplayBot(HeadlessBackend& backend) : m_backend(backend), m_painter(backend) {}

    // Plays until `levels` wins, each through its bonus and celebration; the last one stops at the
    // offer of the next level. Stops with an error when a board cannot be won or the game stops
    // answering for maxIdleFrames.
    Result Play(int levels, int maxIdleFrames = 3600);
    // Plays the board in front of it until it is won, and no further: the bonus is left to run.
    bool WinBoard(std::string& error, int maxIdleFrames = 3600);

    // Called after every won level, before its bonus.
    std::function<void(int level)> onLevelWon;
    // Whether the bot lets the sheet of this level peel by itself; by default one level in five.
    std::function<bool(int level)> letsItPeel = [](int level) { return level % 5 == 0; };
    PaintBot& Painter() { return m_painter; }

    // One swipe with finger 0 from the cell's stack toward a neighbouring square.
    void Swipe(const Cell& cell, eSwipeDirection dir);

private:
    bool PlayOneMove(std::string& error);

    HeadlessBackend& m_backend;
    PaintBot m_painter;
};
