/*
 * Feeds finger and mouse events to DesktopInput, then checks the touches that BuildFrame leaves in
 * an InputState, so each BuildFrame call stands for one game frame. A frame's events must go in
 * before its call, and phases that do not fit into one frame come out of later calls. A table of
 * sizes also checks how DesktopWindow::FitWithin scales a window.
 */
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/DesktopWindow.h"

#include <gtest/gtest.h>

namespace {

// One report per finger per frame: a tap inside one frame still reaches the game as Began then
// Ended, and many motion events collapse into one move.
TEST(DesktopInput, ReportsEachFingerOncePerFrame)
{
    DesktopInput input;
    InputState state;
    input.FingerDown(0, {10, 10});
    input.FingerUp(0, {10, 10});
    input.FingerDown(1, {50, 50});
    input.FingerMove(1, {52, 50});
    input.FingerMove(1, {58, 50});
    input.BuildFrame(state);
    ASSERT_EQ(state.touches.size(), 2u);
    EXPECT_EQ(state.touches[0].phase, eTouchPhase::Began);
    EXPECT_EQ(state.touches[1].phase, eTouchPhase::Began);
    // No new events since the last call: finger 0's end and finger 1's moves were held back
    // because both had to show Began first. The delta spans both moves, 58 - 50 = 8.
    input.BuildFrame(state);
    ASSERT_EQ(state.touches.size(), 2u);
    EXPECT_EQ(state.touches[0].phase, eTouchPhase::Ended);
    EXPECT_EQ(state.touches[1].phase, eTouchPhase::Moved);
    EXPECT_EQ(state.touches[1].position, Vec2(58, 50));
    EXPECT_EQ(state.touches[1].deltaPosition, Vec2(8, 0));
    input.BuildFrame(state);
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].phase, eTouchPhase::Stationary);
    input.CancelAll();
    input.BuildFrame(state);
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].phase, eTouchPhase::Canceled);
    input.BuildFrame(state);
    EXPECT_TRUE(state.touches.empty());
}

TEST(DesktopInput, LeftMouseButtonIsFingerZero)
{
    DesktopInput input;
    InputState state;
    input.MouseDown({100, 200});
    input.BuildFrame(state);
    EXPECT_TRUE(state.mouseDown);
    EXPECT_TRUE(state.mouseHeld);
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].fingerId, 0);
    EXPECT_EQ(state.touches[0].phase, eTouchPhase::Began);
    // The release is also 20 pixels away from the press, so the touch needs two frames, Moved then
    // Ended, while mouseUp already shows in the first.
    input.MouseUp({120, 200});
    input.BuildFrame(state);
    EXPECT_FALSE(state.mouseDown);
    EXPECT_TRUE(state.mouseUp);
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].phase, eTouchPhase::Moved);
    input.BuildFrame(state);
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].phase, eTouchPhase::Ended);
    EXPECT_EQ(state.touches[0].position, Vec2(120, 200));
    EXPECT_FALSE(state.mouseHeld);
}

TEST(DesktopWindow, TooLargeAWindowShrinksToFitKeepingItsShape)
{
    struct Case {
        int w, h, limit, fitW, fitH;
        bool shrunk;
    };
    const Case cases[] = {
        {540, 960, 8192, 540, 960, false},      {8192, 8192, 8192, 8192, 8192, false},
        {16384, 16384, 8192, 8192, 8192, true}, {1200, 16384, 8192, 600, 8192, true},
        {16384, 64, 4096, 4096, 16, true},
    };
    // FitWithin changes w and h in place, hence the copies. 1200x16384 under a limit of 8192 is
    // halved to 600x8192; a side equal to the limit is left alone.
    for (const Case& c : cases) {
        int w = c.w, h = c.h;
        EXPECT_EQ(DesktopWindow::FitWithin(w, h, c.limit), c.shrunk) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.fitW);
        EXPECT_EQ(h, c.fitH);
    }
}

} // namespace
