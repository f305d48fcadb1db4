#pragma once
// The single facade between the game and its advertisements: it creates the provider, gates
// interstitials (saved level, readiness, time since the last advertisement), passes rewarded
// requests and their results through, shows and hides the banner, mutes advertisement sound with
// the game's sound switch and sizes the banner. Every request ends with its completion event, even
// a refused one, so no caller waits for an advertisement that will not come; the event may be
// raised before the request returns, so subscribe first.
#include "game/Singleton.h"
#include "platform/engine/Event.h"

#include <cstdint>

class AdsProvider;
class GameManager;

class AdsManager final : public Singleton<AdsManager> {
public:
    // Set in the scene: no provider is created, and the manager works with whatever provider the
    // scene gave it (SetProvider) or with none.
    bool IsNoAdsBuild = false;

    // An interstitial request has been served: shown, failed to show, or refused.
    Event<> OnInterstitialDisplayedEvent;
    // The provider has loaded a rewarded advertisement.
    Event<> OnRewardAdAvailableEvent;
    // A rewarded request has ended; true when the reward is granted.
    Event<bool> OnRewardDisplayedEvent;
    // A banner request has ended; true when the banner is visible.
    Event<bool> OnBannerShownEvent;

    AdsManager() = default;
    // A copy is set up again when it starts; it keeps only the scene's settings.
    AdsManager(const AdsManager& other) : Singleton<AdsManager>(other), IsNoAdsBuild(other.IsNoAdsBuild) {}

    // The last banner state asked for through this manager.
    bool BannerIsShown() const { return m_bannerIsShown; }
    // When the last advertisement was served (milliseconds since 1970 UTC); the start time at first.
    int64_t AdsLastSeen() const { return m_adsLastSeen; }

    bool IsRewardAdsReady();
    bool IsInterstitialAdsReady();
    // More whole seconds than the settings' span have passed since AdsLastSeen.
    bool InterstitialAdsTimeIsOver();

    void ShowInterstitialAd();
    void ShowRewardAd();
    void ShowBanner();
    void HideBanner();

    // Banner height in pixels: 50 points on a phone, 90 on a tablet.
    float BannerHeight();
    // A screen diagonal of more than 6.5 inches.
    bool IsTablet();

    AdsProvider* Provider() const;
    // For a no-ads build that brings its own provider; set before the manager starts.
    void SetProvider(AdsProvider* provider);

    void Start() override;
    void OnDestroy() override;

private:
    void OnProviderRewardAdAvailable();
    void OnInitializedProvider();
    void OnMuteSound(bool enabled);
    void OnInterstitialDisplayed();
    void OnRewardDisplayed(bool result);
    void OnBannerShown(bool shown);
    int64_t UtcNow() const;

    Ref<AdsProvider> m_provider;
    Ref<GameManager> m_gm; // whose sound switch the mute follows
    bool m_bannerIsShown = false;
    int64_t m_adsLastSeen = 0;
    bool m_muteSubscribed = false;
};
