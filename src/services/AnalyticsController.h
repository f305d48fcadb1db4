#pragma once
// The one entry for analytics: game code reports a milestone as an event type with a short list of
// text values; the controller names the values and hands the event to the four providers in order
// (the engine's service, the metrics SDK, the attribution SDK, the social SDK). Fire and forget.
#include "game/Singleton.h"
#include "services/AnalyticsProvider.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class eAnalyticsEventType : uint8_t {
    TutorialPassed = 0,
    LevelStart = 1,             // [0] level number
    LevelRestart = 2,           // [0] level number
    LevelComplete = 3,          // [0] level number
    BannerShown = 4,            // none
    BannerHided = 5,            // none
    VideoAdsStarted = 6,        // [0] ad type, [1] placement
    VideoAdsWatched = 7,        // [0] ad type, [1] placement, optional [2] result
    InterstitialAdStarted = 8,  // [0] placement
    InterstitialAdWatched = 9,  // [0] placement
    RewardVideoAdsStarted = 10, // [0] placement
    RewardVideoAdsWatched = 11, // [0] placement
};

class AnalyticsController final : public Singleton<AnalyticsController> {
public:
    AnalyticsController() = default;
    // A copy builds its own providers when it wakes.
    AnalyticsController(const AnalyticsController& other) : Singleton<AnalyticsController>(other) {}

    // A list shorter than the type reads, or a provider that fails, is logged as a parameters error
    // and reaches no provider after the failing point. A type outside the twelve does nothing.
    void SendEvent(eAnalyticsEventType etype, const std::vector<std::string>& data = {});

    const std::vector<std::unique_ptr<AnalyticsProvider>>& Providers() const { return m_providers; }

    void Awake() override;

private:
    void Dispatch(eAnalyticsEventType etype, const std::vector<std::string>& data);

    std::vector<std::unique_ptr<AnalyticsProvider>> m_providers;
};
