/*
 * Runs the mediation provider under the real ads manager against a fake SDK, and checks both
 * directions of traffic. A show request goes from the manager through the provider to the fake,
 * which records it with the game time. The test then raises the SDK's events by hand, and the
 * provider turns them into reloads, log lines and the manager's answers, which the fixture
 * collects. Settings and stored switches have to be in place before Start builds the managers, and
 * Initialise comes after Start, once the provider listens. Time moves only when the backend is
 * stepped, so retry and banner delays can be checked to the frame.
 */
#include "ServicesFixture.h"

#include "platform/engine/MediationSdk.h"
#include "services/MediationAdsProvider.h"

namespace {

// An SDK the test drives: it records what it was asked, with the game time, and reports what the
// test tells it to.
class FakeMediationSdk final : public IMediationSdk {
public:
    struct Call {
        std::string what;
        float time;
    };
    std::vector<Call> calls;
    // The test sets these by hand. Raising a loaded event does not change them, so a test that
    // wants a show to go through does both.
    bool interstitialReady = false;
    bool rewardedReady = false;

    void SetSdkKey(const std::string& key) override { Record("key " + key); }
    void InitializeSdk() override { Record("initialise"); }
    void LoadInterstitial(const std::string& id) override { Record("load interstitial " + id); }
    // The unit id is ignored: one flag answers for whatever id the provider asks about.
    bool IsInterstitialReady(const std::string&) const override { return interstitialReady; }
    void ShowInterstitial(const std::string& id) override { Record("show interstitial " + id); }
    void LoadRewardedAd(const std::string& id) override { Record("load rewarded " + id); }
    bool IsRewardedAdReady(const std::string&) const override { return rewardedReady; }
    void ShowRewardedAd(const std::string& id) override { Record("show rewarded " + id); }
    void CreateBanner(const std::string& id, eBannerPosition position) override
    {
        // The position becomes part of the recorded text, so comparing strings checks it too. A
        // position other than BottomCenter is recorded as " top".
        Record("create banner " + id + (position == eBannerPosition::BottomCenter ? " bottom centre" : " top"));
    }
    void ShowBanner(const std::string& id) override { Record("show banner " + id); }
    void HideBanner(const std::string& id) override { Record("hide banner " + id); }
    void SetMuted(bool muted) override { Record(muted ? "mute" : "unmute"); }

    // The calls without their times, so that one comparison checks content, order and the absence
    // of extra calls.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.what);
        return out;
    }
    // Matches the whole text, unit id included: "load rewarded" alone finds nothing, "load
    // rewarded reward-unit" does. The result's size also serves as a call count.
    std::vector<float> TimesOf(const std::string& what) const
    {
        std::vector<float> out;
        for (const Call& c : calls)
            if (c.what == what)
                out.push_back(c.time);
        return out;
    }
    // The handlers on all sixteen SDK events together. With the provider initialised the tests
    // expect 15: one on each event but the initialised one, whose handler has gone by then. An
    // event added to the SDK interface has to be added here, or a handler left on it goes
    // unnoticed.
    size_t Listeners() const
    {
        return OnSdkInitializedEvent.Count() + OnInterstitialLoadedEvent.Count() +
               OnInterstitialLoadFailedEvent.Count() + OnInterstitialDisplayFailedEvent.Count() +
               OnInterstitialDisplayedEvent.Count() + OnInterstitialHiddenEvent.Count() +
               OnInterstitialClickedEvent.Count() + OnRewardedAdLoadedEvent.Count() +
               OnRewardedAdLoadFailedEvent.Count() + OnRewardedAdDisplayFailedEvent.Count() +
               OnRewardedAdDisplayedEvent.Count() + OnRewardedAdClickedEvent.Count() + OnRewardedAdHiddenEvent.Count() +
               OnRewardedAdReceivedRewardEvent.Count() + OnBannerAdLoadedEvent.Count() +
               OnBannerAdLoadFailedEvent.Count();
    }

private:
    // Stamps the call with the game time of the current frame, so calls made in one frame share a
    // time and differences between times are whole numbers of frames.
    void Record(std::string what) { calls.push_back({std::move(what), Time::time()}); }
};

class MediationAdsProviderTest : public ServicesTest {
protected:
    MediationAdsProviderTest() : m_sdk(sdkHolder) {}

    // The game's managers with the real provider on the fake SDK; returns once the manager has
    // started and set the provider up.
    void Start(int storedLevel = 5)
    {
        // The recording analytics services are installed before the managers exist, so events from
        // their first frame are recorded too.
        RecordAnalytics();
        Build(storedLevel);
        // Subscribed between Build and the first Step: the managers exist but have not run, so no
        // answer can be missed.
        Ads().OnRewardDisplayedEvent.Add([this](bool r) { rewards.push_back(r); });
        Ads().OnInterstitialDisplayedEvent.Add([this] { ++interstitialAnswers; });
        // Half-second frames are exact in floating point, so sums of them carry no rounding: six
        // frames are exactly 3 s.
        backend.SetFixedDeltaTime(0.5f);
        backend.Step();
        startTime = Time::time();
    }
    // Plays the SDK's answer to InitializeSdk. The handlers run inside Raise, so their calls are
    // recorded when this returns, without a step.
    void Initialise() { sdk.OnSdkInitializedEvent.Raise(MediationSdkConfiguration{}); }
    // Valid after Start, and only while the manager's provider is a MediationAdsProvider: the cast
    // gives null for another type.
    MediationAdsProvider& Provider() { return *dynamic_cast<MediationAdsProvider*>(Ads().Provider()); }

    // The order of these members matters: sdk binds to the object sdkHolder owns, and m_sdk below
    // is initialised from sdkHolder, so the holder has to be declared before both.
    std::shared_ptr<FakeMediationSdk> sdkHolder = std::make_shared<FakeMediationSdk>();
    FakeMediationSdk& sdk = *sdkHolder;
    std::vector<bool> rewards;
    int interstitialAnswers = 0;
    // The game time after the first frame, when the provider was set up; the banner's checks are
    // measured from here.
    float startTime = 0.0f;

private:
    ScopedService<IMediationSdk> m_sdk;
};

TEST_F(MediationAdsProviderTest, InitialisesWithTheKeyThenLoadsEachFormatAndAppliesTheSoundSwitch)
{
    // Stored before Start; it is the reason the last recorded call below is "mute" rather than
    // "unmute".
    store->SetInt("user_sound", 0);
    Start();
    // Nothing is loaded yet: loads wait for the SDK to report that it is initialised.
    EXPECT_EQ(sdk.Calls(), (std::vector<std::string>{"key mediation-key-123456", "initialise"}));
    bool initialised = false;
    Provider().OnInitializedEvent.Add([&] { initialised = true; });
    Initialise();
    EXPECT_TRUE(initialised);
    // The comparison fixes the order as well: the key before initialising, then the loads, then
    // the banner, with the sound switch last.
    EXPECT_EQ(sdk.Calls(), (std::vector<std::string>{"key mediation-key-123456", "initialise",
                                                     "load interstitial inter-unit", "load rewarded reward-unit",
                                                     "create banner banner-unit bottom centre", "mute"}));
    EXPECT_EQ(sdk.OnSdkInitializedEvent.Count(), 0u); // handled once
    // The secret never reaches the log.
    for (const std::string& line : log)
        EXPECT_EQ(line.find("mediation-key-123456"), std::string::npos) << line;
}

TEST_F(MediationAdsProviderTest, EmptySdkKeyNeverInitialisesAndEveryShowIsRefusedWithItsEvent)
{
    // Replaces the whole settings text, so the SDK key is absent rather than blank, and the banner
    // id is absent too.
    UseSettings(R"({"MEDIATION_ANDROID_INTERSTITIAL_AD_UNIT_ID": "inter-unit",
                    "MEDIATION_ANDROID_REWARD_AD_UNIT_ID": "reward-unit"})");
    Start();
    EXPECT_TRUE(sdk.Calls().empty());
    EXPECT_EQ(sdk.Listeners(), 0u);
    Ads().ShowRewardAd();
    Ads().ShowInterstitialAd();
    // Both refusals are answered inside the call, with no frame stepped. The interstitial's event
    // is raised although nothing was shown, so a caller waiting for it can go on.
    EXPECT_EQ(rewards, std::vector<bool>{false});
    EXPECT_EQ(interstitialAnswers, 1);
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: Reward is not ready!"));
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: Interstitial is not ready!"));
}

TEST_F(MediationAdsProviderTest, AnEmptyUnitIdRefusesOnlyItsOwnFormat)
{
    struct Case {
        const char* missing;
        const char* error;
        const char* absentCall;
    };
    const Case cases[] = {
        {"INTERSTITIAL", "ERROR: Interstitial Ad Unit is Empty!", "load interstitial"},
        {"REWARD", "ERROR: MEDIATION ADS PROVIDER: Reward Ad Unit is Empty!", "load rewarded"},
        {"BANNER", "ERROR: MEDIATION ADS PROVIDER: Banner Ad Unit is Empty!", "create banner"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        std::string settings = R"({"MEDIATION_SDK_KEY": "k", "MEDIATION_ANDROID_INTERSTITIAL_AD_UNIT_ID": "inter-unit",
            "MEDIATION_ANDROID_REWARD_AD_UNIT_ID": "reward-unit", "MEDIATION_ANDROID_BANNER_AD_UNIT_ID": "banner-unit"})";
        const std::string key = std::string("MEDIATION_ANDROID_") + c.missing + "_AD_UNIT_ID";
        // Renaming the field hides it from the provider and keeps the JSON valid:
        // "MEDIATION_ANDROID_REWARD_AD_UNIT_ID" becomes
        // "UNUSED_MEDIATION_ANDROID_REWARD_AD_UNIT_ID", and the reward id then reads as empty.
        settings.replace(settings.find(key), key.size(), "UNUSED_" + key);
        UseSettings(settings);
        // Each case gets its own SDK, scene and backend, so calls and handlers of one case cannot
        // count in the next. The scene has to be active before the managers are built in it.
        auto fresh = std::make_shared<FakeMediationSdk>();
        ScopedService<IMediationSdk> installed(fresh);
        Scene local;
        Scene::SetActive(&local);
        HeadlessBackend localBackend(local);
        local.CreateObject("GameManager")->AddComponent<GameManager>();
        BuildServices(local);
        localBackend.Step();
        // Cleared after set-up, so the error found below was logged in answer to the SDK being
        // initialised.
        log.clear();
        fresh->OnSdkInitializedEvent.Raise(MediationSdkConfiguration{});
        EXPECT_TRUE(LogHas(c.error)) << testing::PrintToString(log);
        int made = 0;
        // Counts the calls that begin with the text, whatever unit id follows it.
        for (const std::string& call : fresh->Calls())
            if (call.rfind(c.absentCall, 0) == 0)
                ++made;
        EXPECT_EQ(made, 0);
        EXPECT_EQ(fresh->Calls().size(), 5u); // key, initialise, the two other formats, the mute

        // Its shows are refused; the other formats answer from the SDK.
        fresh->interstitialReady = fresh->rewardedReady = true;
        std::vector<bool> results;
        int answers = 0;
        AdsManager* ads = AdsManager::Instance();
        ads->OnRewardDisplayedEvent.Add([&](bool r) { results.push_back(r); });
        ads->OnInterstitialDisplayedEvent.Add([&] { ++answers; });
        ads->ShowRewardAd();
        // A refused reward answers false at once. With an id and a ready ad the show goes to the
        // SDK, which has reported nothing yet, so results stays empty.
        EXPECT_EQ(results.empty(), std::string(c.missing) != "REWARD");
        // The fixture's scene becomes active again before the local one is destroyed at the end of
        // this pass.
        Scene::SetActive(&scene);
    }
}

TEST_F(MediationAdsProviderTest, EachFailedLoadIsRetriedThreeSecondsLaterWithoutLimit)
{
    Start();
    Initialise();
    for (int i = 0; i < 3; ++i) {
        const size_t loads = sdk.TimesOf("load interstitial inter-unit").size();
        // Both formats fail in the same frame, so two retries are pending together and neither may
        // replace the other.
        sdk.OnInterstitialLoadFailedEvent.Raise("inter-unit", 204);
        sdk.OnRewardedAdLoadFailedEvent.Raise("reward-unit", 204);
        backend.Step(5); // 2.5 s: not yet
        EXPECT_EQ(sdk.TimesOf("load interstitial inter-unit").size(), loads);
        backend.Step(1);
        EXPECT_EQ(sdk.TimesOf("load interstitial inter-unit").size(), loads + 1);
    }
    const std::vector<float> times = sdk.TimesOf("load interstitial inter-unit");
    // The first load and three retries.
    ASSERT_EQ(times.size(), 4u);
    // Each failure is raised in the same frame as the load before it, so the gap between two loads
    // is the retry delay itself: five frames make 2.5 s and the sixth makes 3 s.
    for (size_t i = 1; i < times.size(); ++i)
        EXPECT_FLOAT_EQ(times[i] - times[i - 1], 3.0f);
    EXPECT_EQ(sdk.TimesOf("load rewarded reward-unit").size(), 4u);
    EXPECT_EQ(LogCount("INFO: ADS MANAGER: Interstitial is failed to load."), 3);
}

TEST_F(MediationAdsProviderTest, RewardedResultsReachTheManagerOnceAndEveryEndReloads)
{
    Start();
    Initialise();
    int available = 0;
    Ads().OnRewardAdAvailableEvent.Add([&] { ++available; });
    sdk.OnRewardedAdLoadedEvent.Raise("reward-unit");
    EXPECT_EQ(available, 1);
    sdk.rewardedReady = true;
    EXPECT_TRUE(Ads().IsRewardAdsReady());
    EXPECT_TRUE(LogHas("INFO: ADS MANAGER: Reward Available: True"));

    // Watched to the end: reward, then hidden. Only the reward reaches the game.
    Ads().ShowRewardAd();
    sdk.OnRewardedAdDisplayedEvent.Raise("reward-unit");
    sdk.OnRewardedAdReceivedRewardEvent.Raise("reward-unit", "coins", 1);
    sdk.OnRewardedAdHiddenEvent.Raise("reward-unit");
    // One entry, not two: the hidden event that follows a reward must not add a false.
    EXPECT_EQ(rewards, std::vector<bool>{true});
    // Closed early: hidden alone is no reward.
    Ads().ShowRewardAd();
    sdk.OnRewardedAdHiddenEvent.Raise("reward-unit");
    // Failed to display: no reward, and a new load at once.
    Ads().ShowRewardAd();
    sdk.OnRewardedAdDisplayFailedEvent.Raise("reward-unit", -1);
    EXPECT_EQ(rewards, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(sdk.TimesOf("show rewarded reward-unit").size(), 3u);
    // No frame was stepped in this test after Initialise, so these reloads come at once, unlike
    // the delayed retry after a failed load: 1 + 3 = 4.
    EXPECT_EQ(sdk.TimesOf("load rewarded reward-unit").size(), 4u); // first load, then one per end
}

TEST_F(MediationAdsProviderTest, InterstitialNotificationsLogAndAnswerTheRequest)
{
    Start();
    Initialise();
    sdk.OnInterstitialLoadedEvent.Raise("inter-unit");
    sdk.interstitialReady = true;
    // 62 frames of 0.5 s are 31 s; with the 0.5 s frame in Start the clock stands at 31.5 s, the
    // time expected in the log and in AdsLastSeen.
    backend.Step(62); // past the 30-second span
    Ads().ShowInterstitialAd();
    EXPECT_EQ(interstitialAnswers, 0); // waits for the SDK
    EXPECT_TRUE(LogHas("INFO: ADS MANAGER: Time: 2024-01-01T00:00:31.500Z"));
    sdk.OnInterstitialDisplayedEvent.Raise("inter-unit");
    sdk.OnInterstitialClickedEvent.Raise("inter-unit");
    sdk.OnInterstitialHiddenEvent.Raise("inter-unit");
    // Displayed, clicked and hidden together give one answer to the one request.
    EXPECT_EQ(interstitialAnswers, 1);
    EXPECT_EQ(Ads().AdsLastSeen(), START_UTC_MS + 31500);
    for (const char* line : {"ADS MANAGER: Interstitial is loaded.", "ADS MANAGER: Interstitial is displayed.",
                             "ADS MANAGER: Interstitial is clicked.", "ADS MANAGER: Interstitial is hidden."})
        EXPECT_TRUE(LogHas(std::string("INFO: ") + line)) << line;
    EXPECT_EQ(sdk.TimesOf("load interstitial inter-unit").size(), 2u); // reloaded when hidden

    // A show that fails to display still answers, and loads again at once.
    backend.Step(62);
    Ads().ShowInterstitialAd();
    sdk.OnInterstitialDisplayFailedEvent.Raise("inter-unit", -1);
    EXPECT_EQ(interstitialAnswers, 2);
    EXPECT_EQ(sdk.TimesOf("load interstitial inter-unit").size(), 3u);
    EXPECT_TRUE(LogHas("INFO: ADS MANAGER: Interstitial is failed to display."));
}

TEST_F(MediationAdsProviderTest, TheBannerIsShownAtTheFirstSecondlyCheckAfterItLoads)
{
    Start(); // the routine checks at once, then every second
    Initialise();
    std::vector<bool> shown;
    Provider().OnBannerShownEvent.Add([&](bool s) { shown.push_back(s); });
    // The checks so far fell at 0, 1 and 2 s, before the banner had loaded. It loads at 2.5 s, so
    // the check at 3 s is the first to find it.
    backend.Step(5); // 2.5 s after set-up
    sdk.OnBannerAdLoadedEvent.Raise("banner-unit");
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: Banner is loaded!"));
    // The metric is counted when the banner loads, half a second before it is shown.
    EXPECT_EQ(recorder->Count("metrics", "banner_ads_shown"), 1);
    EXPECT_TRUE(sdk.TimesOf("show banner banner-unit").empty());
    backend.Step(1);
    ASSERT_EQ(sdk.TimesOf("show banner banner-unit").size(), 1u);
    EXPECT_FLOAT_EQ(sdk.TimesOf("show banner banner-unit")[0] - startTime, 3.0f);
    EXPECT_EQ(shown, std::vector<bool>{true});
    EXPECT_TRUE(Provider().BannerIsShown());

    // A later failure does not hide it, and the routine has ended.
    sdk.OnBannerAdLoadFailedEvent.Raise("banner-unit", 204);
    EXPECT_TRUE(LogHas("WARNING: ADS Manager: Banner load is failed!"));
    // Five more seconds: a routine still running would have had several checks in which to record
    // a second show.
    backend.Step(10);
    EXPECT_TRUE(Provider().BannerIsShown());
    EXPECT_TRUE(sdk.TimesOf("hide banner banner-unit").empty());
    EXPECT_EQ(sdk.TimesOf("show banner banner-unit").size(), 1u);
}

TEST_F(MediationAdsProviderTest, WithoutABannerIdTheRoutineWaitsAndTheOtherFormatsWork)
{
    UseSettings(R"({"MEDIATION_SDK_KEY": "k", "MEDIATION_ANDROID_INTERSTITIAL_AD_UNIT_ID": "inter-unit",
                    "MEDIATION_ANDROID_REWARD_AD_UNIT_ID": "reward-unit"})");
    Start();
    Initialise();
    backend.Step(40); // 20 s of checks
    // Looks for the word anywhere in the call, so creating, showing and hiding a banner are all
    // ruled out.
    for (const std::string& call : sdk.Calls())
        EXPECT_EQ(call.find("banner"), std::string::npos) << call;
    EXPECT_FALSE(Provider().BannerIsShown());
    EXPECT_EQ(sdk.Listeners(), 15u); // the banner's handlers are in place all the same
    sdk.rewardedReady = true;
    Ads().ShowRewardAd();
    EXPECT_EQ(sdk.TimesOf("show rewarded reward-unit").size(), 1u);
}

TEST_F(MediationAdsProviderTest, DestroyingTheProviderUnsubscribesEveryHandler)
{
    Start();
    Initialise();
    EXPECT_EQ(sdk.Listeners(), 15u);
    // Destroying the manager's object takes the provider with it at once. A handler left on the
    // SDK, which lives on, would call into a destroyed object at the next event.
    scene.DestroyImmediate(Ads().gameObject());
    EXPECT_EQ(sdk.Listeners(), 0u);
    sdk.OnRewardedAdHiddenEvent.Raise("reward-unit"); // nobody left to call
}

} // namespace
