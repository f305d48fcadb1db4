#pragma once
// Forwards events to the engine's own analytics service: level start and completion as its
// standard events, everything else as custom events.
#include "services/AnalyticsProvider.h"

class EngineAnalyticsProvider final : public AnalyticsProvider {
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
