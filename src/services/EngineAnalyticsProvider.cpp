/*
 * Translates provider calls into calls on the engine's analytics service. Event names come from
 * Constants, and the controller's parameter map is passed on unchanged. No state is kept and Init
 * is not overridden, so the engine service needs no set-up from here.
 */
#include "services/EngineAnalyticsProvider.h"

#include "game/Constants.h"

namespace {
// Looked up on each call, so no reference to the service is stored.
IEngineAnalytics& Engine() { return Service<IEngineAnalytics>::Get(); }
} // namespace

// A name-only event goes out with an empty parameter map.
void EngineAnalyticsProvider::SendEvent(const std::string& eventName) { Engine().CustomEvent(eventName, {}); }
void EngineAnalyticsProvider::SendTutorialPassed() { Engine().TutorialComplete(); }

void EngineAnalyticsProvider::SendLevelStart(const AnalyticsParams& map)
{
    Engine().LevelStart(Constants::ANALYTICS_EVENT_NAME_LEVEL_STARTED, map);
}

void EngineAnalyticsProvider::SendLevelRestart(const AnalyticsParams& map)
{
    // A restart is a custom event, so it does not go through the engine's LevelStart call and can
    // be told apart from a first start by its name.
    Engine().CustomEvent(Constants::ANALYTICS_EVENT_NAME_LEVEL_RESTARTED, map);
}

void EngineAnalyticsProvider::SendLevelComplete(const AnalyticsParams& map)
{
    Engine().LevelComplete(Constants::ANALYTICS_EVENT_NAME_LEVEL_COMPLETE, map);
}

void EngineAnalyticsProvider::SendInterstitialAdStarted(const AnalyticsParams& map)
{
    Engine().CustomEvent(Constants::ANALYTICS_EVENT_NAME_INTERSTITIAL_AD_STARTED, map);
}

void EngineAnalyticsProvider::SendInterstitialAdWatched(const AnalyticsParams& map)
{
    Engine().CustomEvent(Constants::ANALYTICS_EVENT_NAME_INTERSTITIAL_AD_WATCHED, map);
}

void EngineAnalyticsProvider::SendRewardAdStarted(const AnalyticsParams& map)
{
    Engine().CustomEvent(Constants::ANALYTICS_EVENT_NAME_REWARD_AD_STARTED, map);
}

void EngineAnalyticsProvider::SendRewardAdWatched(const AnalyticsParams& map)
{
    Engine().CustomEvent(Constants::ANALYTICS_EVENT_NAME_REWARD_AD_WATCHED, map);
}

void EngineAnalyticsProvider::SendVideoAdsStarted(const AnalyticsParams& map)
{
    Engine().CustomEvent(Constants::ANALYTICS_EVENT_NAME_VIDEO_ADS_STARTED, map);
}

void EngineAnalyticsProvider::SendVideoAdsWatched(const AnalyticsParams& map)
{
    Engine().CustomEvent(Constants::ANALYTICS_EVENT_NAME_VIDEO_ADS_WATCHED, map);
}
