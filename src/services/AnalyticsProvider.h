#pragma once
// One analytics service as the controller sees it. Every operation does nothing unless a provider
// says otherwise; the controller builds the parameter map once and hands the same map to each.
#include "platform/engine/AnalyticsServices.h"

#include <string>
#include <vector>

class AnalyticsProvider {
public:
    virtual ~AnalyticsProvider() = default;

    virtual void Init() {}
    virtual void SendEvent(const std::string& /*eventName*/) {}
    virtual void SendEvent(const std::string& /*eventName*/, const std::vector<std::string>& /*data*/) {}
    virtual void SendTutorialPassed() {}
    virtual void SendLevelStart(const AnalyticsParams& /*map*/) {}
    virtual void SendLevelRestart(const AnalyticsParams& /*map*/) {}
    virtual void SendLevelComplete(const AnalyticsParams& /*map*/) {}
    virtual void SendInterstitialAdStarted(const AnalyticsParams& /*map*/) {}
    virtual void SendInterstitialAdWatched(const AnalyticsParams& /*map*/) {}
    virtual void SendRewardAdStarted(const AnalyticsParams& /*map*/) {}
    virtual void SendRewardAdWatched(const AnalyticsParams& /*map*/) {}
    virtual void SendVideoAdsStarted(const AnalyticsParams& /*map*/) {}
    virtual void SendVideoAdsWatched(const AnalyticsParams& /*map*/) {}
};
