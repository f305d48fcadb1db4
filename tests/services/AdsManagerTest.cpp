/*
 * Puts AdsManager in front of a fake provider that counts its calls, and checks what callers hear
 * back, what is logged and how time is counted. A request goes from the test to the manager, from
 * there to the fake, and the answer returns as a provider event which the manager turns into its
 * own event. Listeners on the manager's events collect those answers in counters and vectors. Time
 * moves by stepping the headless backend, and the managers need one step after building before
 * requests are made.
 */
#include "ServicesFixture.h"

#include "services/AdsProvider.h"

namespace {

// A provider the test answers for.
class FakeAdsProvider final : public UniqueBehaviour<FakeAdsProvider, AdsProvider> {
public:
    bool rewardReady = true;
    bool interstitialReady = true;
    // Answer an interstitial show at once, as an SDK that fails to display does.
    bool answerInterstitialAtOnce = true;
    // The counters record calls that reached the provider, so a zero proves that the manager
    // refused the request itself.
    int setups = 0, interstitialShows = 0, rewardShows = 0, bannerShows = 0, bannerHides = 0;
    std::vector<bool> mutes;

    bool IsRewardAdsReady() override { return rewardReady; }
    bool IsInterstitialAdsReady() override { return interstitialReady; }
    void Setup(AdsManager*) override { ++setups; }
    void ShowInterstitialAd() override
    {
        ++interstitialShows;
        // Raising here means the answer arrives before ShowInterstitialAd returns to the manager.
        if (answerInterstitialAtOnce)
            OnInterstitialDisplayedEvent.Raise();
    }
    // Raises nothing: the test raises OnRewardDisplayedEvent itself, and so picks the moment, the
    // value and the number of results.
    void ShowRewardAd() override { ++rewardShows; }
    void ShowBanner() override
    {
        ++bannerShows;
        OnBannerShownEvent.Raise(true);
    }
    void HideBanner() override
    {
        ++bannerHides;
        OnBannerShownEvent.Raise(false);
    }
    // Keeps the whole sequence rather than the last value, so a repeated or surplus call shows up
    // in the comparison.
    void MuteSound(bool mute) override { mutes.push_back(mute); }
};

class AdsManagerTest : public ServicesTest {
protected:
    // The game's managers with this fake in place of the mediation provider.
    FakeAdsProvider& BuildWithFake(int storedLevel = 5)
    {
        Build(storedLevel);
        AdsManager* ads = AdsManager::Instance();
        // The fake sits on the manager's own scene object and goes away with it, so destroying
        // that object leaves this pointer dangling.
        fake = ads->gameObject()->AddComponent<FakeAdsProvider>();
        ads->IsNoAdsBuild = true;
        ads->SetProvider(fake);
        ads->OnInterstitialDisplayedEvent.Add([this] { ++interstitialAnswers; });
        ads->OnRewardDisplayedEvent.Add([this](bool r) { rewards.push_back(r); });
        // One frame is one second from here on, which lets the tests count time in whole seconds.
        backend.SetFixedDeltaTime(1.0f);
        backend.Step(); // starts the managers: AdsLastSeen is the time of this frame
        return *fake;
    }

    FakeAdsProvider* fake = nullptr;
    int interstitialAnswers = 0;
    std::vector<bool> rewards;
};

// Every case runs in its own scene with new managers and makes a single request. The third case
// fails both the readiness and the level check, so its warning shows which of them comes first.
TEST_F(AdsManagerTest, InterstitialGateRefusesInOrderAndAlwaysAnswers)
{
    struct EditorDevice final : BasicDevice {
        bool IsEditor() const override { return true; }
    };
    struct Case {
        const char* name;
        int level;
        bool ready;
        // Counted from the frame that starts the managers. With a span of 30, second 30 is still
        // refused and second 31 is served, so the comparison is strict.
        int secondsAfterStart;
        const char* warning; // null: shown
        bool editor = false;
    };
    const Case cases[] = {
        {"level 1", 1, true, 40, "ADS Manager: User level is less than 5!"},
        {"level 4", 4, true, 40, "ADS Manager: User level is less than 5!"},
        {"not ready comes before the level", 1, false, 40, "ADS Manager: Interstitial is not ready!"},
        {"inside the editor, before the time", 5, true, 40, "ADS Manager: Interstitial AD UNIT is empty!", true},
        {"exactly the span", 5, true, 30, "ADS Manager: Interstitial ADs time isn't over!"},
        {"one second more", 5, true, 31, nullptr},
        {"level 12", 12, true, 31, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A pointer, so that it can stay empty for the other cases. Declared before the scene, it
        // is released after the scene and its managers are gone.
        std::unique_ptr<ScopedService<IDevice>> editor;
        if (c.editor)
            editor = std::make_unique<ScopedService<IDevice>>(std::make_shared<EditorDevice>());
        Scene fresh;
        Scene::SetActive(&fresh);
        HeadlessBackend local(fresh, 1.0f);
        store->SetInt("user_level", c.level);
        store->SetInt("user_gdpr_accepted", 1);
        fresh.CreateObject("GameManager")->AddComponent<GameManager>();
        BuildServices(fresh);
        AdsManager* ads = AdsManager::Instance();
        auto* provider = ads->gameObject()->AddComponent<FakeAdsProvider>();
        provider->interstitialReady = c.ready;
        ads->IsNoAdsBuild = true;
        ads->SetProvider(provider);
        int answers = 0;
        ads->OnInterstitialDisplayedEvent.Add([&] { ++answers; });
        // The first step starts the managers and sets the time the span is counted from; the next
        // adds secondsAfterStart frames of one second.
        local.Step();
        local.Step(c.secondsAfterStart);
        // Drops the startup messages, since exactly one warning, or none, is expected from the
        // request alone.
        log.clear();

        ads->ShowInterstitialAd();
        // One answer either way: a refusal is answered by the manager, a served request by the
        // event the fake raises.
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(provider->interstitialShows, c.warning ? 0 : 1);
        const std::vector<std::string> warnings = Warnings();
        if (c.warning) {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], std::string("WARNING: ") + c.warning);
        } else {
            EXPECT_TRUE(warnings.empty());
        }
        // The local scene ends with this iteration, so the fixture's scene must be active again
        // before that.
        Scene::SetActive(&scene);
    }
}

// The starting frame is second 1, so the reward result after 25 more falls on second 26, the "last
// seen" in the log. The "left seconds" figure is the time gone by since then, 36 - 26 = 10, not
// the time still to wait.
TEST_F(AdsManagerTest, TimeTestLogsItsFiguresAndCountsFromTheLastRewardedResult)
{
    FakeAdsProvider& provider = BuildWithFake();
    StepSeconds(25);
    Ads().ShowRewardAd();
    provider.OnRewardDisplayedEvent.Raise(true); // 25 s after start
    StepSeconds(10);
    log.clear();
    Ads().ShowInterstitialAd();
    EXPECT_EQ(provider.interstitialShows, 0);
    EXPECT_EQ(interstitialAnswers, 1);
    EXPECT_TRUE(LogHas("INFO: ADS MANAGER: Ads Time Is Over: last seen: 2024-01-01T00:00:26.000Z, left seconds: 10, "
                       "span: 30, over: False"))
        << testing::PrintToString(log);
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: Interstitial ADs time isn't over!"));

    // A served interstitial starts the span again.
    StepSeconds(21);
    Ads().ShowInterstitialAd();
    EXPECT_EQ(provider.interstitialShows, 1);
    EXPECT_EQ(interstitialAnswers, 2);
    // 1 + 25 + 10 + 21 = 57 seconds. That is 31 after the reward result, just past the span, and
    // the served interstitial becomes the new starting point.
    EXPECT_EQ(Ads().AdsLastSeen(), START_UTC_MS + 57000);
    StepSeconds(31);
    EXPECT_TRUE(Ads().InterstitialAdsTimeIsOver());
}

TEST_F(AdsManagerTest, OnlyTheFirstRewardedResultOfAShowCounts)
{
    FakeAdsProvider& provider = BuildWithFake();
    Ads().ShowRewardAd();
    EXPECT_EQ(provider.rewardShows, 1);
    EXPECT_TRUE(rewards.empty()); // waits for the provider
    provider.OnRewardDisplayedEvent.Raise(true);
    provider.OnRewardDisplayedEvent.Raise(false); // hidden after the reward
    EXPECT_EQ(rewards, std::vector<bool>{true});

    // With no reward ready the manager answers false at once and leaves the provider alone, so
    // rewardShows stays at 1.
    provider.rewardReady = false;
    Ads().ShowRewardAd();
    EXPECT_EQ(rewards, (std::vector<bool>{true, false}));
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: Reward is not ready!"));
    EXPECT_EQ(provider.rewardShows, 1);
}

// With no provider a caller still gets an answer to a reward, interstitial or show-banner request,
// so game flow waiting for one can go on.
TEST_F(AdsManagerTest, WithoutAProviderRewardsAreGrantedInterstitialsAnswerAndBannersReportFalse)
{
    Build();
    AdsManager& ads = Ads();
    ads.IsNoAdsBuild = true;
    std::vector<bool> banner;
    ads.OnRewardDisplayedEvent.Add([this](bool r) { rewards.push_back(r); });
    ads.OnInterstitialDisplayedEvent.Add([this] { ++interstitialAnswers; });
    ads.OnBannerShownEvent.Add([&](bool shown) { banner.push_back(shown); });
    backend.Step();
    EXPECT_EQ(ads.Provider(), nullptr);

    ads.ShowRewardAd();
    ads.ShowInterstitialAd();
    ads.ShowBanner();
    ads.HideBanner();
    EXPECT_EQ(rewards, std::vector<bool>{true});
    EXPECT_EQ(interstitialAnswers, 1);
    EXPECT_EQ(banner, std::vector<bool>{false}); // hiding without a provider reports nothing
    EXPECT_FALSE(ads.BannerIsShown());
    // Readiness is false here although ShowRewardAd has just granted a reward, so it does not
    // predict the result of a show.
    EXPECT_FALSE(ads.IsRewardAdsReady());
    EXPECT_FALSE(ads.IsInterstitialAdsReady());
    EXPECT_TRUE(LogHas("ERROR: ADS MANAGER: IsRewardAdsReady: Provider is null!"));
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: provider is null!"));
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: Provider is null!"));
}

// Mute is the opposite of the sound switch. A change made before initialisation is not lost: the
// state at that moment, sound off, is sent as the first true.
TEST_F(AdsManagerTest, AdvertisementSoundFollowsTheSoundSwitchOnceTheProviderIsInitialised)
{
    FakeAdsProvider& provider = BuildWithFake();
    EXPECT_EQ(provider.setups, 1);
    Game().GetUserProgress().SetIsSoundEnabled(false);
    EXPECT_TRUE(provider.mutes.empty()); // not initialised yet

    provider.OnInitializedEvent.Raise();
    EXPECT_EQ(provider.mutes, std::vector<bool>{true});
    Game().GetUserProgress().SetIsSoundEnabled(true);
    Game().GetUserProgress().SetIsSoundEnabled(false);
    EXPECT_EQ(provider.mutes, (std::vector<bool>{true, false, true}));
    provider.OnInitializedEvent.Raise(); // handled once
    EXPECT_EQ(provider.mutes.size(), 3u);

    // Gone with its scene object (the provider with it): the switch no longer calls it.
    scene.DestroyImmediate(Ads().gameObject());
    EXPECT_FALSE(Game().GetUserProgress().OnSoundSwitchEvent.HasListeners());
}

// A request is reported once. The provider's event after both requests have ended is not
// forwarded, so the list stays at true, false.
TEST_F(AdsManagerTest, BannerRequestsPassThroughAndEndWithTheirEvent)
{
    FakeAdsProvider& provider = BuildWithFake();
    std::vector<bool> shown;
    Ads().OnBannerShownEvent.Add([&](bool s) { shown.push_back(s); });
    Ads().ShowBanner();
    EXPECT_TRUE(Ads().BannerIsShown());
    Ads().HideBanner();
    EXPECT_FALSE(Ads().BannerIsShown());
    provider.OnBannerShownEvent.Raise(true); // the provider's own show is not the manager's request
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_EQ(provider.bannerShows, 1);
    EXPECT_EQ(provider.bannerHides, 1);
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: Banner load is shown!"));
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: Banner load is hided!"));
}

// The expected values follow from the diagonal in pixels divided by the density, with more than
// 6.5 inches counting as a tablet, and from points * density / 160. For 1536x2048 at 264 that is
// 2560 / 264 = 9.7 inches and 90 * 264 / 160 = 148.5.
TEST_F(AdsManagerTest, BannerHeightIsFiftyPointsOnAPhoneAndNinetyOnATablet)
{
    BuildWithFake();
    struct Case {
        int width, height;
        float dpi;
        float expected;
    };
    const Case cases[] = {
        {1080, 1920, 480.0f, 150.0f}, // 4.6 inches: a phone, 50 points at 3 pixels each
        {1536, 2048, 264.0f, 148.5f}, // 9.7 inches: a tablet, 90 points
        {390, 0, 60.0f, 18.75f},      // exactly 6.5 inches: still a phone
        {1080, 1920, 0.0f, 90.0f},    // no density: 160 assumed, so 13.8 inches and a tablet
        {320, 480, 0.0f, 50.0f},      // no density, 3.6 inches: a phone
    };
    for (const Case& c : cases) {
        backend.SetScreen(c.width, c.height, c.dpi);
        EXPECT_FLOAT_EQ(Ads().BannerHeight(), c.expected) << c.width << "x" << c.height << " @" << c.dpi;
    }
    backend.SetScreen(1080, 1920, 480.0f);
    // The loop has already measured this same screen, so its old lines would satisfy the checks
    // below.
    log.clear();
    Ads().BannerHeight();
    EXPECT_TRUE(LogHas("INFO: Getting device inches: 4.589"));
    EXPECT_TRUE(LogHas("INFO: AD MANAGER: Banner Height: 150"));
}

} // namespace
