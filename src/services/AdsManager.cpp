/*
 * Stands between the game and an advertisement provider: it checks each request, passes it on and
 * raises the provider's answer again as its own event. For a show or a banner it subscribes to the
 * provider just before asking and unsubscribes when the answer comes. Sound muting is connected
 * only once the provider reports that it is initialized. Interstitials and rewarded ads share
 * m_adsLastSeen, which spaces out the interstitials.
 */
#include "services/AdsManager.h"

#include "game/GameManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "services/AdsProvider.h"
#include "services/MediationAdsProvider.h"

#include <cmath>

namespace {
constexpr float TABLET_MIN_INCHES = 6.5f;
constexpr float BANNER_HEIGHT_PHONE = 50.0f;
constexpr float BANNER_HEIGHT_TABLET = 90.0f;
constexpr float BASE_DPI = 160.0f;
constexpr int MIN_INTERSTITIAL_LEVEL = 5;
} // namespace

AdsProvider* AdsManager::Provider() const { return m_provider.Get(); }
void AdsManager::SetProvider(AdsProvider* provider) { m_provider = provider; }

int64_t AdsManager::UtcNow() const { return Service<IDevice>::Get().UtcNowMilliseconds(); }

void AdsManager::Start()
{
    // A build without ads adds no provider, so the methods below must cope with a null one.
    if (!IsNoAdsBuild)
        m_provider = gameObject()->AddComponent<MediationAdsProvider>();
    if (AdsProvider* provider = m_provider.Get()) {
        // Subscribed before Setup, so an event raised during Setup is not missed.
        provider->OnRewardAdAvailableEvent.Add(this, &AdsManager::OnProviderRewardAdAvailable);
        provider->OnInitializedEvent.Add(this, &AdsManager::OnInitializedProvider);
        provider->Setup(this);
    }
    // The interval is counted from the start too, so the first interstitial also has to wait for
    // it.
    m_adsLastSeen = UtcNow();
}

void AdsManager::OnDestroy()
{
    // The flag is set only after OnMuteSound was added, so nothing is removed that was never
    // subscribed.
    if (m_muteSubscribed)
        if (GameManager* gm = m_gm.Get())
            gm->GetUserProgress().OnSoundSwitchEvent.Remove(this, &AdsManager::OnMuteSound);
    m_muteSubscribed = false;
    if (AdsProvider* provider = m_provider.Get()) {
        provider->OnRewardAdAvailableEvent.Remove(this, &AdsManager::OnProviderRewardAdAvailable);
        provider->OnInitializedEvent.Remove(this, &AdsManager::OnInitializedProvider);
    }
    Singleton<AdsManager>::OnDestroy();
}

void AdsManager::OnProviderRewardAdAvailable() { OnRewardAdAvailableEvent.Raise(); }

void AdsManager::OnInitializedProvider()
{
    AdsProvider* provider = m_provider.Get();
    if (!provider)
        return;
    // Taken off at the first report, so that a second one cannot subscribe OnMuteSound twice.
    provider->OnInitializedEvent.Remove(this, &AdsManager::OnInitializedProvider);
    m_gm = GameManager::Instance();
    GameManager* gm = m_gm.Get();
    if (!gm)
        return;
    gm->GetUserProgress().OnSoundSwitchEvent.Add(this, &AdsManager::OnMuteSound);
    m_muteSubscribed = true;
    // The switch event tells only of later changes, so the present setting is applied here. The
    // sense is inverted: sound enabled means not muted.
    provider->MuteSound(!gm->GetUserProgress().IsSoundEnabled());
}

void AdsManager::OnMuteSound(bool enabled)
{
    if (AdsProvider* provider = m_provider.Get())
        provider->MuteSound(!enabled);
}

bool AdsManager::IsRewardAdsReady()
{
    AdsProvider* provider = m_provider.Get();
    if (!provider) {
        Log::Error("ADS MANAGER: IsRewardAdsReady: Provider is null!");
        return false;
    }
    if (IsNoAdsBuild)
        return false;
    return provider->IsRewardAdsReady();
}

bool AdsManager::IsInterstitialAdsReady()
{
    AdsProvider* provider = m_provider.Get();
    if (!provider || IsNoAdsBuild)
        return false;
    return provider->IsInterstitialAdsReady();
}

bool AdsManager::InterstitialAdsTimeIsOver()
{
    GameManager* gm = GameManager::Instance();
    // Without a game manager the span of default-made settings applies.
    const int span = gm ? gm->GetGameSettings().InterstitialTimeSpan() : GameSettings{}.InterstitialTimeSpan();
    // Whole seconds, truncated toward zero.
    const int64_t elapsed = (UtcNow() - m_adsLastSeen) / 1000;
    // Strictly greater: with a span of 30, an elapsed 30.9 seconds counts as 30 and is not over,
    // while 31 is. A clock set back gives a negative time, which is not over either.
    const bool over = elapsed > span;
    Log::Info("ADS MANAGER: Ads Time Is Over: last seen: " + UtcDateTimeText(m_adsLastSeen) + ", left seconds: " +
              std::to_string(elapsed) + ", span: " + std::to_string(span) + ", over: " + Str(over));
    return over;
}

// Tests the conditions in order and logs the first that fails. The null test has to come first, as
// the next one calls the provider. Level 4 is refused and level 5 passes.
void AdsManager::ShowInterstitialAd()
{
    AdsProvider* provider = m_provider.Get();
    const char* refusal = nullptr;
    if (!provider) {
        refusal = "ADS Manager: provider is null!";
    } else if (!provider->IsInterstitialAdsReady()) {
        refusal = "ADS Manager: Interstitial is not ready!";
    } else if (GameManager* gm = GameManager::Instance();
               !gm || gm->GetUserProgress().Level() < MIN_INTERSTITIAL_LEVEL) {
        refusal = "ADS Manager: User level is less than 5!";
    } else if (Service<IDevice>::Get().IsEditor()) {
        refusal = "ADS Manager: Interstitial AD UNIT is empty!";
    } else if (!InterstitialAdsTimeIsOver()) {
        refusal = "ADS Manager: Interstitial ADs time isn't over!";
    }
    if (refusal) {
        Log::Warning(refusal);
        // A refusal raises the same event as a real show, so a caller waiting for it can go on.
        // The time of the last ad stays as it was.
        OnInterstitialDisplayedEvent.Raise();
        return;
    }
    // The game manager reports the interstitial's start with its placement just before asking.
    provider->OnInterstitialDisplayedEvent.Add(this, &AdsManager::OnInterstitialDisplayed);
    provider->ShowInterstitialAd();
}

void AdsManager::OnInterstitialDisplayed()
{
    // Unsubscribed before the event is raised: a listener that asks for another show from inside
    // it would otherwise lose its new subscription.
    if (AdsProvider* provider = m_provider.Get())
        provider->OnInterstitialDisplayedEvent.Remove(this, &AdsManager::OnInterstitialDisplayed);
    OnInterstitialDisplayedEvent.Raise();
    m_adsLastSeen = UtcNow();
}

void AdsManager::ShowRewardAd()
{
    AdsProvider* provider = m_provider.Get();
    if (!provider || Service<IDevice>::Get().IsEditor()) {
        // Nothing to watch: the reward is granted without an advertisement.
        OnRewardDisplayedEvent.Raise(true);
        return;
    }
    if (provider->IsRewardAdsReady()) {
        provider->OnRewardDisplayedEvent.Add(this, &AdsManager::OnRewardDisplayed);
        provider->ShowRewardAd();
        return;
    }
    Log::Warning("ADS Manager: Reward is not ready!");
    // An unready ad is answered with false, so the caller hears back at once and grants nothing on
    // a true result.
    OnRewardDisplayedEvent.Raise(false);
}

void AdsManager::OnRewardDisplayed(bool result)
{
    // Only the first result of a show counts.
    if (AdsProvider* provider = m_provider.Get())
        provider->OnRewardDisplayedEvent.Remove(this, &AdsManager::OnRewardDisplayed);
    OnRewardDisplayedEvent.Raise(result);
    // A rewarded ad restarts the interval as well, which puts off the next interstitial. This
    // happens whether the result was true or false.
    m_adsLastSeen = UtcNow();
}

void AdsManager::ShowBanner()
{
    AdsProvider* provider = m_provider.Get();
    if (!provider || Service<IDevice>::Get().IsEditor()) {
        Log::Warning(provider ? "ADS Manager: Banner AD UNIT is empty!" : "ADS Manager: Provider is null!");
        m_bannerIsShown = false;
        OnBannerShownEvent.Raise(false);
        return;
    }
    // Records that the banner was asked for; the provider's answer reaches listeners through
    // OnBannerShownEvent and does not alter the flag.
    m_bannerIsShown = true;
    provider->OnBannerShownEvent.Add(this, &AdsManager::OnBannerShown);
    provider->ShowBanner();
    Log::Warning("ADS Manager: Banner load is shown!");
}

void AdsManager::HideBanner()
{
    m_bannerIsShown = false;
    AdsProvider* provider = m_provider.Get();
    if (!provider)
        return;
    // Hiding is answered through the same event as showing, so the same one-time handler passes it
    // on.
    provider->OnBannerShownEvent.Add(this, &AdsManager::OnBannerShown);
    provider->HideBanner();
    Log::Warning("ADS Manager: Banner load is hided!");
}

void AdsManager::OnBannerShown(bool shown)
{
    if (AdsProvider* provider = m_provider.Get())
        provider->OnBannerShownEvent.Remove(this, &AdsManager::OnBannerShown);
    OnBannerShownEvent.Raise(shown);
}

bool AdsManager::IsTablet()
{
    // A screen that cannot tell its density is taken at the base density, as the banner height does.
    const float dpi = Screen::dpi() > 0.0f ? Screen::dpi() : BASE_DPI;
    const float w = static_cast<float>(Screen::width()) / dpi;
    const float h = static_cast<float>(Screen::height()) / dpi;
    const float inches = std::sqrt(w * w + h * h);
    Log::Info("Getting device inches: " + Str(inches));
    return inches > TABLET_MIN_INCHES;
}

float AdsManager::BannerHeight()
{
    const float base = IsTablet() ? BANNER_HEIGHT_TABLET : BANNER_HEIGHT_PHONE;
    const float dpi = Screen::dpi() > 0.0f ? Screen::dpi() : BASE_DPI;
    // Scales the base height from 160 dpi to the screen's pixels: a phone at 400 dpi gets 50 * 400
    // / 160 = 125.
    const float height = base * dpi / BASE_DPI;
    Log::Info("AD MANAGER: Banner Height: " + Str(height));
    return height;
}
