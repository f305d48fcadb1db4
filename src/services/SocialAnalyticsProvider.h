#pragma once
// Forwards events to a social network's app-events SDK, with no value to sum and the map as
// parameters. The SDK initialises asynchronously; until it has, this provider drops what it gets.
#include "services/AnalyticsProvider.h"

#include <memory>

class SocialAnalyticsProvider final : public AnalyticsProvider {
public:
    void Init() override;
    // The SDK calls this when its initialisation has ended.
    void InitCallback();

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

private:
    // The SDK may call back after this provider is gone; the callback checks this first.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
