#include "platform/engine/PointerInput.h"
#include "platform/engine/FingerIds.h"

#include <gtest/gtest.h>

namespace {

// One report per finger per frame: a tap inside one frame still reaches the game as Began then
// Ended, and many motion events collapse into one move.
TEST(PointerInput, ReportsEachFingerOncePerFrame)
{
    PointerInput input;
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

TEST(PointerInput, LeftMouseButtonIsFingerZero)
{
    PointerInput input;
    InputState state;
    input.MouseDown({100, 200});
    input.BuildFrame(state);
    EXPECT_TRUE(state.mouseDown);
    EXPECT_TRUE(state.mouseHeld);
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].fingerId, 0);
    EXPECT_EQ(state.touches[0].phase, eTouchPhase::Began);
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

// Focus lost between a press and the frame that would report it: the press must not stay down.
TEST(PointerInput, CancellingAllAlsoCancelsAPressNotYetReported)
{
    PointerInput input;
    InputState state;
    input.MouseDown({10, 10});
    input.CancelAll();
    input.BuildFrame(state);
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].phase, eTouchPhase::Began);
    EXPECT_TRUE(state.mouseUp);
    input.BuildFrame(state);
    ASSERT_EQ(state.touches.size(), 1u);
    EXPECT_EQ(state.touches[0].phase, eTouchPhase::Canceled);
    input.BuildFrame(state);
    EXPECT_TRUE(state.touches.empty());
    EXPECT_FALSE(state.mouseHeld);
    EXPECT_FALSE(input.IsMouseHeld());
}

// Browsers and touch screens number fingers with large ids; the game sees the lowest free small one.
TEST(FingerIds, SmallIdsAreTheLowestFreeOnes)
{
    PointerInput input;
    FingerIds ids;
    EXPECT_EQ(ids.Acquire(9001, input), 0);
    EXPECT_EQ(ids.Acquire(9002, input), 1);
    EXPECT_EQ(ids.Acquire(9001, input), 0); // the same finger keeps its id
    ids.Release(9001);
    EXPECT_EQ(ids.Find(9001), -1);
    EXPECT_EQ(ids.Acquire(9003, input), 0);
    // A finger the input still holds (the mouse as finger 0) is not handed out.
    ids.Clear();
    input.MouseDown({1, 1});
    InputState state;
    input.BuildFrame(state);
    EXPECT_EQ(ids.Acquire(42, input), 1);
}

} // namespace
