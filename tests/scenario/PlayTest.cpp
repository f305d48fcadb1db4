#include "GameFixture.h"
#include "Solver.h"
#include "platform/engine/UiWidgets.h"
#include "platform/sdk/RecordingHaptics.h"
#include "ui/UIDialogLevelComplete.h"
#include "ui/UIManager.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

class PlayTest : public GameFixture {
protected:
    // Board state as numbers per square, for comparing boards.
    std::vector<std::pair<int, int>> Numbers()
    {
        std::vector<std::pair<int, int>> out;
        for (const Ref<Cell>& c : Board().Cells())
            out.push_back({c->WholeNumber(), static_cast<int>(c->UnitList().size())});
        return out;
    }
    void PlaySolvedMove()
    {
        const auto plan = Solve(SnapshotBoard(Board()));
        ASSERT_TRUE(plan && !plan->empty());
        const SolverMove m = plan->front();
        Swipe(*Board().Cells()[static_cast<size_t>(m.from)], m.dir);
        ASSERT_TRUE(backend->StepUntil([this] { return Level().State != eLevelState::Busy; }, 200));
    }
};

TEST_F(PlayTest, BotWinsEveryUnitTotalAndUnitsAreConserved)
{
    // Stored levels whose totals are 8, 16, ..., 512.
    const std::pair<int, int> levels[] = {{3, 8}, {4, 16}, {6, 32}, {11, 64}, {21, 128}, {31, 256}, {41, 512}};
    Boot(levels[0].first);
    for (const auto& [level, total] : levels) {
        SCOPED_TRACE("level " + std::to_string(level));
        if (Game().GetUserProgress().Level() != level) {
            Game().GetUserProgress().SetLevel(level - 1);
            Game().NextLevel();
        }
        ASSERT_TRUE(WaitIdle());
        EXPECT_EQ(Level().GodNumber(), total);
        EXPECT_EQ(TotalUnits(), 4 * total);
        std::vector<float> progress{Level().Progress()};
        int turns = 0;
        const int token = Level().OnTurnEndEvent.Add([&] { ++turns; });
        bool undone = false;
        // Every move lands a stack, so a board of n squares is won in n - 1 of them and one more
        // for the undo; a move that never lands must fail here, not spin for ever.
        const int maxMoves = static_cast<int>(Board().Cells().size()) + 1;
        for (int moves = 0; Level().State != eLevelState::LevelComplete; ++moves) {
            ASSERT_LT(moves, maxMoves) << "the solution's moves do not finish the level";
            PlaySolvedMove();
            EXPECT_EQ(TotalUnits(), 4 * total);
            progress.push_back(Level().Progress());
            if (!undone && Board().Step() == 2) {
                // One undo on the way, then carry on.
                Game().DoUndo();
                ASSERT_TRUE(WaitIdle());
                EXPECT_EQ(Board().Step(), 1);
                EXPECT_EQ(TotalUnits(), 4 * total);
                progress.pop_back();
                undone = true;
            }
        }
        Level().OnTurnEndEvent.Remove(token);
        const int cells = static_cast<int>(Board().Cells().size());
        EXPECT_EQ(turns, cells - 1 + 2); // every flip and the undo, plus the flip played again
        ASSERT_EQ(progress.size(), static_cast<size_t>(cells));
        for (int i = 0; i < cells; ++i)
            EXPECT_FLOAT_EQ(progress[static_cast<size_t>(i)], static_cast<float>(i) / static_cast<float>(cells - 1));
        EXPECT_EQ(Game().State, eState::LevelComplete);
        EXPECT_TRUE(
            LogHas("LEVEL CONTROLLER: level:" + std::to_string(level) + ", God Number: " + std::to_string(total)));
    }
}

TEST_F(PlayTest, IntroTimingFollowsTheFrameClock)
{
    // Every delay 0 and 1/8 s frames: falls take 4 passes, bounces 2.
    Random::Install(std::make_unique<ScriptedRandom>(std::vector<float>{0.0f}));
    backend->SetFixedDeltaTime(0.125f);
    int fallDone = 0;
    Boot(1); // frame 1: the level starts, the first pass turns the units to FallingDown
    Level().OnFallDownCompleteEvent.Add([&fallDone] { ++fallDone; });
    const auto units = Board().GetUnitZeroLevel();
    EXPECT_EQ(units[0]->State(), Unit::eState::FallingDown);
    EXPECT_FLOAT_EQ(units[0]->RootObject()->transform().position().y, 16.0f);
    backend->Step(); // frame 2: first move
    EXPECT_NEAR(units[0]->RootObject()->transform().position().y, 16.0f * std::cos(0.25f * PI / 2) + 0.1f, 1e-4f);
    backend->Step(3); // frame 5: landed
    EXPECT_EQ(units[0]->State(), Unit::eState::Bouncing);
    EXPECT_NEAR(units[0]->RootObject()->transform().position().y, 0.1f, 1e-4f);
    backend->Step(2); // frame 7: bounce over
    EXPECT_EQ(units[0]->State(), Unit::eState::Ready);
    backend->Step(); // frame 8: the pass that finds every unit ready
    EXPECT_EQ(Level().State, eLevelState::Busy);
    EXPECT_EQ(fallDone, 0);
    backend->Step(); // frame 9: the intro ends
    EXPECT_EQ(fallDone, 1);
    EXPECT_EQ(Level().State, eLevelState::WaitingForUser);
}

TEST_F(PlayTest, NumbersAreRevealedOneAFrame)
{
    Boot(41);
    int shown = -1;
    Level().OnFallDownCompleteEvent.Add([&] { shown = 0; });
    ASSERT_TRUE(backend->StepUntil([&] { return shown == 0; }, 600));
    auto count = [this] {
        int n = 0;
        for (const Ref<Cell>& c : Board().Cells())
            n += c->NumberLabel()->gameObject()->activeSelf() ? 1 : 0;
        return n;
    };
    // The intro's last frame already shows its first numbers; after that, one more per frame.
    int previous = count();
    EXPECT_GE(previous, 1);
    EXPECT_LE(previous, 2);
    while (previous < 22) {
        backend->Step();
        const int now = count();
        EXPECT_EQ(now, previous + 1);
        previous = now;
    }
}

TEST_F(PlayTest, AStackMovedWhileTheNumbersComeOutLeavesNoNumberBehind)
{
    Boot(4);
    ASSERT_TRUE(WaitIdle()); // the first numbers are out, most are still to come
    const auto plan = Solve(SnapshotBoard(Board()));
    ASSERT_TRUE(plan && !plan->empty());
    Cell* from = Board().Cells()[static_cast<size_t>(plan->front().from)].Get();
    Swipe(*from, plan->front().dir);
    ASSERT_TRUE(WaitIdle());
    backend->Step(30);
    ASSERT_TRUE(from->UnitList().empty());
    EXPECT_FALSE(from->NumberLabel()->gameObject()->activeSelf());
    for (const Ref<Cell>& c : Board().Cells())
        EXPECT_EQ(c->NumberLabel()->gameObject()->activeSelf(), !c->UnitList().empty()) << c->gameObject()->name();
}

TEST_F(PlayTest, UndoAllTheWayBackAndRestarts)
{
    Boot(6);
    ASSERT_TRUE(WaitIdle());
    const auto start = Numbers();
    for (int i = 0; i < 4; ++i)
        PlaySolvedMove();
    EXPECT_EQ(Level().History().Count(), 4);
    while (Level().History().IsNotEmpty()) {
        Game().DoUndo();
        ASSERT_TRUE(WaitIdle());
    }
    EXPECT_EQ(Numbers(), start);
    Game().DoUndo(); // nothing left: only the hand is hidden
    EXPECT_EQ(Level().State, eLevelState::WaitingForUser);

    // Plain restart: the same board as first built.
    PlaySolvedMove();
    PlaySolvedMove();
    int restarts = 0;
    Game().OnStateChangedEvent.Add([&restarts](eState s) { restarts += s == eState::LevelRestart ? 1 : 0; });
    Game().RestartLevel(false);
    Game().RestartLevel(false); // the board is busy with its intro: ignored
    EXPECT_EQ(restarts, 1);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Numbers(), start);
    EXPECT_EQ(Level().History().Count(), 0);

    // Random restart: a fresh generated board of a total from 2 to 512.
    Game().RestartLevel(true);
    ASSERT_TRUE(WaitIdle());
    const int w = Board().Number();
    EXPECT_TRUE(w >= 2 && w <= 512 && (w & (w - 1)) == 0) << w;
    EXPECT_EQ(TotalUnits(), 4 * w);
    EXPECT_EQ(Level().GodNumber(), 32);
}

TEST_F(PlayTest, RefusedSwipeBendsAndChangesNothing)
{
    auto recording = std::make_shared<RecordingHaptics>();
    RecordingHaptics* h = recording.get();
    ScopedService<IHaptics> haptics(recording);
    Random::Install(std::make_unique<ScriptedRandom>(std::vector<float>{0.0f}));
    Boot(3); // the all-zero board of 8
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(h->mediums, 1); // the end of the intro
    const auto before = Numbers();
    // (0, 1) holds 2; its neighbour (0, 2) holds 4.
    Swipe(*CellAt(0, 1), eSwipeDirection::Up);
    EXPECT_EQ(Level().State, eLevelState::Busy);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Numbers(), before);
    EXPECT_EQ(Level().History().Count(), 0);
    EXPECT_EQ(h->failures, 1);
    // Vibration off: nothing.
    Game().GetUserProgress().SetIsVibrationEnabled(false);
    Swipe(*CellAt(0, 1), eSwipeDirection::Up);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(h->failures, 1);
}

TEST_F(PlayTest, ConsentGatesTheFirstLevel)
{
    Boot(1, /*consent=*/false);
    backend->Step(30);
    EXPECT_EQ(Level().Board(), nullptr);
    EXPECT_EQ(Game().State, eState::None);
    // First run: each getter writes its default under its key.
    EXPECT_FALSE(store->HasKey("user_sound"));
    EXPECT_TRUE(Game().GetUserProgress().IsSoundEnabled());
    EXPECT_TRUE(Game().GetUserProgress().IsVibrationEnabled());
    EXPECT_EQ(store->GetInt("user_sound", -1), 1);
    EXPECT_EQ(store->GetInt("user_vibro", -1), 1);
    EXPECT_EQ(store->GetInt("user_brand_id", -1), 0);
    // A restart key before any level has a board to work on is ignored, not a crash.
    backend->KeyUp(eKey::R);
    backend->Step();
    EXPECT_EQ(Level().Board(), nullptr);
    EXPECT_EQ(Game().State, eState::None);
    store->SetInt("user_gdpr_accepted", 1);
    backend->Step();
    EXPECT_EQ(Game().State, eState::LevelStarted);
    ASSERT_NE(Level().Board(), nullptr);
}

TEST_F(PlayTest, NextLevelDuringTheIntroAdvancesAndRestarts)
{
    Boot(5);
    backend->Step(3);
    ASSERT_EQ(Level().State, eLevelState::Busy);
    Game().NextLevel();
    EXPECT_EQ(store->GetInt("user_level", 0), 6);
    EXPECT_EQ(Level().GodNumber(), 32);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(TotalUnits(), 128);
    // The old board's cells were handed back and reused: the pool holds only what the new one needs.
    EXPECT_EQ(PoolManager::Instance()->CountFor(Constants::PREFAB_CELL), 14u);
}

TEST_F(PlayTest, BadStoredValuesAreRepaired)
{
    store->SetInt("user_brand_id", 99);
    Boot(0);
    EXPECT_EQ(store->GetInt("user_level", 0), 1);
    EXPECT_TRUE(LogHas("stored level 0 is below 1"));
    EXPECT_EQ(Board().Cells().size(), 2u);
}

// The brand index is judged by the collection, and only when the collection was read.
TEST_F(PlayTest, StoredBrandIsRepairedOnlyAgainstACollectionThatWasRead)
{
    const auto assets = std::filesystem::temp_directory_path() / ("ts-brand-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(assets / "paint_brand");
    const std::filesystem::path previousRoot = Resources::AssetRoot();
    Resources::SetAssetRoot(assets);
    const char* three = R"({"data": [{"Brand": "a"}, {"Brand": "b"}, {"Brand": "c"}]})";
    struct Case {
        const char* collection; // nullptr: no file
        int stored;
        int expected;
        int afterUpgrade;
    };
    const Case cases[] = {
        {three, 99, 0, 1}, // shrunk: repaired
        {three, 2, 2, 0},
        {nullptr, 4, 4, 4},        // missing: kept
        {"{\"data\": [", 4, 4, 4}, // broken: kept
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.collection ? c.collection : "(missing)");
        std::filesystem::remove(assets / "paint_brand" / "brandCollection.json");
        if (c.collection)
            std::ofstream(assets / "paint_brand" / "brandCollection.json") << c.collection;
        Relaunch();
        ClearLog();
        store->SetInt("user_brand_id", c.stored);
        Boot(5);
        EXPECT_EQ(store->GetInt("user_brand_id", -1), c.expected);
        EXPECT_EQ(LogHas("is out of range"), c.stored != c.expected);
        // A finished painting rotates the brand; through the stand-in that must not store anything.
        Game().UpgradeBrand();
        EXPECT_EQ(store->GetInt("user_brand_id", -1), c.afterUpgrade);
    }
    Resources::SetAssetRoot(previousRoot);
    std::filesystem::remove_all(assets);
}

// A stored level at the int limit used to wrap to a negative level on the next win.
TEST_F(PlayTest, LevelsStopAtTheLastOneInsteadOfWrapping)
{
    Boot(Constants::MAX_LEVEL - 1);
    Game().NextLevel();
    EXPECT_EQ(store->GetInt("user_level", 0), Constants::MAX_LEVEL);
    Game().NextLevel();
    EXPECT_EQ(store->GetInt("user_level", 0), Constants::MAX_LEVEL);
    EXPECT_EQ(Level().GodNumber(), 512);

    Relaunch();
    Boot(2147483647);
    EXPECT_EQ(store->GetInt("user_level", 0), Constants::MAX_LEVEL);
    EXPECT_TRUE(LogHas("stored level 2147483647 is past the last"));
    Game().NextLevel();
    EXPECT_EQ(store->GetInt("user_level", 0), Constants::MAX_LEVEL);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(TotalUnits(), 4 * 512);
}

TEST_F(PlayTest, ProgressSurvivesARestartOfTheGame)
{
    const auto dir = std::filesystem::temp_directory_path() / ("tumblestack-progress-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        Service<IKeyValueStore>::Install(std::make_unique<FileKeyValueStore>(dir));
        Service<IKeyValueStore>::Get().SetInt("user_gdpr_accepted", 1);
        BuildGameScene(*scene);
        AutoplayBot::Result r = bot->Play(1);
        ASSERT_TRUE(r.ok) << r.error;
        Game().NextLevel();
    }
    Relaunch();
    Service<IKeyValueStore>::Install(std::make_unique<FileKeyValueStore>(dir));
    EXPECT_EQ(Service<IKeyValueStore>::Get().GetInt("user_level", 0), 2);
    BuildGameScene(*scene);
    backend->Step();
    EXPECT_EQ(Level().Level(), 2);
    EXPECT_EQ(Board().Cells().size(), 6u);
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

class ContinueTest : public GameFixture {};

TEST_F(ContinueTest, AWonLevelsBonusEndsInTheDialogThatOffersTheNextLevel)
{
    Boot(1);
    AutoplayBot::Result r = bot->Play(1);
    ASSERT_TRUE(r.ok) << r.error;
    UIDialogLevelComplete& dialog = *UIManager::Instance()->panelLevelComplete;
    ASSERT_TRUE(backend->StepUntil([&] { return dialog.IsShown() && dialog.btnNextLevel->IsInteractable(); }, 120));
    backend->Step(30);
    // The dialog takes the screen: a tap on the board beside its card goes nowhere.
    backend->TouchDown(0, {40, 900});
    backend->Step();
    backend->TouchUp(0);
    backend->Step();
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(store->GetInt("user_level", 0), 1);
    ASSERT_TRUE(bot->Tap(*dialog.btnNextLevel));
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(store->GetInt("user_level", 0), 2);
    EXPECT_EQ(Level().Level(), 2);
    ASSERT_TRUE(WaitIdle());
    EXPECT_EQ(Board().Cells().size(), 6u);
}

} // namespace
