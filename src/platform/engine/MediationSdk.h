#pragma once
// The ad-mediation SDK: interstitial, rewarded and banner advertisements for ad unit ids. Reached
// through Service<IMediationSdk>. Notifications reach the game on the frame thread, each with the
// ad unit id first; failures also carry the SDK's error code. Until an SDK is installed nothing
// ever initialises or loads, so every show is refused.
#include "platform/engine/Event.h"
#include "platform/engine/Service.h"

#include <string>

enum class eBannerPosition { BottomCenter, TopCenter };

// What the SDK reports about itself once initialised.
struct MediationSdkConfiguration {
    std::string countryCode;
    bool isTestMode = false;
};

class IMediationSdk {
public:
    virtual ~IMediationSdk() = default;

    // Must precede InitializeSdk.
    virtual void SetSdkKey(const std::string& key) = 0;
    // Reports OnSdkInitializedEvent once, later.
    virtual void InitializeSdk() = 0;

    // Each load ends later with a loaded or a load-failed notification for that id.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    // Full screen: displayed (or failed to display), then hidden when the player closes it.
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    // As an interstitial, plus reward received when the player has watched it through.
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    // The SDK loads the banner by itself and reports loaded or load failed, possibly more than once.
    virtual void CreateBanner(const std::string& adUnitId, eBannerPosition position) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    virtual void SetMuted(bool muted) = 0;

    Event<const MediationSdkConfiguration&> OnSdkInitializedEvent;

    Event<const std::string&> OnInterstitialLoadedEvent;
    Event<const std::string&, int> OnInterstitialLoadFailedEvent;
    Event<const std::string&, int> OnInterstitialDisplayFailedEvent;
    Event<const std::string&> OnInterstitialDisplayedEvent;
    Event<const std::string&> OnInterstitialHiddenEvent;
    Event<const std::string&> OnInterstitialClickedEvent;

    Event<const std::string&> OnRewardedAdLoadedEvent;
    Event<const std::string&, int> OnRewardedAdLoadFailedEvent;
    Event<const std::string&, int> OnRewardedAdDisplayFailedEvent;
    Event<const std::string&> OnRewardedAdDisplayedEvent;
    Event<const std::string&> OnRewardedAdClickedEvent;
    Event<const std::string&> OnRewardedAdHiddenEvent;
    // Ad unit id, reward label, reward amount.
    Event<const std::string&, const std::string&, int> OnRewardedAdReceivedRewardEvent;

    Event<const std::string&> OnBannerAdLoadedEvent;
    Event<const std::string&, int> OnBannerAdLoadFailedEvent;
};

// No SDK: nothing initialises, nothing loads, nothing shows.
class NoMediationSdk final : public IMediationSdk {
public:
    void SetSdkKey(const std::string&) override {}
    void InitializeSdk() override {}
    void LoadInterstitial(const std::string&) override {}
    bool IsInterstitialReady(const std::string&) const override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void LoadRewardedAd(const std::string&) override {}
    bool IsRewardedAdReady(const std::string&) const override { return false; }
    void ShowRewardedAd(const std::string&) override {}
    void CreateBanner(const std::string&, eBannerPosition) override {}
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void SetMuted(bool) override {}
};

template <>
struct ServiceDefault<IMediationSdk> {
    using Type = NoMediationSdk;
};
