/*
 * Every event passes through one helper that asks the social SDK whether it is initialised and
 * forwards the event only then; earlier events are not queued for later. Init either starts the
 * SDK or, when it is already up, just activates the app. A start ends in InitCallback, which
 * activates the app or logs the failure.
 */
#include "services/SocialAnalyticsProvider.h"

#include "game/Constants.h"
#include "platform/engine/Log.h"

#include <optional>

namespace {
ISocialSdk& Social() { return Service<ISocialSdk>::Get(); }

// Readiness is asked again for each event, so forwarding begins with the first event after the SDK
// comes up, with no flag to keep in step here.
void LogEvent(const std::string& name, const AnalyticsParams& map)
{
    ISocialSdk& sdk = Social();
    if (sdk.IsInitialized())
        sdk.LogAppEvent(name, std::nullopt, map);
}
} // namespace

void SocialAnalyticsProvider::Init()
{
    ISocialSdk& sdk = Social();
    // With the SDK already running no new start is requested, so the app is activated here instead
    // of in the callback.
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    // The lambda holds a weak reference, which does not keep the token alive: once the provider is
    // destroyed the token expires, and the callback returns without touching `this`.
    std::weak_ptr<int> alive = m_alive;
    sdk.Init([this, alive] {
        if (!alive.expired())
            InitCallback();
    });
}

void SocialAnalyticsProvider::InitCallback()
{
    // The callback receives no result, so success or failure is read from the SDK's own flag.
    ISocialSdk& sdk = Social();
    if (sdk.IsInitialized())
        sdk.ActivateApp();
    else
        Log::Error("SOCIAL ANALYTICS PROVIDER: Failed to Initialize the social SDK");
}

void SocialAnalyticsProvider::SendEvent(const std::string& eventName) { LogEvent(eventName, {}); }
void SocialAnalyticsProvider::SendTutorialPassed() { LogEvent(Constants::ANALYTICS_EVENT_NAME_TUTORIAL_PASSED, {}); }

void SocialAnalyticsProvider::SendLevelStart(const AnalyticsParams& map)
{
    LogEvent(Constants::ANALYTICS_EVENT_NAME_LEVEL_STARTED, map);
}

void SocialAnalyticsProvider::SendLevelRestart(const AnalyticsParams& map)
{
    LogEvent(Constants::ANALYTICS_EVENT_NAME_LEVEL_RESTARTED, map);
}

void SocialAnalyticsProvider::SendLevelComplete(const AnalyticsParams& map)
{
    LogEvent(Constants::ANALYTICS_EVENT_NAME_LEVEL_COMPLETE, map);
}

void SocialAnalyticsProvider::SendInterstitialAdStarted(const AnalyticsParams& map)
{
    LogEvent(Constants::ANALYTICS_EVENT_NAME_INTERSTITIAL_AD_STARTED, map);
}

void SocialAnalyticsProvider::SendInterstitialAdWatched(const AnalyticsParams& map)
{
    LogEvent(Constants::ANALYTICS_EVENT_NAME_INTERSTITIAL_AD_WATCHED, map);
}

void SocialAnalyticsProvider::SendRewardAdStarted(const AnalyticsParams& map)
{
    LogEvent(Constants::ANALYTICS_EVENT_NAME_REWARD_AD_STARTED, map);
}

void SocialAnalyticsProvider::SendRewardAdWatched(const AnalyticsParams& map)
{
    LogEvent(Constants::ANALYTICS_EVENT_NAME_REWARD_AD_WATCHED, map);
}

void SocialAnalyticsProvider::SendVideoAdsStarted(const AnalyticsParams& map)
{
    LogEvent(Constants::ANALYTICS_EVENT_NAME_VIDEO_ADS_STARTED, map);
}

void SocialAnalyticsProvider::SendVideoAdsWatched(const AnalyticsParams& map)
{
    LogEvent(Constants::ANALYTICS_EVENT_NAME_VIDEO_ADS_WATCHED, map);
}
