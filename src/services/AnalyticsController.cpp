/*
 * Turns an event type and its positional text values into named parameters, then passes them to
 * the providers in the order Awake created them. SendEvent handles the tutorial event itself and
 * leaves the rest to Dispatch, which fills the map and picks the provider method before a single
 * loop makes the calls. Awake has to run first: with an empty provider list the loops have nothing
 * to call and events are dropped.
 */
#include "services/AnalyticsController.h"

#include "game/Constants.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "services/AttributionAnalyticsProvider.h"
#include "services/EngineAnalyticsProvider.h"
#include "services/MetricsAnalyticsProvider.h"
#include "services/SocialAnalyticsProvider.h"

#include <exception>

void AnalyticsController::Awake()
{
    // Clearing first keeps a repeated Awake from adding a second set of providers, which would
    // report events twice.
    m_providers.clear();
    m_providers.push_back(std::make_unique<EngineAnalyticsProvider>());
    m_providers.push_back(std::make_unique<MetricsAnalyticsProvider>());
    m_providers.push_back(std::make_unique<AttributionAnalyticsProvider>(gameObject()->name()));
    m_providers.push_back(std::make_unique<SocialAnalyticsProvider>());
    // Runs once the list is complete. An exception from one Init is not caught here and leaves the
    // providers after it uninitialised.
    for (const auto& provider : m_providers)
        provider->Init();
}

void AnalyticsController::SendEvent(eAnalyticsEventType etype, const std::vector<std::string>& data)
{
    if (etype == eAnalyticsEventType::TutorialPassed) {
        // Reads no values, so nothing is guarded here: a failing provider is the caller's to see.
        for (const auto& provider : m_providers)
            provider->SendTutorialPassed();
        return;
    }
    // Covers both std::out_of_range from a short list and a std::exception thrown by a provider,
    // so the log text alone does not tell which happened.
    try {
        Dispatch(etype, data);
    } catch (const std::exception& e) {
        Log::Error(std::string("ANALYTICS CONTROLLER: parameters error! ") + e.what());
    }
}

void AnalyticsController::Dispatch(eAnalyticsEventType etype, const std::vector<std::string>& data)
{
    // The map is built before any provider sees the event, so a short list reaches none of them.
    AnalyticsParams map;
    // A pointer to a virtual member: the call at the end still runs each provider's own override.
    void (AnalyticsProvider::*send)(const AnalyticsParams&) = nullptr;
    switch (etype) {
    case eAnalyticsEventType::LevelStart:
        // at() throws on an empty list, where operator[] would be undefined behaviour.
        map["level"] = data.at(0);
        send = &AnalyticsProvider::SendLevelStart;
        break;
    case eAnalyticsEventType::LevelRestart:
        map["level"] = data.at(0);
        send = &AnalyticsProvider::SendLevelRestart;
        break;
    case eAnalyticsEventType::LevelComplete:
        map["level"] = data.at(0);
        send = &AnalyticsProvider::SendLevelComplete;
        break;
    // Banner events carry no values, so they use the name-only overload and return before the
    // shared loop, where send would still be null.
    case eAnalyticsEventType::BannerShown:
        for (const auto& provider : m_providers)
            provider->SendEvent(Constants::ANALYTICS_EVENT_NAME_BANNER_SHOWN);
        return;
    case eAnalyticsEventType::BannerHided:
        for (const auto& provider : m_providers)
            provider->SendEvent(Constants::ANALYTICS_EVENT_NAME_BANNER_HIDED);
        return;
    case eAnalyticsEventType::VideoAdsStarted:
        map["ad_type"] = data.at(0);
        map["placement"] = data.at(1);
        send = &AnalyticsProvider::SendVideoAdsStarted;
        break;
    case eAnalyticsEventType::VideoAdsWatched:
        map["ad_type"] = data.at(0);
        map["placement"] = data.at(1);
        // Two values give two entries. A third, such as "watched", adds "result", while an empty
        // third value is left out, not sent as a blank.
        if (data.size() >= 3 && !data[2].empty())
            map["result"] = data[2];
        send = &AnalyticsProvider::SendVideoAdsWatched;
        break;
    case eAnalyticsEventType::InterstitialAdStarted:
        map["placement"] = data.at(0);
        send = &AnalyticsProvider::SendInterstitialAdStarted;
        break;
    case eAnalyticsEventType::InterstitialAdWatched:
        map["placement"] = data.at(0);
        send = &AnalyticsProvider::SendInterstitialAdWatched;
        break;
    case eAnalyticsEventType::RewardVideoAdsStarted:
        map["placement"] = data.at(0);
        send = &AnalyticsProvider::SendRewardAdStarted;
        break;
    case eAnalyticsEventType::RewardVideoAdsWatched:
        map["placement"] = data.at(0);
        send = &AnalyticsProvider::SendRewardAdWatched;
        break;
    default: return; // TutorialPassed is sent above; anything else is not an event
    }
    for (const auto& provider : m_providers)
        ((*provider).*send)(map);
}
