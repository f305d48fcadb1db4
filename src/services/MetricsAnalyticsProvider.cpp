/*
 * Every send method pairs an event name with the caller's map and passes both to one file-local
 * helper, which hands them to the metrics SDK service. The provider keeps no state and no queue:
 * an event goes to the SDK during the call that raised it, and this code does not ask first
 * whether the SDK has started.
 */
#include "services/MetricsAnalyticsProvider.h"

#include "game/Constants.h"

namespace {
// The service is looked up for each event, so no reference to the SDK is held between calls.
void Report(const std::string& name, const AnalyticsParams& map) { Service<IMetricsSdk>::Get().ReportEvent(name, map); }
} // namespace

// Sent under the caller's own name with an empty map; the name is not checked, so an empty one is
// passed on too.
void MetricsAnalyticsProvider::SendEvent(const std::string& eventName) { Report(eventName, {}); }
void MetricsAnalyticsProvider::SendTutorialPassed() { Report(Constants::ANALYTICS_EVENT_NAME_TUTORIAL_PASSED, {}); }

// As in the methods below, only the name is chosen here: the map's keys and values go through
// unchanged.
void MetricsAnalyticsProvider::SendLevelStart(const AnalyticsParams& map)
{
    Report(Constants::ANALYTICS_EVENT_NAME_LEVEL_STARTED, map);
}

void MetricsAnalyticsProvider::SendLevelRestart(const AnalyticsParams& map)
{
    Report(Constants::ANALYTICS_EVENT_NAME_LEVEL_RESTARTED, map);
}

void MetricsAnalyticsProvider::SendLevelComplete(const AnalyticsParams& map)
{
    Report(Constants::ANALYTICS_EVENT_NAME_LEVEL_COMPLETE, map);
}

void MetricsAnalyticsProvider::SendInterstitialAdStarted(const AnalyticsParams& map)
{
    Report(Constants::ANALYTICS_EVENT_NAME_INTERSTITIAL_AD_STARTED, map);
}

void MetricsAnalyticsProvider::SendInterstitialAdWatched(const AnalyticsParams& map)
{
    Report(Constants::ANALYTICS_EVENT_NAME_INTERSTITIAL_AD_WATCHED, map);
}

void MetricsAnalyticsProvider::SendRewardAdStarted(const AnalyticsParams& map)
{
    Report(Constants::ANALYTICS_EVENT_NAME_REWARD_AD_STARTED, map);
}

void MetricsAnalyticsProvider::SendRewardAdWatched(const AnalyticsParams& map)
{
    Report(Constants::ANALYTICS_EVENT_NAME_REWARD_AD_WATCHED, map);
}

void MetricsAnalyticsProvider::SendVideoAdsStarted(const AnalyticsParams& map)
{
    Report(Constants::ANALYTICS_EVENT_NAME_VIDEO_ADS_STARTED, map);
}

void MetricsAnalyticsProvider::SendVideoAdsWatched(const AnalyticsParams& map)
{
    Report(Constants::ANALYTICS_EVENT_NAME_VIDEO_ADS_WATCHED, map);
}
