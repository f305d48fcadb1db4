/*
 * Sends events through the analytics controller and compares what the engine, metrics, social and
 * attribution services recorded. The recorder is installed before the services are built, because
 * initialisation already leaves records. StartRecording then waits for the social SDK and empties
 * recorder and log, so that a test sees just its own events. Tests about startup, keys or a late
 * social SDK call RecordAnalytics and Build themselves to keep those first records.
 */
#include "ServicesFixture.h"

#include <stdexcept>

namespace {

using Params = AnalyticsParams;

// What one service recorded: event name and parameters, with the engine's "type" where it has one.
struct Seen {
    std::string event;
    Params parameters;
    std::string type;
    // Compares all three members, so a "type" turning up on a service that should have none fails
    // the test.
    bool operator==(const Seen&) const = default;
};

// Lets a failed comparison print event, parameters and type in readable form.
std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    out << s.event << " {";
    for (const auto& [k, v] : s.parameters)
        out << k << ":" << v << " ";
    return out << "} " << s.type;
}

class AnalyticsControllerTest : public ServicesTest {
protected:
    // Leaves the social SDK settled, either ready or failed, with nothing recorded or logged yet.
    void StartRecording(bool socialInitFails = false)
    {
        RecordAnalytics(socialInitFails);
        Build();
        // Sixty frames make one second here, as the 00:00:01.000Z in the JSON line checked further
        // down shows.
        backend.Step(60); // the social SDK is ready half a second after it is asked
        // Removes startup records such as "initialized" and "app_activated", which would upset the
        // exact comparisons and the checks for an empty recorder.
        recorder->Clear();
        log.clear();
    }

    // Reduces one service's records to Seen, in recorded order, leaving out the time so that cases
    // need not state it.
    std::vector<Seen> SeenBy(const std::string& service) const
    {
        std::vector<Seen> out;
        for (const AnalyticsRecord& r : recorder->Of(service)) {
            Seen s{r.event, r.parameters, ""};
            for (const auto& [key, value] : r.extra)
                if (key == "type")
                    s.type = value.substr(1, value.size() - 2);
            out.push_back(s);
        }
        return out;
    }
};

// The engine may get another event name than the other services: TutorialPassed is
// tutorial_complete there and tutorial_passed elsewhere. Its type is separate again, as LevelStart
// shows with event level_started and type level_start.
TEST_F(AnalyticsControllerTest, EachTypeReachesTheServicesUnderItsNameWithItsMap)
{
    StartRecording();
    struct Case {
        eAnalyticsEventType type;
        std::vector<std::string> data;
        Seen engine;    // what the engine's service records
        Seen elsewhere; // what the metrics and social SDKs record
    };
    const Params none;
    const Case cases[] = {
        {eAnalyticsEventType::TutorialPassed,
         {},
         {"tutorial_complete", none, "tutorial_complete"},
         {"tutorial_passed", none, ""}},
        {eAnalyticsEventType::LevelStart,
         {"12"},
         {"level_started", {{"level", "12"}}, "level_start"},
         {"level_started", {{"level", "12"}}, ""}},
        {eAnalyticsEventType::LevelRestart,
         {"3"},
         {"level_restarted", {{"level", "3"}}, "custom"},
         {"level_restarted", {{"level", "3"}}, ""}},
        {eAnalyticsEventType::LevelComplete,
         {"7"},
         {"level_complete", {{"level", "7"}}, "level_complete"},
         {"level_complete", {{"level", "7"}}, ""}},
        {eAnalyticsEventType::BannerShown, {}, {"banner_ads_shown", none, "custom"}, {"banner_ads_shown", none, ""}},
        {eAnalyticsEventType::BannerHided, {}, {"banner_ads_hided", none, "custom"}, {"banner_ads_hided", none, ""}},
        {eAnalyticsEventType::VideoAdsStarted,
         {"reward", "skip_level"},
         {"video_ad_started", {{"ad_type", "reward"}, {"placement", "skip_level"}}, "custom"},
         {"video_ad_started", {{"ad_type", "reward"}, {"placement", "skip_level"}}, ""}},
        // An empty third value is left out; a non-empty one is the result.
        {eAnalyticsEventType::VideoAdsWatched,
         {"reward", "skip_level", ""},
         {"video_ad_watched", {{"ad_type", "reward"}, {"placement", "skip_level"}}, "custom"},
         {"video_ad_watched", {{"ad_type", "reward"}, {"placement", "skip_level"}}, ""}},
        {eAnalyticsEventType::VideoAdsWatched,
         {"interstitial", "level_complete", "watched"},
         {"video_ad_watched",
          {{"ad_type", "interstitial"}, {"placement", "level_complete"}, {"result", "watched"}},
          "custom"},
         {"video_ad_watched",
          {{"ad_type", "interstitial"}, {"placement", "level_complete"}, {"result", "watched"}},
          ""}},
        {eAnalyticsEventType::InterstitialAdStarted,
         {"level_complete"},
         {"interstitial_ad_started", {{"placement", "level_complete"}}, "custom"},
         {"interstitial_ad_started", {{"placement", "level_complete"}}, ""}},
        {eAnalyticsEventType::InterstitialAdWatched,
         {"level_complete"},
         {"interstitial_ad_watched", {{"placement", "level_complete"}}, "custom"},
         {"interstitial_ad_watched", {{"placement", "level_complete"}}, ""}},
        {eAnalyticsEventType::RewardVideoAdsStarted,
         {"button_undo"},
         {"reward_video_ad_started", {{"placement", "button_undo"}}, "custom"},
         {"reward_video_ad_started", {{"placement", "button_undo"}}, ""}},
        {eAnalyticsEventType::RewardVideoAdsWatched,
         {"skip_level"},
         {"reward_video_ad_watched", {{"placement", "skip_level"}}, "custom"},
         {"reward_video_ad_watched", {{"placement", "skip_level"}}, ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine.event);
        // Cleared for each case, so the one-element vectors below also prove that an event is
        // recorded once per service.
        recorder->Clear();
        Analytics().SendEvent(c.type, c.data);
        EXPECT_EQ(SeenBy("engine"), std::vector<Seen>{c.engine});
        EXPECT_EQ(SeenBy("metrics"), std::vector<Seen>{c.elsewhere});
        EXPECT_EQ(SeenBy("social"), std::vector<Seen>{c.elsewhere});
        // Gameplay and advertisement events do not go to attribution, whose one record comes from
        // its initialisation.
        EXPECT_TRUE(SeenBy("attribution").empty());
    }
    EXPECT_TRUE(Warnings().empty()) << testing::PrintToString(Warnings());
    // The line as the file holds it.
    recorder->Clear();
    Analytics().SendEvent(eAnalyticsEventType::LevelStart, {"12"});
    // An exact text match, so key order and time format are fixed too. No "type" appears, because
    // that belongs to the engine's record.
    EXPECT_EQ(recorder->Lines("metrics"), std::vector<std::string>{R"({"time":"2024-01-01T00:00:01.000Z",)"
                                                                   R"("service":"metrics","event":"level_started",)"
                                                                   R"("parameters":{"level":"12"}})"});
}

// InterstitialAdStarted needs a placement, and VideoAdsWatched a placement after the ad type. The
// lists are found short before the first service is called, so no service is left with half an
// event.
TEST_F(AnalyticsControllerTest, AShortListIsAParametersErrorThatReachesNoProvider)
{
    StartRecording();
    Analytics().SendEvent(eAnalyticsEventType::InterstitialAdStarted, {});
    Analytics().SendEvent(eAnalyticsEventType::VideoAdsWatched, {"reward"});
    EXPECT_TRUE(recorder->Records().empty());
    EXPECT_EQ(LogCount("ERROR: ANALYTICS CONTROLLER: parameters error! "), 2);

    log.clear();
    // A type number outside the named ones is ignored without a log line. Three values are passed
    // so that a short list cannot be the reason for the silence.
    Analytics().SendEvent(static_cast<eAnalyticsEventType>(12), {"1", "2", "3"});
    EXPECT_TRUE(recorder->Records().empty());
    EXPECT_TRUE(log.empty());
}

// The services are called in the order engine, metrics, social, and an exception ends the round.
// SendEvent catches it and logs its text behind the same prefix as a short list, so that prefix
// alone does not tell the causes apart. For TutorialPassed the exception reaches the caller.
TEST_F(AnalyticsControllerTest, AFailingProviderStopsTheEventThereExceptForTheUnguardedTutorial)
{
    struct BrokenMetrics final : IMetricsSdk {
        void ReportEvent(const std::string&, const AnalyticsParams&) override
        {
            throw std::runtime_error("metrics SDK is down");
        }
    };
    StartRecording();
    // Replaced after the services were built and still used by the next event, so the metrics SDK
    // is looked up when sending, not kept from startup. The replacement must outlive both sends.
    ScopedService<IMetricsSdk> broken(std::make_shared<BrokenMetrics>());
    Analytics().SendEvent(eAnalyticsEventType::LevelStart, {"4"});
    EXPECT_EQ(SeenBy("engine").size(), 1u); // before the failing point
    EXPECT_TRUE(SeenBy("social").empty());  // after it
    EXPECT_TRUE(LogHas("ERROR: ANALYTICS CONTROLLER: parameters error! metrics SDK is down"));
    EXPECT_THROW(Analytics().SendEvent(eAnalyticsEventType::TutorialPassed), std::runtime_error);
}

TEST_F(AnalyticsControllerTest, WithoutTheAttributionKeyItStaysUninitialisedAndTheOthersCarryOn)
{
    // Must come before Build, since the attribution service reads its key while the services
    // start. The mediation key alone is given.
    UseSettings(R"({"MEDIATION_SDK_KEY": "k"})");
    RecordAnalytics();
    Build();
    EXPECT_EQ(LogCount("ERROR: ATTRIBUTION ANALYTICS PROVIDER: app key is null!"), 1);
    EXPECT_TRUE(recorder->Of("attribution").empty());
    // The missing key affects attribution alone: metrics records the event straight away, with no
    // step in between.
    Analytics().SendEvent(eAnalyticsEventType::LevelStart, {"1"});
    EXPECT_EQ(recorder->Count("metrics", "level_started"), 1);
}

// The mask keeps the first four characters and the length, enough to tell keys apart in a record
// without revealing them. StartRecording would have cleared the record examined here.
TEST_F(AnalyticsControllerTest, TheAttributionInitialisationRecordsAMaskedKeyAndItsReceiver)
{
    RecordAnalytics();
    Build();
    const std::vector<AnalyticsRecord> init = recorder->Of("attribution");
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].event, "initialized");
    EXPECT_EQ(init[0].parameters.at("callback_object"), "AnalyticsController");
    EXPECT_EQ(init[0].parameters.at("developer_key"), "attr... (22 characters)");
    // Goes through the records of all services and the whole log, because the full key could leak
    // from somewhere other than the initialisation record.
    for (const AnalyticsRecord& r : recorder->Records())
        EXPECT_EQ(AnalyticsJsonLine(r).find("attribution-key-123456"), std::string::npos);
    for (const std::string& line : log)
        EXPECT_EQ(line.find("attribution-key-123456"), std::string::npos) << line;
}

// Early events are dropped, not queued: after the SDK becomes ready and the event is sent again,
// social holds one level_started while two were sent.
TEST_F(AnalyticsControllerTest, EventsBeforeTheSocialSdkIsReadyAreDroppedByItAlone)
{
    RecordAnalytics();
    Build();
    Analytics().SendEvent(eAnalyticsEventType::LevelStart, {"1"});
    EXPECT_EQ(recorder->Count("engine", "level_started"), 1);
    EXPECT_EQ(recorder->Count("metrics", "level_started"), 1);
    EXPECT_EQ(recorder->Count("social", "level_started"), 0);
    backend.Step(60);
    EXPECT_EQ(recorder->Count("social", "app_activated"), 1);
    Analytics().SendEvent(eAnalyticsEventType::LevelStart, {"1"});
    EXPECT_EQ(recorder->Count("social", "level_started"), 1);
}

// After the failure even "app_activated" is missing from social, while metrics goes on recording.
TEST_F(AnalyticsControllerTest, ASocialSdkThatFailsToInitialiseIsLoggedAndSkipped)
{
    RecordAnalytics(/*socialInitFails=*/true);
    Build();
    backend.Step(60);
    EXPECT_EQ(LogCount("ERROR: SOCIAL ANALYTICS PROVIDER: Failed to Initialize the social SDK"), 1);
    Analytics().SendEvent(eAnalyticsEventType::LevelStart, {"2"});
    EXPECT_EQ(recorder->Count("metrics", "level_started"), 1);
    EXPECT_TRUE(recorder->Of("social").empty());
}

} // namespace
