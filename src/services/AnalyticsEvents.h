#pragma once
// The analytics events the game reports, and the seam the analytics services plug into.
#include <cstdint>
#include <string>
#include <vector>

enum class eAnalyticsEventType : uint8_t {
    TutorialPassed = 0,
    LevelStart = 1,
    LevelRestart = 2,
    LevelComplete = 3,
    BannerShown = 4,
    BannerHided = 5,
    VideoAdsStarted = 6,
    VideoAdsWatched = 7,
    InterstitialAdStarted = 8,
    InterstitialAdWatched = 9,
    RewardVideoAdsStarted = 10,
    RewardVideoAdsWatched = 11,
};

// Implemented by the scene component that fans events out to the analytics services.
class IAnalyticsSender {
public:
    virtual ~IAnalyticsSender() = default;
    virtual void SendEvent(eAnalyticsEventType type, const std::vector<std::string>& data) = 0;
};

namespace Analytics {
// Fire and forget: reaches the scene's sender, if the scene has one.
void Send(eAnalyticsEventType type, const std::vector<std::string>& data = {});
} // namespace Analytics
