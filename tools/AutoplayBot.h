#pragma once
// Plays the game the way a player would: it looks at the board, works out a winning move and
// swipes it with a finger on the screen. It answers the screen interface with taps too: it accepts
// the privacy consent on its button, presses undo now and then, and after each win goes on through
// whatever the game offers (the level-complete dialog's button, or the tap-to-continue prompt).
// An advertisement on screen it watches to the end: it waits for the close button and taps it.
#include "board/GridPos.h"
#include "board/SwipeDirection.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <functional>
#include <string>

class HeadlessBackend;
class Cell;
class UIButton;

class AutoplayBot {
public:
    struct Result {
        bool ok = false;
        int levelsWon = 0;
        int levelsSkipped = 0;
        std::string error;
    };

    explicit AutoplayBot(HeadlessBackend& backend) : m_backend(backend) {}

    // Plays until `levels` wins. Stops with an error when a board cannot be won or the game
    // stops answering for maxIdleFrames.
    Result Play(int levels, int maxIdleFrames = 3600);

    // Called after every won level and before the next one starts.
    std::function<void(int level)> onLevelWon;
    // From level 3 on, presses the undo button once per level after the second move (when the
    // button is there to press), then plays on.
    bool useUndo = true;
    // From level 3 on, skips every skipEvery-th level (by its number) through the skip button,
    // once the button has slid in; 0 never skips. Skipped levels are not wins.
    int skipEvery = 0;

    // One swipe with finger 0 from the cell's stack toward a neighbouring square.
    void Swipe(const Cell& cell, eSwipeDirection dir);
    // A tap with finger 0 at the button's centre, when a finger there would press it. Returns
    // whether it tapped.
    bool Tap(const UIButton& button);
    // A press and release of finger 0 at a pixel.
    void Tap(Vec2 pixel);
    // With a test advertisement on screen: steps a frame, or taps its close button once it is
    // there. False when no advertisement is showing.
    bool WatchAdvertisement();

private:
    bool PlayOneMove(std::string& error);
    // The interface's turn: consent, dialogs and prompts. True when it did something this frame.
    bool AnswerInterface();
    bool TrySkip(int level);

    HeadlessBackend& m_backend;
    uint64_t m_countedBoard = 0; // the board whose win was counted
    uint64_t m_undoBoard = 0;    // the board the undo button was used on
    uint64_t m_skipBoard = 0;    // the board the skip button was pressed on
};
