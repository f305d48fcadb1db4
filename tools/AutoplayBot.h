#pragma once
// Plays the game the way a player would: it looks at the board, works out a winning move and
// swipes it with a finger on the screen. It answers the screen interface with taps too: it accepts
// the privacy consent on its button and presses undo now and then. After each win it plays the
// bonus through (painting, peel, tap to continue), then presses the level-complete dialog's button
// for the next level. An advertisement on screen it watches to the end: it waits for the close
// button and taps it.
#include "BotFinger.h"
#include "PaintBot.h"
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

    // Where the bot's finger 0 goes down, moves and lifts, for the next frame.
    using Finger = BotFinger;

    // Plays on the headless backend: Play steps it.
    explicit AutoplayBot(HeadlessBackend& backend);
    // Plays on a live backend, which calls Tick before each frame.
    explicit AutoplayBot(Finger finger) : m_finger(std::move(finger)) {}

    // Plays until `levels` wins (headless only). Stops with an error when a board cannot be won or
    // the game stops answering for maxIdleFrames.
    Result Play(int levels, int maxIdleFrames = 3600);

    // One frame of play: puts this frame's finger action in. False once the bot is done, with
    // the outcome in GetResult().
    bool Tick(int levels, int maxIdleFrames = 3600);
    const Result& GetResult() const { return m_result; }

    // Called after every won level, before its bonus.
    std::function<void(int level)> onLevelWon;
    // Whether the bot lets the sheet of this level peel by itself; by default one level in five.
    std::function<bool(int level)> letsItPeel = [](int level) { return level % 5 == 0; };
    PaintBot& Painter() { return m_painter; }
    // Headless: plays the board in front of it until it is won, and no further (the bonus is left
    // to run). False, with the reason, when the board cannot be won or the game stops answering.
    bool WinBoard(std::string& error, int maxIdleFrames = 3600);
    // From level 3 on, presses the undo button once per level after the second move (when the
    // button is there to press), then plays on.
    bool useUndo = true;
    // From level 3 on, skips every skipEvery-th level (by its number) through the skip button,
    // once the button has slid in; 0 never skips. Skipped levels are not wins.
    int skipEvery = 0;

    // One swipe with finger 0, from a point of the cell's stack that a finger can touch, toward a
    // neighbouring square, over four frames (headless only: it steps the backend). False (nothing
    // sent) when other stacks hide all of it.
    bool Swipe(const Cell& cell, eSwipeDirection dir);
    // A press and release of finger 0 at a pixel, over two frames (headless only).
    void Tap(Vec2 pixel);
    // A tap at the button's centre, when a finger there would press it (headless only). Returns
    // whether it tapped.
    bool Tap(const UIButton& button);
    // With a test advertisement on screen (headless): steps a frame, or taps its close button once
    // it is there. False when no advertisement is showing.
    bool WatchAdvertisement();

private:
    // Starts the tap on the close button when it is there; false when no advertisement shows.
    bool StartWatchingAdvertisement();
    bool StartMove(std::string& error);
    bool StartSwipe(const Cell& cell, eSwipeDirection dir);
    // Starts a tap on the button when a finger at its centre would press it.
    bool StartTap(const UIButton& button);
    // The interface's turn: consent, the next-level button, the prompt. True when a tap started.
    bool StartAnswer();
    // The skip button or the undo button, when their time has come. True when a tap started.
    bool StartSkipOrUndo(int level, uint64_t board);

    // A move as planned on one board at one step, to notice a swipe the game keeps refusing.
    struct Attempt {
        uint64_t boardSerial = 0;
        int step = -1;
        int from = -1;
        eSwipeDirection dir = eSwipeDirection::None;
        bool operator==(const Attempt&) const = default;
    };
    static constexpr int MAX_REFUSED_SWIPES = 3;

    HeadlessBackend* m_backend = nullptr;
    Finger m_finger;
    Result m_result;
    bool m_done = false;
    // A swipe in progress: its remaining frames, where it starts and where it goes.
    int m_swipeFrame = 0;
    Vec2 m_swipeStart{0.0f};
    Vec2 m_swipeStep{0.0f};
    // A tap in progress: 1 = goes down this frame, 2 = lifts.
    int m_tapFrame = 0;
    Vec2 m_tapAt{0.0f};
    int m_idle = 0;
    int m_lastStep = -1;
    uint64_t m_lastBoard = 0;
    bool m_checkIdle = false;
    // The bonus of the board won last, played through before the next level.
    PaintBot m_painter{BotFinger{[this](Vec2 p) { m_finger.down(p); }, [this](Vec2 p) { m_finger.move(p); },
                                 [this] { m_finger.up(); }}};
    bool m_inBonus = false;
    Attempt m_lastAttempt;
    int m_repeats = 0;
    uint64_t m_countedBoard = 0; // the board whose win was counted
    uint64_t m_undoBoard = 0;    // the board the undo button was used on
    uint64_t m_skipBoard = 0;    // the board the skip button was pressed on
};
