#pragma once
// What the ads manager needs of an advertisement provider. A provider answers every interstitial
// show with OnInterstitialDisplayedEvent and ends every rewarded show with at least one
// OnRewardDisplayedEvent (the first one counts); its readiness queries answer at once; it raises
// OnInitializedEvent once after Setup. It lives as a component on the manager's own object.
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

class AdsManager;

class AdsProvider : public Component {
public:
    Event<> OnInitializedEvent;
    // An interstitial has loaded.
    Event<> OnInterstitialAdAvailableEvent;
    // An interstitial has gone on screen, or its show has failed.
    Event<> OnInterstitialDisplayedEvent;
    // A rewarded advertisement has loaded.
    Event<> OnRewardAdAvailableEvent;
    // A rewarded show has ended; true when the reward was earned.
    Event<bool> OnRewardDisplayedEvent;
    // The banner is now visible (true) or not (false).
    Event<bool> OnBannerShownEvent;

    bool BannerIsShown() const { return m_bannerIsShown; }
    virtual bool IsRewardAdsReady() = 0;
    virtual bool IsInterstitialAdsReady() = 0;

    virtual void Setup(AdsManager* manager) = 0;
    virtual void ShowInterstitialAd() = 0;
    virtual void ShowRewardAd() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void MuteSound(bool mute) = 0;

    // The lifecycle hooks (creation, first frame, destruction, application pause) are the
    // component's Awake, Start, OnDestroy and OnApplicationPause.

protected:
    AdsProvider() = default;
    // Copies keep no listeners and no state: the copy's owner sets it up again.
    AdsProvider(const AdsProvider& other) : Component(other) {}
    void SetBannerIsShown(bool shown) { m_bannerIsShown = shown; }

private:
    bool m_bannerIsShown = false;
};
