#include "GameFixture.h"
#include "MonkeySoak.h"
#include "SoakInvariants.h"
#include "Solver.h"

#include <algorithm>
#include <functional>

namespace {

class MonkeyTest : public GameFixture {};

// Found by the soak: R on the consent screen restarted a board that did not exist yet.
TEST_F(MonkeyTest, KeysBeforeTheFirstLevelDoNothing)
{
    Boot(1, /*consent=*/false);
    // (Enter and Space press the consent dialog's button, and N, in debug builds, the debug menu's skip.)
    for (const eKey key : {eKey::R, eKey::Z, eKey::Backspace, eKey::Escape}) {
        backend->KeyUp(key);
        backend->Step();
    }
    EXPECT_EQ(Level().Board(), nullptr);
    EXPECT_EQ(Game().State, eState::None);
    store->SetInt("user_gdpr_accepted", 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Level().Level(), 1);
}

TEST_F(MonkeyTest, AShortSoakKeepsEveryInvariantAndGetsPastBoards)
{
    Boot(1, /*consent=*/false);
    MonkeySoak monkey(*backend, 1);
    const MonkeySoak::Result r = monkey.Run(10000);
    for (const std::string& line : r.described)
        ADD_FAILURE() << line;
    EXPECT_EQ(r.breaks, 0);
    EXPECT_GE(r.events, 10000);
    EXPECT_GT(r.boards, 3);
    EXPECT_GT(r.frames, r.events);
}

// The checks catch what they are there for.
TEST_F(MonkeyTest, EachInvariantCatchesItsFault)
{
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* expected;
    };
    const Case cases[] = {
        {"a unit appears",
         [this] {
             Cell* c = Board().Cells()[0].Get();
             c->UnitList().push_back(std::make_shared<Unit>(1, c->Position()));
         },
         "unit total"},
        {"an object leaks", [this] { scene->CreateObject("leak"); }, "objects"},
        {"a state out of turn", [this] { Game().State = eState::Painting; }, "game state"},
        {"a won board that is not", [this] { Level().State = eLevelState::LevelComplete; }, "stacks left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        Boot(5);
        ASSERT_TRUE(WaitIdle());
        auto* checker = scene->CreateObject("checker")->AddComponent<SoakInvariants>();
        backend->Step(SoakInvariants::SETTLE_FRAMES + 1);
        ASSERT_EQ(checker->Breaks(), 0);
        c.plant();
        backend->Step(SoakInvariants::SETTLE_FRAMES + 1);
        ASSERT_GE(checker->Breaks(), 1);
        const auto& lines = checker->Described();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(c.expected) != std::string::npos;
        })) << lines.front();
    }
}

} // namespace

namespace {

class NextLevelMidMoveTest : public GameFixture {};

// Found by the soak (N in a debug build; the skip-level button does the same): a new level
// started while a flip, undo or refusal of the last board still played let that ending stop the
// new board's intro and hand it the turn with pieces in the air.
TEST_F(NextLevelMidMoveTest, TheNewBoardsIntroRunsToItsEnd)
{
    const std::vector<std::string> cases = {"flip", "refusal", "undo"};
    for (const std::string& what : cases) {
        SCOPED_TRACE(what);
        Relaunch();
        Boot(5);
        ASSERT_TRUE(WaitIdle());
        const auto plan = Solve(SnapshotBoard(Board()));
        ASSERT_TRUE(plan && !plan->empty());
        Cell& from = *Board().Cells()[static_cast<size_t>(plan->front().from)];
        if (what == "flip") {
            Swipe(from, plan->front().dir);
        } else if (what == "refusal") {
            // Toward the square the winning move does not go: nothing there takes this stack.
            eSwipeDirection other = eSwipeDirection::None;
            for (const eSwipeDirection d : SWIPE_DIRECTIONS)
                if (!Board().GetNextCell(from, d))
                    other = d;
            ASSERT_NE(other, eSwipeDirection::None);
            Swipe(from, other);
        } else {
            Swipe(from, plan->front().dir);
            ASSERT_TRUE(WaitIdle());
            Game().DoUndo();
            backend->Step();
        }
        ASSERT_EQ(Level().State, eLevelState::Busy);
        Game().NextLevel();
        ASSERT_TRUE(backend->StepUntil([this] { return Level().State != eLevelState::Busy; }, 900));
        EXPECT_EQ(Level().Level(), 6);
        for (Unit* unit : Board().GetUnitZeroLevel())
            EXPECT_EQ(unit->State(), Unit::eState::Ready);
        EXPECT_EQ(TotalUnits(), 4 * 32);
    }
}

} // namespace
