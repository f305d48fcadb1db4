#pragma once
// The advertisement provider behind the ads manager: drives the ad-mediation SDK for
// interstitials, rewarded advertisements and the banner. It keeps one advertisement of each
// full-screen format loaded (reloading after every show, retrying a failed load every 3 s), shows
// them on request, turns the SDK's notifications into the provider events, and shows the banner
// at the bottom centre by itself within a second of the SDK reporting it loaded.
#include "platform/engine/MediationSdk.h"
#include "services/AdsProvider.h"

#include <memory>
#include <string>

class MediationAdsProvider final : public UniqueBehaviour<MediationAdsProvider, AdsProvider> {
public:
    static constexpr float RELOAD_DELAY = 3.0f;
    static constexpr float BANNER_CHECK_INTERVAL = 1.0f;

    bool IsRewardAdsReady() override;
    bool IsInterstitialAdsReady() override;
    void Setup(AdsManager* manager) override;
    void ShowInterstitialAd() override;
    void ShowRewardAd() override;
    void ShowBanner() override;
    void HideBanner() override;
    void MuteSound(bool mute) override;

    void OnDestroy() override;

private:
    void OnSDKInitialized(const MediationSdkConfiguration& configuration);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    Routine LoadInterstitialAfter(float seconds);
    Routine LoadRewardedAdAfter(float seconds);
    Routine WaitAndLoadBanner();
    // Read from the settings on first use, and again while they are empty.
    const std::string& InterstitialAdUnitId();
    const std::string& RewardAdUnitId();

    void OnInterstitialLoaded(const std::string& adUnitId);
    void OnInterstitialFailed(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplay(const std::string& adUnitId, int errorCode);
    void OnInterstitialDisplayed(const std::string& adUnitId);
    void OnInterstitialDismissed(const std::string& adUnitId);
    void OnInterstitialClicked(const std::string& adUnitId);

    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const std::string& label, int amount);

    void OnBannerAdLoaded(const std::string& adUnitId);
    void OnBannerAdLoadFailed(const std::string& adUnitId, int errorCode);

    void UnsubscribeAll();

    // The SDK this provider subscribed to, kept so it unsubscribes from the same one.
    std::shared_ptr<IMediationSdk> m_sdk;
    bool m_isRewardAdsReady = false;
    std::string m_interstitialAdUnitId;
    std::string m_rewardAdUnitId;
    std::string m_bannerAdUnitId;
    bool m_bannerIsLoaded = false;
    Ref<AdsManager> m_mngr;
};
