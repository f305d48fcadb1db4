// A level start leaves nothing of the last board's animations behind; a restarted tutorial follows
// its own first step; a board with no move left says so.
#include "InterfaceFixture.h"
#include "ui/UIDeadEndNotice.h"

namespace {

class LevelRoundTest : public InterfaceFixture {
protected:
    // Every piece resting in its slot on its own cell, and every number out.
    void ExpectBoardAtRest()
    {
        backend->Step(static_cast<int>(Board().Cells().size()) + 2); // the numbers come out one a frame
        for (const Ref<Cell>& c : Board().Cells()) {
            for (size_t i = 0; i < c->UnitList().size(); ++i) {
                const Transform& piece = c->UnitList()[i]->RootObject()->transform();
                EXPECT_EQ(piece.parent(), &c->transform()) << "each piece rides on its own cell";
                EXPECT_NEAR(piece.position().y, Unit::ITEM_HEIGHT * static_cast<float>(i) + 0.1f, 1e-3f);
            }
            if (!c->UnitList().empty()) {
                EXPECT_TRUE(c->NumberLabel()->gameObject()->activeSelf());
            }
        }
    }
    // A stack and a direction the board refuses.
    std::pair<Cell*, eSwipeDirection> Refused()
    {
        for (const Ref<Cell>& c : Board().Cells())
            for (const eSwipeDirection dir : SWIPE_DIRECTIONS)
                if (!c->UnitList().empty() && !Board().GetNextCell(*c, dir))
                    return {c.Get(), dir};
        return {nullptr, eSwipeDirection::None};
    }
};

TEST_F(LevelRoundTest, AFlipUndoOrBendStillRunningEndsIntoNothingWhenTheNextLevelStarts)
{
    enum class eRunning { Flip, Undo, Bend };
    for (const eRunning running : {eRunning::Flip, eRunning::Undo, eRunning::Bend}) {
        SCOPED_TRACE(static_cast<int>(running));
        Relaunch();
        Boot(5);
        ASSERT_TRUE(WaitIdle());
        if (running == eRunning::Flip) {
            const auto plan = Solve(SnapshotBoard(Board()));
            Swipe(*Board().Cells()[static_cast<size_t>(plan->front().from)], plan->front().dir);
        } else if (running == eRunning::Undo) {
            // A few moves in, so the undone stack is not the board's first.
            for (int i = 0; i < 3; ++i)
                PlayMove();
            Game().DoUndo();
            backend->Step(2);
        } else {
            const auto [cell, dir] = Refused();
            ASSERT_NE(cell, nullptr);
            Swipe(*cell, dir);
        }
        ASSERT_EQ(Level().State, eLevelState::Busy) << "still animating";
        Game().NextLevel(); // what the skip and next-level buttons do
        // The old animation ends within these frames; the new intro is still falling.
        backend->Step(30);
        EXPECT_EQ(Level().State, eLevelState::Busy);
        ASSERT_TRUE(WaitIdle());
        ExpectBoardAtRest();
        EXPECT_EQ(Level().Level(), 6);
        EXPECT_EQ(Board().Step(), 0);
        EXPECT_EQ(TotalUnits(), 4 * Level().GodNumber());
    }
}

TEST_F(LevelRoundTest, ASwipeDuringTheRevealAfterATutorialRestartFollowsTheFirstStep)
{
    Boot(2);
    for (int step = 0; step < 2; ++step) {
        ASSERT_TRUE(WaitHint());
        Swipe(*TutorialManager::Instance()->CurrentPair()->Start, eSwipeDirection::Left);
        ASSERT_TRUE(WaitIdle());
    }
    ASSERT_TRUE(WaitHint());
    const Ref<Cell> oldStart = TutorialManager::Instance()->CurrentPair()->Start;
    std::vector<int> numbers;
    Game().RestartLevel(false);
    for (const Ref<Cell>& c : Board().Cells())
        numbers.push_back(c->WholeNumber());
    // The numbers come out one a frame once the pieces have landed: swipe the old step's stack then.
    ASSERT_TRUE(WaitIdle());
    ASSERT_FALSE(TutorialManager::Instance()->HandIsShown());
    Swipe(*oldStart, eSwipeDirection::Left);
    ASSERT_TRUE(WaitIdle());
    std::vector<int> after;
    for (const Ref<Cell>& c : Board().Cells())
        after.push_back(c->WholeNumber());
    EXPECT_EQ(after, numbers) << "nothing moved";
    EXPECT_EQ(Board().Step(), 0);
    ASSERT_TRUE(WaitHint());
    EXPECT_EQ(TutorialManager::Instance()->CurrentPair()->Start->Position(), GridPos(2, 1)) << "the first step";
}

// A way to play the board into a position with no legal move left (depth first, first found).
bool FindDeadEnd(std::vector<SolverCell>& cells, std::vector<SolverMove>& path, int depth = 0)
{
    std::vector<SolverMove> moves;
    int filled = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].count == 0)
            continue;
        ++filled;
        for (size_t j = 0; j < cells.size(); ++j)
            for (const eSwipeDirection dir : SWIPE_DIRECTIONS)
                if (cells[i].position + GridStep(dir) == cells[j].position && cells[j].count > 0 &&
                    LevelData::CanFlipOnto(cells[i].sum, cells[i].count, cells[i].waffle, cells[j].sum, cells[j].count,
                                           cells[j].waffle))
                    moves.push_back({static_cast<int>(i), static_cast<int>(j), dir});
    }
    if (moves.empty())
        return filled > 1;
    if (depth > 12)
        return false;
    for (const SolverMove& m : moves) {
        std::vector<SolverCell> next = cells;
        ApplyMove(next, m);
        path.push_back(m);
        if (FindDeadEnd(next, path, depth + 1)) {
            cells = next;
            return true;
        }
        path.pop_back();
    }
    return false;
}

TEST_F(LevelRoundTest, ABoardWithNoMoveLeftSaysSoUntilTheNextUndoOrRestart)
{
    Boot(3);
    ASSERT_TRUE(WaitIdle());
    auto* notice = FindObjectOfType<UIDeadEndNotice>();
    std::vector<SolverCell> cells = SnapshotBoard(Board());
    std::vector<SolverMove> path;
    ASSERT_TRUE(FindDeadEnd(cells, path));
    for (const SolverMove& m : path) {
        EXPECT_FALSE(notice->IsShown());
        Swipe(*Board().Cells()[static_cast<size_t>(m.from)], m.dir);
        ASSERT_TRUE(WaitIdle());
        backend->Step();
    }
    ASSERT_TRUE(notice->IsShown());
    EXPECT_FALSE(UIDeadEndNotice::HasLegalMove(Board()));
    EXPECT_TRUE(notice->notice->activeInHierarchy());
    EXPECT_TRUE(notice->pulseRings[0]->activeInHierarchy()) << "around the undo button";
    EXPECT_TRUE(LogHas("UI: no moves left on level 3"));

    ASSERT_TRUE(Tap(Ui().btnUndo.Get()));
    ASSERT_TRUE(WaitIdle());
    backend->Step();
    EXPECT_FALSE(notice->IsShown());
    EXPECT_FALSE(notice->notice->activeInHierarchy());

    // Into the dead end again, out through restart.
    Swipe(*Board().Cells()[static_cast<size_t>(path.back().from)], path.back().dir);
    ASSERT_TRUE(WaitIdle());
    backend->Step();
    ASSERT_TRUE(notice->IsShown());
    ASSERT_TRUE(Tap(Ui().btnRestartLevel.Get()));
    EXPECT_FALSE(notice->IsShown());
    ASSERT_TRUE(WaitIdle());
    backend->Step(5);
    EXPECT_FALSE(notice->IsShown());
}

TEST_F(LevelRoundTest, TouchesOnTheInterfaceNeverReachTheBoardNorBoardTouchesAHiddenButton)
{
    Boot(3);
    ASSERT_TRUE(WaitIdle());
    // A drag that starts on the restart button and runs over the board moves no stack.
    const PixelRect restart = Ui().btnRestartLevel->gameObject()->GetComponent<RectTransform>()->GetScreenRect();
    backend->TouchDown(0, restart.Center());
    backend->Step();
    for (int i = 1; i <= 10; ++i) {
        backend->TouchMove(0, restart.Center() - Vec2(20.0f * static_cast<float>(i), 30.0f * static_cast<float>(i)));
        backend->Step();
    }
    backend->TouchUp(0);
    backend->Step(30);
    EXPECT_EQ(Board().Step(), 0);
    EXPECT_EQ(Level().State, eLevelState::WaitingForUser);
    // The undo button is hidden (nothing to undo): a tap where it would be reaches the board, not it.
    ASSERT_FALSE(Shown(Ui().btnUndo));
    ClearLog();
    const PixelRect undo = Ui().btnUndo->gameObject()->GetComponent<RectTransform>()->GetScreenRect();
    backend->TouchDown(0, undo.Center());
    backend->Step();
    backend->TouchUp(0);
    backend->Step(5);
    EXPECT_EQ(Ui().UndoCounter(), 0);
    EXPECT_FALSE(LogHas("Touch over GUI"));
}

} // namespace
