/*
 * Drives interstitial, rewarded and banner advertisements through the mediation SDK and turns its
 * notifications into the AdsProvider events. Setup starts the SDK; its initialised signal then
 * subscribes the handlers and starts the first loads. Full-screen advertisements keep themselves
 * stocked: a dismissal or failed display loads the next at once, a failed load tries again after a
 * delay. The banner is created once, and a polling routine shows it after it has loaded. The SDK
 * object is shared and can outlive this component, so the handlers must be removed on destruction.
 */
#include "services/MediationAdsProvider.h"

#include "game/GameManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "services/AdsManager.h"
#include "services/AnalyticsController.h"

namespace {

const GameSettings& Settings()
{
    // Static because the function returns a reference: the defaults used when there is no
    // GameManager must outlive the call.
    static const GameSettings none;
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GetGameSettings() : none;
}

} // namespace

// ---- set-up ------------------------------------------------------------------------------

void MediationAdsProvider::Setup(AdsManager* manager)
{
    m_mngr = manager;
    // Cleared before the polling routine starts, so it waits for a load reported after this Setup.
    m_bannerIsLoaded = false;
    SetBannerIsShown(false);
    // Shared ownership keeps the SDK alive until UnsubscribeAll has removed the handlers.
    m_sdk = Service<IMediationSdk>::Shared();
    const std::string& key = Settings().MEDIATION_SDK_KEY;
    if (!key.empty()) {
        // Subscribed before InitializeSdk, so a signal raised during that call is not missed.
        m_sdk->OnSdkInitializedEvent.Add(this, &MediationAdsProvider::OnSDKInitialized);
        m_sdk->SetSdkKey(key);
        m_sdk->InitializeSdk();
    }
    // Without a key, an SDK or a banner id this keeps waiting for the life of the provider.
    StartRoutine(WaitAndLoadBanner());
}

void MediationAdsProvider::OnSDKInitialized(const MediationSdkConfiguration&)
{
    // Acts once: a second signal would otherwise add the handlers again and create another banner.
    m_sdk->OnSdkInitializedEvent.Remove(this, &MediationAdsProvider::OnSDKInitialized);
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeBannerAds();
    // Raised last, with the handlers in place, and also when some ad unit ids are empty.
    OnInitializedEvent.Raise();
}

const std::string& MediationAdsProvider::InterstitialAdUnitId()
{
    // Only a non-empty id is cached; while it is empty, each call asks the settings again.
    if (m_interstitialAdUnitId.empty())
        m_interstitialAdUnitId = Settings().AdUnitIDInterstitial();
    return m_interstitialAdUnitId;
}

const std::string& MediationAdsProvider::RewardAdUnitId()
{
    if (m_rewardAdUnitId.empty())
        m_rewardAdUnitId = Settings().AdUnitIDReward();
    return m_rewardAdUnitId;
}

void MediationAdsProvider::InitializeInterstitialAds()
{
    // Without an id nothing is subscribed or loaded; ShowInterstitialAd then answers requests with
    // its own completion event.
    if (InterstitialAdUnitId().empty()) {
        Log::Error("Interstitial Ad Unit is Empty!");
        return;
    }
    m_sdk->OnInterstitialLoadedEvent.Add(this, &MediationAdsProvider::OnInterstitialLoaded);
    m_sdk->OnInterstitialLoadFailedEvent.Add(this, &MediationAdsProvider::OnInterstitialFailed);
    m_sdk->OnInterstitialDisplayFailedEvent.Add(this, &MediationAdsProvider::InterstitialFailedToDisplay);
    m_sdk->OnInterstitialHiddenEvent.Add(this, &MediationAdsProvider::OnInterstitialDismissed);
    m_sdk->OnInterstitialDisplayedEvent.Add(this, &MediationAdsProvider::OnInterstitialDisplayed);
    m_sdk->OnInterstitialClickedEvent.Add(this, &MediationAdsProvider::OnInterstitialClicked);
    // The first load follows the subscriptions, so even an immediate result reaches the handlers.
    LoadInterstitial();
}

void MediationAdsProvider::InitializeRewardedAds()
{
    if (RewardAdUnitId().empty()) {
        Log::Error("MEDIATION ADS PROVIDER: Reward Ad Unit is Empty!");
        return;
    }
    m_sdk->OnRewardedAdLoadedEvent.Add(this, &MediationAdsProvider::OnRewardedAdLoadedEvent);
    m_sdk->OnRewardedAdLoadFailedEvent.Add(this, &MediationAdsProvider::OnRewardedAdFailedEvent);
    m_sdk->OnRewardedAdDisplayFailedEvent.Add(this, &MediationAdsProvider::OnRewardedAdFailedToDisplayEvent);
    m_sdk->OnRewardedAdDisplayedEvent.Add(this, &MediationAdsProvider::OnRewardedAdDisplayedEvent);
    m_sdk->OnRewardedAdClickedEvent.Add(this, &MediationAdsProvider::OnRewardedAdClickedEvent);
    m_sdk->OnRewardedAdHiddenEvent.Add(this, &MediationAdsProvider::OnRewardedAdDismissedEvent);
    m_sdk->OnRewardedAdReceivedRewardEvent.Add(this, &MediationAdsProvider::OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();
}

void MediationAdsProvider::InitializeBannerAds()
{
    m_sdk->OnBannerAdLoadedEvent.Add(this, &MediationAdsProvider::OnBannerAdLoaded);
    m_sdk->OnBannerAdLoadFailedEvent.Add(this, &MediationAdsProvider::OnBannerAdLoadFailed);
    m_bannerAdUnitId = Settings().AdUnitIDBanner();
    if (m_bannerAdUnitId.empty()) {
        Log::Error("MEDIATION ADS PROVIDER: Banner Ad Unit is Empty!");
        return;
    }
    // No load call follows here: m_bannerIsLoaded changes when the SDK reports a banner result.
    m_sdk->CreateBanner(m_bannerAdUnitId, eBannerPosition::BottomCenter);
}

void MediationAdsProvider::OnDestroy() { UnsubscribeAll(); }

void MediationAdsProvider::UnsubscribeAll()
{
    // Makes a second call, or a call before Setup, do nothing.
    if (!m_sdk)
        return;
    IMediationSdk& sdk = *m_sdk;
    // Removes the full set, including handlers that were not added because an id was empty or the
    // SDK never initialised, so it relies on Remove accepting those.
    sdk.OnSdkInitializedEvent.Remove(this, &MediationAdsProvider::OnSDKInitialized);
    sdk.OnInterstitialLoadedEvent.Remove(this, &MediationAdsProvider::OnInterstitialLoaded);
    sdk.OnInterstitialLoadFailedEvent.Remove(this, &MediationAdsProvider::OnInterstitialFailed);
    sdk.OnInterstitialDisplayFailedEvent.Remove(this, &MediationAdsProvider::InterstitialFailedToDisplay);
    sdk.OnInterstitialHiddenEvent.Remove(this, &MediationAdsProvider::OnInterstitialDismissed);
    sdk.OnInterstitialDisplayedEvent.Remove(this, &MediationAdsProvider::OnInterstitialDisplayed);
    sdk.OnInterstitialClickedEvent.Remove(this, &MediationAdsProvider::OnInterstitialClicked);
    sdk.OnRewardedAdLoadedEvent.Remove(this, &MediationAdsProvider::OnRewardedAdLoadedEvent);
    sdk.OnRewardedAdLoadFailedEvent.Remove(this, &MediationAdsProvider::OnRewardedAdFailedEvent);
    sdk.OnRewardedAdDisplayFailedEvent.Remove(this, &MediationAdsProvider::OnRewardedAdFailedToDisplayEvent);
    sdk.OnRewardedAdDisplayedEvent.Remove(this, &MediationAdsProvider::OnRewardedAdDisplayedEvent);
    sdk.OnRewardedAdClickedEvent.Remove(this, &MediationAdsProvider::OnRewardedAdClickedEvent);
    sdk.OnRewardedAdHiddenEvent.Remove(this, &MediationAdsProvider::OnRewardedAdDismissedEvent);
    sdk.OnRewardedAdReceivedRewardEvent.Remove(this, &MediationAdsProvider::OnRewardedAdReceivedRewardEvent);
    sdk.OnBannerAdLoadedEvent.Remove(this, &MediationAdsProvider::OnBannerAdLoaded);
    sdk.OnBannerAdLoadFailedEvent.Remove(this, &MediationAdsProvider::OnBannerAdLoadFailed);
    // Must come last, since sdk refers to the object this may release. From here on the null
    // checks turn loads and shows into no-ops or refusals.
    m_sdk.reset();
}

// ---- loading -----------------------------------------------------------------------------

void MediationAdsProvider::LoadInterstitial()
{
    if (m_sdk)
        m_sdk->LoadInterstitial(InterstitialAdUnitId());
}

void MediationAdsProvider::LoadRewardedAd()
{
    if (m_sdk)
        m_sdk->LoadRewardedAd(RewardAdUnitId());
}

Routine MediationAdsProvider::LoadInterstitialAfter(float seconds)
{
    co_await WaitSeconds(seconds);
    // The SDK may have been released during the wait; LoadInterstitial checks for that.
    LoadInterstitial();
}

Routine MediationAdsProvider::LoadRewardedAdAfter(float seconds)
{
    co_await WaitSeconds(seconds);
    LoadRewardedAd();
}

Routine MediationAdsProvider::WaitAndLoadBanner()
{
    for (;;) {
        // Tested before the first wait, so a banner that is already loaded appears without delay.
        // The routine ends after one ShowBanner call and does not bring back a banner hidden
        // later.
        if (m_bannerIsLoaded) {
            ShowBanner();
            co_return;
        }
        co_await WaitSeconds(BANNER_CHECK_INTERVAL);
    }
}

// ---- readiness and shows -----------------------------------------------------------------

bool MediationAdsProvider::IsRewardAdsReady()
{
    // The id is tested first because the SDK is queried by it; a missing id or SDK simply means
    // not ready.
    if (RewardAdUnitId().empty() || !m_sdk)
        return false;
    m_isRewardAdsReady = m_sdk->IsRewardedAdReady(RewardAdUnitId());
    Log::Info("ADS MANAGER: Reward Available: " + Str(m_isRewardAdsReady));
    return m_isRewardAdsReady;
}

bool MediationAdsProvider::IsInterstitialAdsReady()
{
    if (InterstitialAdUnitId().empty() || !m_sdk)
        return false;
    const bool ready = m_sdk->IsInterstitialReady(InterstitialAdUnitId());
    Log::Info("ADS MANAGER: Interstitial Available: " + Str(ready));
    return ready;
}

void MediationAdsProvider::ShowInterstitialAd()
{
    if (InterstitialAdUnitId().empty()) {
        Log::Warning("ADS Manager: Interstitial AD UNIT is empty!");
        // A refusal raises the same event as a display, before this method returns, so the
        // requester can carry on.
        OnInterstitialDisplayedEvent.Raise();
        return;
    }
    if (m_sdk && m_sdk->IsInterstitialReady(InterstitialAdUnitId())) {
        Log::Info("ADS MANAGER: Time: " + UtcDateTimeText(Service<IDevice>::Get().UtcNowMilliseconds()));
        // Nothing is raised here: OnInterstitialDisplayed or InterstitialFailedToDisplay answers
        // the request later.
        m_sdk->ShowInterstitial(InterstitialAdUnitId());
        return;
    }
    Log::Warning("ADS Manager: Interstitial is not ready!");
    OnInterstitialDisplayedEvent.Raise();
}

void MediationAdsProvider::ShowRewardAd()
{
    if (RewardAdUnitId().empty()) {
        Log::Warning("ADS Manager: Reward AD UNIT is empty!");
    } else if (m_sdk && m_sdk->IsRewardedAdReady(RewardAdUnitId())) {
        m_sdk->ShowRewardedAd(RewardAdUnitId());
        return;
    } else {
        Log::Warning("ADS Manager: Reward is not ready!");
    }
    // Both refusals end here with false. A started show has already returned and gets its result
    // from the rewarded notifications.
    OnRewardDisplayedEvent.Raise(false);
}

void MediationAdsProvider::ShowBanner()
{
    bool result = false;
    // The editor shares this branch, so the warning there does not prove that the id is empty.
    if (m_bannerAdUnitId.empty() || Service<IDevice>::Get().IsEditor()) {
        Log::Warning("ADS Manager: Banner AD UNIT is empty!");
        SetBannerIsShown(false);
    } else if (m_bannerIsLoaded) {
        SetBannerIsShown(true);
        if (m_sdk)
            m_sdk->ShowBanner(m_bannerAdUnitId);
        result = true;
    } else {
        Log::Error("ADS MANAGER: Banner isn't loaded!");
        SetBannerIsShown(false);
    }
    // Raised after the state is set, so a listener that asks BannerIsShown sees this call's
    // outcome.
    OnBannerShownEvent.Raise(result);
}

void MediationAdsProvider::HideBanner()
{
    if (m_sdk)
        m_sdk->HideBanner(m_bannerAdUnitId);
    OnBannerShownEvent.Raise(false);
}

void MediationAdsProvider::MuteSound(bool mute)
{
    if (m_sdk)
        m_sdk->SetMuted(mute);
}

// ---- interstitial notifications ----------------------------------------------------------

void MediationAdsProvider::OnInterstitialLoaded(const std::string&)
{
    Log::Info("ADS MANAGER: Interstitial is loaded.");
    OnInterstitialAdAvailableEvent.Raise();
}

void MediationAdsProvider::OnInterstitialFailed(const std::string&, int)
{
    Log::Info("ADS MANAGER: Interstitial is failed to load.");
    // The delay keeps repeated failures, for example while offline, from becoming a tight loop of
    // requests.
    StartRoutine(LoadInterstitialAfter(RELOAD_DELAY));
}

void MediationAdsProvider::InterstitialFailedToDisplay(const std::string&, int)
{
    Log::Info("ADS MANAGER: Interstitial is failed to display.");
    LoadInterstitial();
    // A failed display still completes the request; without this the requester would keep waiting.
    OnInterstitialDisplayedEvent.Raise();
}

void MediationAdsProvider::OnInterstitialDisplayed(const std::string&)
{
    Log::Info("ADS MANAGER: Interstitial is displayed.");
    // Completion means the advertisement is on screen, not that it has closed.
    OnInterstitialDisplayedEvent.Raise();
}

void MediationAdsProvider::OnInterstitialDismissed(const std::string&)
{
    Log::Info("ADS MANAGER: Interstitial is hidden.");
    // Only the next load is started: the request was already answered when the advertisement
    // appeared.
    LoadInterstitial();
}

void MediationAdsProvider::OnInterstitialClicked(const std::string&)
{
    Log::Info("ADS MANAGER: Interstitial is clicked.");
}

// ---- rewarded notifications --------------------------------------------------------------

void MediationAdsProvider::OnRewardedAdLoadedEvent(const std::string&) { OnRewardAdAvailableEvent.Raise(); }

void MediationAdsProvider::OnRewardedAdFailedEvent(const std::string&, int)
{
    // Uses the same delay as interstitials; the routine checks the SDK again after waiting.
    StartRoutine(LoadRewardedAdAfter(RELOAD_DELAY));
}

void MediationAdsProvider::OnRewardedAdFailedToDisplayEvent(const std::string&, int)
{
    LoadRewardedAd();
    // The show ended without a reward, so the request is answered with false.
    OnRewardDisplayedEvent.Raise(false);
}

void MediationAdsProvider::OnRewardedAdDisplayedEvent(const std::string&) {}
void MediationAdsProvider::OnRewardedAdClickedEvent(const std::string&) {}

void MediationAdsProvider::OnRewardedAdDismissedEvent(const std::string&)
{
    LoadRewardedAd();
    // Raised on every dismissal, even after a reward. If the reward notification came first,
    // listeners get true and then false, and must count the first; closing early gives just false.
    OnRewardDisplayedEvent.Raise(false);
}

void MediationAdsProvider::OnRewardedAdReceivedRewardEvent(const std::string&, const std::string&, int)
{
    // The reward's label and amount are ignored, since listeners need only the fact that it was
    // earned. The next load is left to the dismissal.
    OnRewardDisplayedEvent.Raise(true);
}

// ---- banner notifications ----------------------------------------------------------------

void MediationAdsProvider::OnBannerAdLoaded(const std::string&)
{
    Log::Warning("ADS Manager: Banner is loaded!");
    // Lets WaitAndLoadBanner show the banner at its next check, up to BANNER_CHECK_INTERVAL
    // seconds later.
    m_bannerIsLoaded = true;
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendEvent(eAnalyticsEventType::BannerShown, {});
}

void MediationAdsProvider::OnBannerAdLoadFailed(const std::string&, int)
{
    Log::Warning("ADS Manager: Banner load is failed!");
    // ShowBanner refuses from now until another load is reported. The shown state is left alone
    // and no event is raised.
    m_bannerIsLoaded = false;
}
