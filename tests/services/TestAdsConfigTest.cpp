/*
 * Checks how the test ads' settings are read from a comma-separated list of name=value entries.
 * Apply changes an existing configuration in place and reports a refusal through its error text,
 * while FromSettings takes the list from a JSON field, starts from the defaults and reports a
 * refusal to the log. Both take a list whole or not at all.
 */
#include "platform/sdk/TestAdsConfig.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(TestAdsConfigTest, EntriesApplyOnTopOfWhatIsThere)
{
    TestAdsConfig c;
    std::string error;
    ASSERT_TRUE(c.Apply("fill=0.5,delay=3,fail=reward:2,showfail=interstitial:1,seed=7", error)) << error;
    EXPECT_FLOAT_EQ(c.fillRate, 0.5f);
    EXPECT_FLOAT_EQ(c.loadDelay, 3.0f);
    // "reward:2" sets the count for its own format; the interstitial's stays 0.
    EXPECT_EQ(c.loadFailures[static_cast<int>(eTestAdFormat::Rewarded)], 2);
    EXPECT_EQ(c.loadFailures[static_cast<int>(eTestAdFormat::Interstitial)], 0);
    EXPECT_EQ(c.displayFailures[static_cast<int>(eTestAdFormat::Interstitial)], 1);
    EXPECT_EQ(c.seed, 7u);
    ASSERT_TRUE(c.Apply("delay=0,fail=banner:1", error));
    EXPECT_FLOAT_EQ(c.fillRate, 0.5f); // kept
    EXPECT_FLOAT_EQ(c.loadDelay, 0.0f);
    EXPECT_EQ(c.loadFailures[static_cast<int>(eTestAdFormat::Banner)], 1);
    // An empty list is valid.
    ASSERT_TRUE(c.Apply("", error));
    ASSERT_TRUE(c.Apply("off", error));
    EXPECT_TRUE(c.off);
}

TEST(TestAdsConfigTest, ABadEntryIsRefusedWithItsReasonAndChangesNothing)
{
    // NaN needs a check of its own, since comparing it with a limit is false either way. A banner
    // is refused for showfail although fail accepts it, as the test above shows.
    const char* bad[] = {"fill=2",      "fill=-0.1",      "fill=half",         "delay=-1", "delay=nan", "fail=video:1",
                         "fail=reward", "fail=reward:-1", "showfail=banner:1", "seed=x",   "volume=3",  "fill"};
    for (const char* entries : bad) {
        TestAdsConfig c;
        std::string error;
        // The valid delay=9 comes first, so a parser that stored entries as it read them would
        // leave 9 behind instead of the default 1.5.
        EXPECT_FALSE(c.Apply(std::string("delay=9,") + entries, error)) << entries;
        EXPECT_FALSE(error.empty()) << entries;
        EXPECT_FLOAT_EQ(c.loadDelay, 1.5f) << entries; // the good entry before it did not apply either
    }
}

TEST(TestAdsConfigTest, TheSettingsFieldOfTheWrongKindIsOneErrorNamingFileAndField)
{
    std::vector<std::string> errors;
    const int sink = Log::AddSink([&](eLogLevel level, std::string_view line) {
        if (level == eLogLevel::Error)
            errors.emplace_back(line);
    });
    const TestAdsConfig fromText = TestAdsConfig::FromSettings(R"({"TEST_MEDIATION_SDK": "fill=0.25"})", "gs.json");
    EXPECT_FLOAT_EQ(fromText.fillRate, 0.25f);
    EXPECT_TRUE(errors.empty());

    // A number where text belongs, then text with a bad entry. Both end in the defaults, so
    // delay=0 in the second is dropped along with fill=9.
    for (const char* json : {R"({"TEST_MEDIATION_SDK": 3})", R"({"TEST_MEDIATION_SDK": "fill=9,delay=0"})"}) {
        errors.clear();
        const TestAdsConfig c = TestAdsConfig::FromSettings(json, "gs.json");
        EXPECT_FLOAT_EQ(c.fillRate, 1.0f);
        EXPECT_FLOAT_EQ(c.loadDelay, 1.5f);
        ASSERT_EQ(errors.size(), 1u) << json;
        EXPECT_NE(errors[0].find("gs.json"), std::string::npos);
        EXPECT_NE(errors[0].find("TEST_MEDIATION_SDK"), std::string::npos);
    }
    errors.clear();
    TestAdsConfig::FromSettings("{}", "gs.json");
    TestAdsConfig::FromSettings("not json", "gs.json"); // the game's own reader reports that one
    EXPECT_TRUE(errors.empty());
    Log::RemoveSink(sink);
}

} // namespace
