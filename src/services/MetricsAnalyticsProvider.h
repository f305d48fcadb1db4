#pragma once
// Forwards every event to the app-metrics SDK under its event name, with the map as its
// parameters.
#include "services/AnalyticsProvider.h"

class MetricsAnalyticsProvider final : public AnalyticsProvider {
public:
    void SendEvent(const std::string& eventName) override;
    void SendTutorialPassed() override;
    void SendLevelStart(const AnalyticsParams& map) override;
    void SendLevelRestart(const AnalyticsParams& map) override;
    void SendLevelComplete(const AnalyticsParams& map) override;
    void SendInterstitialAdStarted(const AnalyticsParams& map) override;
    void SendInterstitialAdWatched(const AnalyticsParams& map) override;
    void SendRewardAdStarted(const AnalyticsParams& map) override;
    void SendRewardAdWatched(const AnalyticsParams& map) override;
    void SendVideoAdsStarted(const AnalyticsParams& map) override;
    void SendVideoAdsWatched(const AnalyticsParams& map) override;
};
