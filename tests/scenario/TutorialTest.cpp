/*
 * Plays levels one and two with the tutorial hint running and checks that hint and board stay in
 * step. The tests boot a level, wait for the hint, swipe, and let the board settle before reading
 * stacks, step count or hint position. Grid y becomes world z in hint positions, while world y is
 * the hand's height.
 */
#include "GameFixture.h"

namespace {

class TutorialTest : public GameFixture {};

TEST_F(TutorialTest, LevelOneHintGlidesAndOnlyTheScriptedMoveIsTaken)
{
    Boot(1);
    ASSERT_TRUE(WaitHint());
    TutorialManager& tutorial = *TutorialManager::Instance();
    GameObject* hand = tutorial.hand.Get();
    ASSERT_TRUE(hand->activeSelf());
    EXPECT_EQ(tutorial.CurrentStartPosition(), Vec3(1.0f, 0.4f, 0.0f));
    EXPECT_NEAR(hand->transform().position().y, 0.4f, 1e-5f);
    // One glide of a second toward (0, 0), then half a second hidden, then again from the start.
    backend->Step(61);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_NEAR(hand->transform().position().x, 0.0f, 1e-4f);
    backend->Step(31);
    EXPECT_TRUE(hand->activeSelf());
    // The bounds tell a fresh glide from a stale one: below 1.0 the hand has left its start, above
    // 0.5 it has not carried on from the 0.0 where the last glide ended.
    EXPECT_LT(hand->transform().position().x, 1.0f);
    EXPECT_GT(hand->transform().position().x, 0.5f);

    // A swipe on the other stack is refused with a bend, then the hint comes back.
    Swipe(*CellAt(0, 0), eSwipeDirection::Right);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Level().History().Count(), 0);
    // Both stacks still stand, so the refused swipe merged nothing.
    EXPECT_EQ(Board().BusyCellsCount(), 2);
    ASSERT_TRUE(WaitHint());

    // The shown stack goes to its target whatever the direction of the swipe.
    Swipe(*CellAt(1, 0), eSwipeDirection::Up);
    ASSERT_TRUE(backend->StepUntil([this] { return Level().State == eLevelState::LevelComplete; }, 120));
    EXPECT_EQ(Game().State, eState::LevelComplete);
    EXPECT_EQ(Game().TargetCell(), CellAt(0, 0));
    EXPECT_EQ(CellAt(0, 0)->WholeNumber(), 2);
    EXPECT_FALSE(hand->activeSelf());
    // The board is won: undo and restart are refused.
    Game().DoUndo();
    Game().RestartLevel(false);
    // Thirty frames give an undo or restart that was wrongly accepted time to show in the state
    // and the number.
    backend->Step(30);
    EXPECT_EQ(Level().State, eLevelState::LevelComplete);
    EXPECT_EQ(CellAt(0, 0)->WholeNumber(), 2);
}

TEST_F(TutorialTest, LevelTwoFollowsItsScriptInAnyDirection)
{
    Boot(2);
    struct Move {
        GridPos from;
        GridPos to;
        eSwipeDirection swipe; // deliberately not always the matching direction
        float handHeight;
    };
    // Rows one, two and four swipe away from their target: (2, 1) to (1, 1) is a move left but is
    // swiped Down. The height grows with the stack: 0.4 untouched, 0.6 after one merge, 0.8 for
    // (0, 0) once it has taken an already merged stack.
    const Move script[] = {
        {{2, 1}, {1, 1}, eSwipeDirection::Down, 0.4f},  {{0, -2}, {0, -1}, eSwipeDirection::Left, 0.4f},
        {{1, 1}, {1, 0}, eSwipeDirection::Down, 0.6f},  {{0, -1}, {0, 0}, eSwipeDirection::Right, 0.6f},
        {{0, 0}, {1, 0}, eSwipeDirection::Right, 0.8f},
    };
    for (size_t i = 0; i < std::size(script); ++i) {
        const Move& m = script[i];
        SCOPED_TRACE("step " + std::to_string(i));
        ASSERT_TRUE(WaitHint());
        const TutorialManager& tutorial = *TutorialManager::Instance();
        EXPECT_EQ(Board().Step(), static_cast<int>(i));
        EXPECT_NEAR(tutorial.CurrentStartPosition().y, m.handHeight, 1e-5f);
        EXPECT_EQ(tutorial.CurrentStartPosition().x, static_cast<float>(m.from.x));
        // Any other stack is refused.
        for (const Ref<Cell>& c : Board().Cells())
            if (c->Position() != m.from && !c->UnitList().empty()) {
                Swipe(*c, eSwipeDirection::Up);
                ASSERT_TRUE(WaitIdle());
                EXPECT_EQ(Board().Step(), static_cast<int>(i));
                ASSERT_TRUE(WaitHint());
                break;
            }
        // Read before the swipe, because the merge changes it; the stacks that meet are equal, so
        // the target must double.
        const int target = CellAt(m.to.x, m.to.y)->WholeNumber();
        Swipe(*CellAt(m.from.x, m.from.y), m.swipe);
        // Waits for any state but Busy, since the fifth move ends in LevelComplete and not in
        // another turn.
        ASSERT_TRUE(backend->StepUntil([this] { return Level().State != eLevelState::Busy; }, 120));
        EXPECT_EQ(CellAt(m.to.x, m.to.y)->WholeNumber(), 2 * target);
        EXPECT_EQ(TotalUnits(), 8);
    }
    EXPECT_EQ(Level().State, eLevelState::LevelComplete);
}

TEST_F(TutorialTest, UndoOnLevelTwoShowsTheEarlierHintAgain)
{
    Boot(2);
    ASSERT_TRUE(WaitHint());
    Swipe(*CellAt(2, 1), eSwipeDirection::Left);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitHint());
    Swipe(*CellAt(0, -2), eSwipeDirection::Up);
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitHint());
    // Two moves are done, so the hint points at the third: the merged stack on (1, 1), at height
    // 0.6.
    EXPECT_EQ(TutorialManager::Instance()->CurrentStartPosition(), Vec3(1.0f, 0.6f, 1.0f));
    Game().DoUndo();
    ASSERT_TRUE(WaitIdle());
    ASSERT_TRUE(WaitHint());
    EXPECT_EQ(Board().Step(), 1);
    // With the step count back at 1, the hint is again the second move's, from (0, -2) at 0.4.
    EXPECT_EQ(TutorialManager::Instance()->CurrentStartPosition(), Vec3(0.0f, 0.4f, -2.0f));
}

} // namespace
