// Advertisements in the real game: the test-mode SDK behind the real provider and manager, its
// overlay drawn with the game's widgets and closed with a tap, as a player would.
#include "GameFixture.h"

#include <cmath>

#include "platform/engine/UiWidgets.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "platform/sdk/EngineAnalyticsService.h"
#include "platform/sdk/MetricsSdkService.h"
#include "platform/sdk/TestAdOverlay.h"
#include "platform/sdk/TestMediationSdk.h"
#include "services/AdsManager.h"

namespace {

constexpr const char* SETTINGS = R"({
    "MEDIATION_SDK_KEY": "test-mediation-key-0000",
    "MEDIATION_ANDROID_INTERSTITIAL_AD_UNIT_ID": "test-android-interstitial",
    "MEDIATION_ANDROID_REWARD_AD_UNIT_ID": "test-android-reward",
    "MEDIATION_ANDROID_BANNER_AD_UNIT_ID": "test-android-banner",
    "ATTRIBUTION_SDK_KEY": "test-attribution-key-0000",
    "MEDIATION_INTERSTITIAL_TIME_SPAN": 30
})";

class AdsTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Resources::RegisterText("gamesettings", SETTINGS);
        recorder = std::make_shared<AnalyticsRecorder>();
        m_metrics = std::make_unique<ScopedService<IMetricsSdk>>(std::make_shared<MetricsSdkService>(recorder));
        m_engine =
            std::make_unique<ScopedService<IEngineAnalytics>>(std::make_shared<EngineAnalyticsService>(recorder));
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        m_sdk.reset();
        m_engine.reset();
        m_metrics.reset();
        Resources::UnregisterText("gamesettings");
    }

    // The SDK as the game ships it (or as the --ads entries say), then the game on the stored level.
    void BootWithAds(int level, const std::string& adsEntries = "")
    {
        TestAdsConfig config;
        std::string error;
        ASSERT_TRUE(config.Apply(adsEntries, error)) << error;
        auto sdkPtr = std::make_shared<TestMediationSdk>(config);
        sdk = sdkPtr.get();
        m_sdk = std::make_unique<ScopedService<IMediationSdk>>(sdkPtr);
        Boot(level);
        ASSERT_TRUE(WaitIdle());
        ads = AdsManager::Instance();
        ads->OnRewardDisplayedEvent.Add([this](bool r) { rewards.push_back(r); });
        ads->OnInterstitialDisplayedEvent.Add([this] { ++interstitialAnswers; });
    }
    bool StepSeconds(float seconds)
    {
        return backend->StepUntil([] { return false; }, int(seconds * 60.0f + 0.5f));
    }
    bool WaitRewardReady(int maxFrames = 60 * 15)
    {
        return backend->StepUntil([this] { return sdk->IsRewardedAdReady("test-android-reward"); }, maxFrames);
    }
    static bool OverlayShown() { return FindObject(TestAdOverlay::OVERLAY_NAME) != nullptr; }
    static GameObject* CloseButton() { return FindObject(TestAdOverlay::CLOSE_BUTTON_NAME); }
    int Chimes() const
    {
        int n = 0;
        for (const auto& play : backend->Audio().plays)
            n += play.clip == "test_ad_chime" ? 1 : 0;
        return n;
    }
    // Taps until the overlay has gone; the number of frames it took.
    int WatchToTheEnd()
    {
        int frames = 0;
        while (bot->WatchAdvertisement() && frames < 60 * 30)
            ++frames;
        return frames;
    }

    std::shared_ptr<AnalyticsRecorder> recorder;
    TestMediationSdk* sdk = nullptr;
    AdsManager* ads = nullptr;
    std::vector<bool> rewards;
    int interstitialAnswers = 0;

private:
    std::unique_ptr<ScopedService<IMediationSdk>> m_sdk;
    std::unique_ptr<ScopedService<IMetricsSdk>> m_metrics;
    std::unique_ptr<ScopedService<IEngineAnalytics>> m_engine;
};

TEST_F(AdsTest, ARewardedVideoHoldsTheGameCountsDownAndGrantsItsRewardOnce)
{
    BootWithAds(3);
    ASSERT_TRUE(WaitRewardReady());
    ASSERT_TRUE(ads->IsRewardAdsReady());
    const int loadsBefore = sdk->LoadRequests(eTestAdFormat::Rewarded);
    ads->ShowRewardAd();
    ASSERT_TRUE(OverlayShown());
    EXPECT_EQ(Chimes(), 1);
    EXPECT_EQ(CloseButton(), nullptr);

    // The game underneath gets nothing: no swipe, no restart key.
    const int restarts = recorder->Count("metrics", "level_restarted");
    Swipe(*Board().Cells()[0], eSwipeDirection::Right);
    backend->KeyUp(eKey::R);
    backend->Step();
    EXPECT_EQ(Level().State, eLevelState::WaitingForUser);
    EXPECT_EQ(Level().History().Count(), 0);
    EXPECT_EQ(recorder->Count("metrics", "level_restarted"), restarts);

    StepSeconds(9.8f);
    EXPECT_EQ(CloseButton(), nullptr);
    EXPECT_TRUE(rewards.empty());
    StepSeconds(0.3f);
    ASSERT_NE(CloseButton(), nullptr);
    EXPECT_EQ(rewards, std::vector<bool>{true}); // the reward comes when the countdown ends

    EXPECT_LE(WatchToTheEnd(), 2); // the close button is there: one tap
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Input::IsHeld());
    EXPECT_EQ(rewards, std::vector<bool>{true}); // hidden after the reward does not count again
    EXPECT_EQ(sdk->LoadRequests(eTestAdFormat::Rewarded), loadsBefore + 1);

    // The game has its input back: the same swipe now flips or bends the stack.
    Swipe(*Board().Cells()[0], eSwipeDirection::Right);
    EXPECT_EQ(Level().State, eLevelState::Busy);
}

TEST_F(AdsTest, ClosingARewardedVideoEarlyWithEscapeEarnsNothing)
{
    BootWithAds(3);
    ASSERT_TRUE(WaitRewardReady());
    ads->ShowRewardAd();
    StepSeconds(3.0f);
    backend->KeyUp(eKey::Escape);
    backend->Step();
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Input::IsKeyUpUnused(eKey::Escape)); // the advertisement took it: fullscreen stays
    EXPECT_EQ(rewards, std::vector<bool>{false});
    // And it loads the next one.
    EXPECT_TRUE(WaitRewardReady());
}

TEST_F(AdsTest, AnInterstitialAfterTheSpanIsWatchedAndClosedByTheBot)
{
    BootWithAds(5);
    ads->ShowInterstitialAd(); // too soon after start
    EXPECT_EQ(interstitialAnswers, 1);
    EXPECT_FALSE(OverlayShown());
    StepSeconds(31.0f);
    ads->ShowInterstitialAd();
    EXPECT_EQ(interstitialAnswers, 2); // answered when it went on screen
    ASSERT_TRUE(OverlayShown()) << testing::PrintToString(log);
    const int frames = WatchToTheEnd();
    EXPECT_GE(frames, 5 * 60 - 2);
    EXPECT_LE(frames, 5 * 60 + 4);
    EXPECT_FALSE(OverlayShown());
    EXPECT_TRUE(LogHas("INFO: ADS MANAGER: Interstitial is hidden."));
    // The next one loads, and the span starts again from the show.
    StepSeconds(2.0f);
    ads->ShowInterstitialAd();
    EXPECT_EQ(interstitialAnswers, 3);
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: Interstitial ADs time isn't over!"));
}

TEST_F(AdsTest, TheAutoplayBotWatchesAnAdvertisementThatComesUpAndGoesOnWinning)
{
    BootWithAds(5);
    StepSeconds(31.0f);
    ads->ShowInterstitialAd();
    ASSERT_TRUE(OverlayShown());
    const AutoplayBot::Result result = bot->Play(2);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.levelsWon, 2);
    EXPECT_TRUE(LogHas("INFO: TEST MEDIATION SDK: interstitial closed"));
}

TEST_F(AdsTest, WithSoundOffTheAdvertisementIsSilent)
{
    store->SetInt("user_sound", 0);
    BootWithAds(3);
    ASSERT_TRUE(WaitRewardReady());
    EXPECT_TRUE(sdk->IsMuted());
    ads->ShowRewardAd();
    EXPECT_EQ(Chimes(), 0);
    sdk->Close();
    Game().GetUserProgress().SetIsSoundEnabled(true);
    ASSERT_TRUE(WaitRewardReady());
    ads->ShowRewardAd();
    EXPECT_EQ(Chimes(), 1);
}

TEST_F(AdsTest, TheBannerIsAFiftyPointStripAtTheBottomCentreThatKeepsTouchesOffTheBoard)
{
    BootWithAds(3);
    ASSERT_TRUE(backend->StepUntil([this] { return sdk->IsBannerVisible(); }, 60 * 4));
    GameObject* banner = FindObject(TestAdOverlay::BANNER_NAME);
    ASSERT_NE(banner, nullptr);
    const PixelRect strip =
        banner->transform().GetChild(0)->gameObject()->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_FLOAT_EQ(strip.y, 0.0f);
    EXPECT_FLOAT_EQ(strip.height, 50.0f); // 160 dpi: one pixel a point
    EXPECT_FLOAT_EQ(strip.x + strip.width * 0.5f, 270.0f);
    EXPECT_TRUE(UI::IsPointerOver({270.0f, 25.0f}));
    EXPECT_FALSE(UI::IsPointerOver({270.0f, 55.0f}));
    EXPECT_EQ(recorder->Count("metrics", "banner_ads_shown"), 1);

    backend->SetScreen(1080, 1920, 320.0f);
    backend->Step();
    EXPECT_FLOAT_EQ(
        banner->transform().GetChild(0)->gameObject()->GetComponent<RectTransform>()->GetScreenRect().height, 100.0f);
}

TEST_F(AdsTest, FailedLoadsAreRetriedUntilOneFills)
{
    BootWithAds(3, "fail=reward:2,delay=1.5");
    // Failed at 1.5 s, retried at 4.5 s, failed at 6, retried at 9, loaded at 10.5.
    EXPECT_FALSE(WaitRewardReady(60 * 9));
    ads->ShowRewardAd();
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: Reward is not ready!"));
    EXPECT_TRUE(WaitRewardReady(60 * 3));
    EXPECT_EQ(sdk->LoadRequests(eTestAdFormat::Rewarded), 3);
}

TEST_F(AdsTest, WithNoFillNothingEverShowsAndNoRequestWaits)
{
    BootWithAds(6, "fill=0");
    StepSeconds(40.0f);
    EXPECT_FALSE(sdk->IsRewardedAdReady("test-android-reward"));
    EXPECT_FALSE(sdk->IsBannerVisible());
    ads->ShowRewardAd();
    ads->ShowInterstitialAd();
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_EQ(interstitialAnswers, 1);
    EXPECT_FALSE(OverlayShown());
    EXPECT_GE(sdk->LoadRequests(eTestAdFormat::Interstitial), 8); // every 4.5 s: a 1.5 s load, a 3 s wait
}

TEST_F(AdsTest, WithoutAnSdkKeyNothingLoadsAndShowsAreRefusedAtOnce)
{
    Resources::RegisterText("gamesettings", R"({"MEDIATION_ANDROID_REWARD_AD_UNIT_ID": "test-android-reward"})");
    BootWithAds(6);
    StepSeconds(5.0f);
    EXPECT_FALSE(sdk->IsInitialized());
    ads->ShowRewardAd();
    ads->ShowInterstitialAd();
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_EQ(interstitialAnswers, 1);
    EXPECT_EQ(sdk->LoadRequests(eTestAdFormat::Rewarded), 0);
}

TEST_F(AdsTest, LevelsReportTheirStartRestartAndWinToTheAnalyticsServices)
{
    BootWithAds(1);
    EXPECT_EQ(recorder->Count("metrics", "level_started"), 1);
    EXPECT_EQ(recorder->Of("metrics")[0].parameters.at("level"), "1");
    Game().RestartLevel(false);
    EXPECT_EQ(recorder->Count("metrics", "level_restarted"), 1);
    ASSERT_TRUE(WaitIdle());
    const AutoplayBot::Result result = bot->Play(1);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(recorder->Count("metrics", "level_complete"), 1);
    EXPECT_EQ(recorder->Count("engine", "level_complete"), 1);
}

// After the black hole the won level asks for its interstitial; the next level is offered only once
// the request is answered: at once when it is refused (levels 1 to 4), when the advertisement has
// gone on screen otherwise, with the advertising reports on either side of it.
TEST_F(AdsTest, TheWonLevelsInterstitialIsAnsweredBeforeTheNextLevelIsOffered)
{
    for (const int level : {3, 6}) {
        SCOPED_TRACE("level " + std::to_string(level));
        Relaunch();
        recorder->Clear();
        BootWithAds(level);
        StepSeconds(31.0f); // past the span since the game started
        std::string error;
        ASSERT_TRUE(bot->WinBoard(error)) << error;
        ASSERT_TRUE(Bonus().PaintUntilCovered(error) && Bonus().Peel(true, error) && Bonus().WaitForTapPrompt(error))
            << error;
        int completedAt = -1, offeredAt = -1;
        Game().OnStateChangedEvent.Add([&](eState s) {
            if (s == eState::FinalAnimationComplete)
                offeredAt = Time::frameCount();
        });
        Bonus().Tap();
        ASSERT_TRUE(backend->StepUntil(
            [&] {
                if (completedAt < 0 && Game().State == eState::FinalAnimationComplete)
                    completedAt = Time::frameCount();
                return completedAt >= 0 || offeredAt >= 0;
            },
            60 * 30));
        EXPECT_EQ(recorder->Count("metrics", "video_ad_started"), 1);
        EXPECT_EQ(recorder->Count("metrics", "interstitial_ad_started"), 1);
        if (level < 5) {
            // Refused at once: offered in the frame the celebration ended.
            EXPECT_EQ(offeredAt, Time::frameCount());
            EXPECT_FALSE(OverlayShown());
        } else {
            ASSERT_TRUE(OverlayShown());
            WatchToTheEnd();
        }
        ASSERT_TRUE(backend->StepUntil([&] { return offeredAt >= 0; }, 60));
        EXPECT_EQ(recorder->Count("metrics", "video_ad_watched"), 1);
        EXPECT_EQ(recorder->Count("metrics", "interstitial_ad_watched"), 1);
        EXPECT_EQ(recorder->Of("metrics").back().parameters.at("placement"), "level_complete");
    }
}

} // namespace
