// The game state machine's duties around a level: saving when the game goes to the background,
// brand rotation, progress resets, the creative layout, a won board's report, and a win that
// outlives a closed game.
#include "GameFixture.h"
#include "platform/engine/AnalyticsServices.h"
#include "services/AnalyticsController.h"

namespace {

// What reaches one of the analytics services (the metrics SDK): event names and parameters.
class MetricsRecorder final : public IMetricsSdk {
public:
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override
    {
        events.emplace_back(name, params);
    }
    std::vector<std::pair<std::string, AnalyticsParams>> events;
};

class GameManagerTest : public GameFixture {
protected:
    MetricsRecorder& Recorder()
    {
        if (!m_recorder) {
            m_recorder = std::make_shared<MetricsRecorder>();
            m_slot = std::make_unique<ScopedService<IMetricsSdk>>(m_recorder);
        }
        return *m_recorder;
    }
    void Win()
    {
        std::string error;
        ASSERT_TRUE(bot->WinBoard(error)) << error;
    }

private:
    std::shared_ptr<MetricsRecorder> m_recorder;
    std::unique_ptr<ScopedService<IMetricsSdk>> m_slot;
};

TEST_F(GameManagerTest, TheStoreIsSavedWhenTheGamePausesOrLosesFocus)
{
    Boot(3);
    struct Case {
        const char* what;
        std::function<void()> happen;
        int saves;
    };
    const Case cases[] = {
        {"paused", [this] { scene->SendApplicationPause(true); }, 1},
        {"resumed", [this] { scene->SendApplicationPause(false); }, 0},
        {"focus lost", [this] { scene->SendApplicationFocus(false); }, 1},
        {"focus back", [this] { scene->SendApplicationFocus(true); }, 0},
    };
    for (const Case& c : cases) {
        const int before = store->SaveCount();
        c.happen();
        EXPECT_EQ(store->SaveCount() - before, c.saves) << c.what;
    }
}

TEST_F(GameManagerTest, ResetProgressStoresLevelOneAndBrandZeroButKeepsTheBrandInHand)
{
    store->SetInt("user_brand_id", 2);
    Boot(7);
    Game().ResetProgress();
    EXPECT_EQ(store->GetInt("user_level", 0), 1);
    EXPECT_EQ(store->GetInt("user_brand_id", -1), 0);
    EXPECT_EQ(Level().Level(), 1);
    EXPECT_EQ(Board().Cells().size(), 2u);
    // The index in hand was 2; the next turn stores 3, not 1.
    Game().UpgradeBrand();
    EXPECT_EQ(store->GetInt("user_brand_id", -1), 3);
}

TEST_F(GameManagerTest, UpgradeBrandWrapsAtTheEndOfTheList)
{
    const int brands = static_cast<int>(BrandDataCollection::Load().data.size());
    ASSERT_GE(brands, 2);
    store->SetInt("user_brand_id", brands - 2);
    Boot(3);
    Game().UpgradeBrand();
    EXPECT_EQ(store->GetInt("user_brand_id", -1), brands - 1);
    Game().UpgradeBrand();
    EXPECT_EQ(store->GetInt("user_brand_id", -1), 0);
    EXPECT_EQ(&Game().GetBrandData(), &Game().GetBrandData()); // always an entry of the list
}

TEST_F(GameManagerTest, LoadCreativeStartsTheCreativeLayoutOnTheStoredLevel)
{
    Boot(7);
    ASSERT_TRUE(WaitIdle());
    std::vector<eState> announced;
    Game().OnStateChangedEvent.Add([&](eState s) { announced.push_back(s); });
    Game().LoadCreative();
    const int numbers[] = {1024, 2048, 64}; // the three creative boards, in rotation
    // Each half of a creative board holds twice its number; a plain level 7 would hold 4 x 32.
    EXPECT_EQ(TotalUnits(), 4 * numbers[LevelData::CreativeCounter()]);
    EXPECT_NE(Board().GetCell(GridPos(0, 0)), nullptr);
    EXPECT_TRUE(Board().GetCell(GridPos(0, 0))->IsWaffle());
    EXPECT_EQ(Level().Level(), 7);
    EXPECT_EQ(announced, std::vector<eState>{eState::LevelStarted});
}

TEST_F(GameManagerTest, AWonBoardWithMoreThanOneStackIsReportedAndGoesNoFurther)
{
    Boot(6);
    ASSERT_TRUE(WaitIdle());
    MetricsRecorder& analytics = Recorder();
    ASSERT_GT(Board().GetFilledCells().size(), 1u);
    Game().LevelComplete(Board());
    EXPECT_TRUE(LogHas("ERROR: GAME MANAGER: Level Complete: cells count is wrong!"));
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].first, "level_complete");
    EXPECT_EQ(analytics.events[0].second, (AnalyticsParams{{"level", "6"}}));
    EXPECT_EQ(Game().State, eState::LevelComplete);
    EXPECT_EQ(Game().TargetCell(), nullptr);
    backend->Step(240);
    EXPECT_FALSE(LogHas("PAINT CONTROLLER: Start Paint!"));
    EXPECT_FALSE(store->HasKey("user_level_won")); // nothing was won that could be kept
}

TEST_F(GameManagerTest, AWonBoardIsReportedWithTheLevelAndHandedToTheSequence)
{
    Boot(4);
    MetricsRecorder& analytics = Recorder();
    Win();
    ASSERT_FALSE(analytics.events.empty());
    EXPECT_EQ(analytics.events.back().first, "level_complete");
    EXPECT_EQ(analytics.events.back().second, (AnalyticsParams{{"level", "4"}}));
    ASSERT_NE(Game().TargetCell(), nullptr);
    EXPECT_EQ(Game().TargetCell(), Board().GetFilledCells().front());
}

// Closing the game anywhere after the last flip starts the next level at the next launch. The
// saved level itself moves only when the next level starts, as it always did, so a build that
// knows nothing of the kept win reads a store it understands.
TEST_F(GameManagerTest, AWinIsNeverLostWhereverTheGameIsClosed)
{
    struct Case {
        const char* where;
        std::function<void()> playOn;
    };
    const Case cases[] = {
        {"right after the last flip", [] {}},
        {"while painting",
         [this] {
             std::string error;
             ASSERT_TRUE(Bonus().WaitForPainting(error)) << error;
             backend->Step(30);
         }},
        {"in the celebration",
         [this] {
             std::string error;
             BonusDriver& p = Bonus();
             ASSERT_TRUE(p.WaitForPainting(error) && p.PaintUntilCovered(error) && p.WaitForCurl(error) &&
                         p.Peel(true, error) && p.WaitForTapPrompt(error))
                 << error;
             p.Tap();
             backend->Step(45);
         }},
        {"at the level-complete offer",
         [this] {
             std::string error;
             ASSERT_TRUE(Bonus().FinishLevel(true, error)) << error;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        store->SetInt("user_level_won", 0);
        Boot(3);
        Win();
        c.playOn();
        EXPECT_EQ(store->GetInt("user_level", 0), 3);
        EXPECT_EQ(store->GetInt("user_level_won", 0), 3);
        Relaunch(); // killed: nothing more runs, nothing more is saved
        BuildGameScene(*scene);
        backend->Step();
        EXPECT_EQ(Level().Level(), 4);
        EXPECT_EQ(store->GetInt("user_level", 0), 4);
        EXPECT_EQ(store->GetInt("user_level_won", -1), 0);
        EXPECT_TRUE(LogHas("GAME MANAGER: level 3 was won before the game closed; going on to level 4"));
        ClearLog();
        Relaunch();
    }
}

TEST_F(GameManagerTest, AKeptWinIsSpentOnceTheNextLevelHasStarted)
{
    // Killed between storing the next level and forgetting the win: the next level stands.
    store->SetInt("user_level_won", 3);
    Boot(4);
    EXPECT_EQ(Level().Level(), 4);
    EXPECT_EQ(store->GetInt("user_level_won", -1), 0);
    // Pressing on to the next level spends the win at once.
    Relaunch();
    store->SetInt("user_level_won", 0);
    Boot(5);
    Win();
    EXPECT_EQ(store->GetInt("user_level_won", 0), 5);
    Game().NextLevel();
    EXPECT_EQ(store->GetInt("user_level", 0), 6);
    EXPECT_EQ(store->GetInt("user_level_won", -1), 0);
    // A reset never leaves a win behind that would skip level 1.
    Win();
    Game().ResetProgress();
    EXPECT_EQ(store->GetInt("user_level_won", -1), 0);
}

} // namespace
