#pragma once
// Plays the game the way a player would: it looks at the board, works out a winning move and
// swipes it with a finger on the screen. After each win it asks for the next level, as the
// level-complete button does. An advertisement on screen it watches to the end: it waits for the
// close button and taps it.
#include "board/GridPos.h"
#include "board/SwipeDirection.h"
#include "platform/engine/Math.h"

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

    explicit AutoplayBot(HeadlessBackend& backend) : m_backend(backend) {}

    // Plays until `levels` wins. Stops with an error when a board cannot be won or the game
    // stops answering for maxIdleFrames.
    Result Play(int levels, int maxIdleFrames = 3600);

    // Called after every won level and before the next one starts.
    std::function<void(int level)> onLevelWon;

    // One swipe with finger 0 from the cell's stack toward a neighbouring square.
    void Swipe(const Cell& cell, eSwipeDirection dir);
    // A press and release of finger 0 at a pixel.
    void Tap(Vec2 pixel);
    // With a test advertisement on screen: steps a frame, or taps its close button once it is
    // there. False when no advertisement is showing.
    bool WatchAdvertisement();

private:
    bool PlayOneMove(std::string& error);

    HeadlessBackend& m_backend;
};
