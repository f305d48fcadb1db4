#pragma once
// Plays the game the way a player would: it looks at the board, works out a winning move and
// swipes it with a finger on the screen. After each win it asks for the next level, as the
// level-complete button does. An advertisement on screen it watches to the end: it waits for the
// close button and taps it.
#include "board/GridPos.h"
#include "board/SwipeDirection.h"
#include "platform/engine/Math.h"

#include <cstdint>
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

    // One swipe with finger 0 from a point of the cell's stack that a finger can touch toward a
    // neighbouring square. False (nothing sent) when other stacks hide all of it.
    bool Swipe(const Cell& cell, eSwipeDirection dir);
    // A press and release of finger 0 at a pixel.
    void Tap(Vec2 pixel);
    // With a test advertisement on screen: steps a frame, or taps its close button once it is
    // there. False when no advertisement is showing.
    bool WatchAdvertisement();

private:
    // A move as planned on one board at one step, to notice a swipe the game keeps refusing.
    struct Attempt {
        uint64_t boardSerial = 0;
        int step = -1;
        int from = -1;
        eSwipeDirection dir = eSwipeDirection::None;
        bool operator==(const Attempt&) const = default;
    };
    static constexpr int MAX_REFUSED_SWIPES = 3;

    bool PlayOneMove(std::string& error);

    HeadlessBackend& m_backend;
    Attempt m_lastAttempt;
    int m_repeats = 0;
};
