#pragma once
// Store links, advertising and attribution keys and the interstitial pacing, read from the
// "gamesettings" data asset. The build is the Android one: the accessors return the Android fields.
#include <string>

struct GameSettings {
    std::string urlStoreGameIOS;
    std::string urlStoreGameAndroid;
    std::string urlStoreDeveloperIOS;
    std::string urlStoreDeveloperAndroid;
    std::string MEDIATION_SDK_KEY;
    std::string MEDIATION_ANDROID_INTERSTITIAL_AD_UNIT_ID;
    std::string MEDIATION_ANDROID_REWARD_AD_UNIT_ID;
    std::string MEDIATION_ANDROID_BANNER_AD_UNIT_ID;
    std::string MEDIATION_IOS_INTERSTITIAL_AD_UNIT_ID;
    std::string MEDIATION_IOS_REWARD_AD_UNIT_ID;
    std::string MEDIATION_IOS_BANNER_AD_UNIT_ID;
    std::string ATTRIBUTION_SDK_KEY;
    std::string ATTRIBUTION_APP_ID_IOS;
    int MEDIATION_INTERSTITIAL_TIME_SPAN = 30; // seconds

    int InterstitialTimeSpan() const { return MEDIATION_INTERSTITIAL_TIME_SPAN; }
    const std::string& URL_PAGE_APP() const { return urlStoreGameAndroid; }
    const std::string& URL_PAGE_DEVELOPER() const { return urlStoreDeveloperAndroid; }
    const std::string& AdUnitIDInterstitial() const { return MEDIATION_ANDROID_INTERSTITIAL_AD_UNIT_ID; }
    const std::string& AdUnitIDBanner() const { return MEDIATION_ANDROID_BANNER_AD_UNIT_ID; }
    const std::string& AdUnitIDReward() const { return MEDIATION_ANDROID_REWARD_AD_UNIT_ID; }

    // Reads the asset. Whatever cannot be read is logged and keeps its initial value, so the game
    // always starts; a missing key is not an error.
    static GameSettings Load();
    // The same from text already in hand; `source` names the file in error lines.
    static GameSettings Parse(const std::string& text, const std::string& source);
};
