/*
 * Feeds JSON to GameSettings::Load and checks the fields, the accessors and the captured error
 * lines. LoadFrom registers the text in memory, while the fixture's asset root points at a folder
 * meant to hold nothing, so a test that registers no text sees a missing asset. The last test
 * points the root at the shipped assets instead. A failed load still returns an object, so failure
 * shows as one logged error plus initial values.
 */
#include "game/GameSettings.h"
#include "ServiceFixture.h"

#include <fstream>
#include <sstream>

namespace {

class GameSettingsTest : public ServiceTest {
protected:
    // Registering again under the same name replaces the earlier text, which lets the loops below
    // load one case after another within a single test.
    GameSettings LoadFrom(const std::string& text)
    {
        Resources::RegisterText("gamesettings", text);
        return GameSettings::Load();
    }
    // What a failed load must leave behind: a time span of 30 and empty strings. It samples four
    // values, not the whole object.
    static void ExpectInitial(const GameSettings& s)
    {
        EXPECT_EQ(s.InterstitialTimeSpan(), 30);
        EXPECT_EQ(s.URL_PAGE_APP(), "");
        EXPECT_EQ(s.MEDIATION_SDK_KEY, "");
        EXPECT_EQ(s.AdUnitIDInterstitial(), "");
    }
};

TEST_F(GameSettingsTest, ReadsEveryFieldAndAccessorsReturnTheAndroidOnes)
{
    // Every value is different, and 45 differs from the default of 30, so a field filled from the
    // wrong key or an accessor that returns the iOS twin fails its own line.
    const GameSettings s = LoadFrom(R"({
        "urlStoreGameIOS": "https://a.test/game-ios", "urlStoreGameAndroid": "https://a.test/game-android",
        "urlStoreDeveloperIOS": "https://a.test/dev-ios", "urlStoreDeveloperAndroid": "https://a.test/dev-android",
        "MEDIATION_SDK_KEY": "sdk",
        "MEDIATION_ANDROID_INTERSTITIAL_AD_UNIT_ID": "a-int", "MEDIATION_ANDROID_REWARD_AD_UNIT_ID": "a-rew",
        "MEDIATION_ANDROID_BANNER_AD_UNIT_ID": "a-ban", "MEDIATION_IOS_INTERSTITIAL_AD_UNIT_ID": "i-int",
        "MEDIATION_IOS_REWARD_AD_UNIT_ID": "i-rew", "MEDIATION_IOS_BANNER_AD_UNIT_ID": "i-ban",
        "ATTRIBUTION_SDK_KEY": "attr", "ATTRIBUTION_APP_ID_IOS": "attr-ios",
        "MEDIATION_INTERSTITIAL_TIME_SPAN": 45
    })");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(s.InterstitialTimeSpan(), 45);
    EXPECT_EQ(s.URL_PAGE_APP(), "https://a.test/game-android");
    EXPECT_EQ(s.URL_PAGE_DEVELOPER(), "https://a.test/dev-android");
    EXPECT_EQ(s.AdUnitIDInterstitial(), "a-int");
    EXPECT_EQ(s.AdUnitIDReward(), "a-rew");
    EXPECT_EQ(s.AdUnitIDBanner(), "a-ban");
    EXPECT_EQ(s.urlStoreGameIOS, "https://a.test/game-ios");
    EXPECT_EQ(s.urlStoreDeveloperIOS, "https://a.test/dev-ios");
    EXPECT_EQ(s.MEDIATION_SDK_KEY, "sdk");
    EXPECT_EQ(s.MEDIATION_IOS_INTERSTITIAL_AD_UNIT_ID, "i-int");
    EXPECT_EQ(s.MEDIATION_IOS_REWARD_AD_UNIT_ID, "i-rew");
    EXPECT_EQ(s.MEDIATION_IOS_BANNER_AD_UNIT_ID, "i-ban");
    EXPECT_EQ(s.ATTRIBUTION_SDK_KEY, "attr");
    EXPECT_EQ(s.ATTRIBUTION_APP_ID_IOS, "attr-ios");
}

TEST_F(GameSettingsTest, UnsetTimeSpanIsThirtyAndEmptySdkKeyIsValid)
{
    // The time span key is absent and the SDK key is present but empty; neither counts as an
    // error.
    const GameSettings s = LoadFrom(R"({"MEDIATION_SDK_KEY": "", "urlStoreGameAndroid": "https://a.test/g"})");
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(s.InterstitialTimeSpan(), 30);
    EXPECT_EQ(s.MEDIATION_SDK_KEY, "");
    EXPECT_EQ(s.URL_PAGE_APP(), "https://a.test/g");
}

TEST_F(GameSettingsTest, MissingAssetIsOneErrorAndInitialValues)
{
    const GameSettings s = GameSettings::Load();
    // This has to stop the test on failure, because the next lines index errors[0], which is
    // undefined on an empty vector.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gamesettings.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("missing"), std::string::npos) << errors[0];
    ExpectInitial(s);
}

TEST_F(GameSettingsTest, MalformedAssetIsOneErrorAndInitialValues)
{
    // The first two texts are not complete JSON. The other three parse, but their top level is not
    // an object, and they must be refused in the same way.
    for (const char* text : {"{ \"urlStoreGameAndroid\": ", "", "[1, 2]", "\"just text\"", "30"}) {
        errors.clear();
        const GameSettings s = LoadFrom(text);
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_NE(errors[0].find("gamesettings.json"), std::string::npos) << errors[0];
        ExpectInitial(s);
    }
}

TEST_F(GameSettingsTest, WrongTypedFieldIsNamedAndKeepsItsInitialValue)
{
    struct Case {
        const char* json;
        const char* field;
    };
    // Each case has one bad field beside a good link. A null is reported, not treated as absent.
    // For the time span, "45" is a string, 12.5 has a fraction, and 3000000000 is above
    // 2147483647, the largest 32-bit signed integer.
    const Case cases[] = {
        {R"({"MEDIATION_SDK_KEY": 5, "urlStoreGameAndroid": "https://a.test/g"})", "MEDIATION_SDK_KEY"},
        {R"({"MEDIATION_SDK_KEY": null, "urlStoreGameAndroid": "https://a.test/g"})", "MEDIATION_SDK_KEY"},
        {R"({"MEDIATION_INTERSTITIAL_TIME_SPAN": "45", "urlStoreGameAndroid": "https://a.test/g"})",
         "MEDIATION_INTERSTITIAL_TIME_SPAN"},
        {R"({"MEDIATION_INTERSTITIAL_TIME_SPAN": 12.5, "urlStoreGameAndroid": "https://a.test/g"})",
         "MEDIATION_INTERSTITIAL_TIME_SPAN"},
        {R"({"MEDIATION_INTERSTITIAL_TIME_SPAN": 3000000000, "urlStoreGameAndroid": "https://a.test/g"})",
         "MEDIATION_INTERSTITIAL_TIME_SPAN"},
    };
    for (const Case& c : cases) {
        errors.clear();
        const GameSettings s = LoadFrom(c.json);
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_NE(errors[0].find("gamesettings.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
        EXPECT_EQ(s.MEDIATION_SDK_KEY, "");
        // Staying at 30 shows that 12.5 was not cut to 12 and that the oversized number did not
        // wrap.
        EXPECT_EQ(s.InterstitialTimeSpan(), 30);
        // The rest of the asset is still read.
        EXPECT_EQ(s.URL_PAGE_APP(), "https://a.test/g");
    }
}

TEST_F(GameSettingsTest, ShippedAssetLoadsCleanlyWithWebLinks)
{
    Resources::SetAssetRoot(RepoAssets());
    const GameSettings s = GameSettings::Load();
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(s.InterstitialTimeSpan(), 30);
    // Links are checked by form and keys for being non-empty, so editing those in the asset needs
    // no change here, while a new time span does.
    EXPECT_TRUE(BasicDevice::IsWebUrl(s.URL_PAGE_APP())) << s.URL_PAGE_APP();
    EXPECT_TRUE(BasicDevice::IsWebUrl(s.URL_PAGE_DEVELOPER())) << s.URL_PAGE_DEVELOPER();
    EXPECT_FALSE(s.MEDIATION_SDK_KEY.empty());
    EXPECT_FALSE(s.AdUnitIDInterstitial().empty());
    EXPECT_FALSE(s.AdUnitIDReward().empty());
    EXPECT_FALSE(s.AdUnitIDBanner().empty());
    EXPECT_FALSE(s.ATTRIBUTION_SDK_KEY.empty());
}

} // namespace
