#pragma once
// Stand-in for the engine's analytics service: one line per event in the "engine" file, its
// "type" telling a custom event from the standard level and tutorial events.
#include "platform/engine/AnalyticsServices.h"
#include "platform/sdk/AnalyticsStore.h"

#include <memory>

class EngineAnalyticsService final : public IEngineAnalytics {
public:
    static constexpr const char* SERVICE = "engine";

    explicit EngineAnalyticsService(std::shared_ptr<AnalyticsStore> store) : m_store(std::move(store)) {}

    void CustomEvent(const std::string& name, const AnalyticsParams& params) override;
    void LevelStart(const std::string& name, const AnalyticsParams& params) override;
    void LevelComplete(const std::string& name, const AnalyticsParams& params) override;
    void TutorialComplete() override;

private:
    void Write(const std::string& name, const AnalyticsParams& params, const char* type);

    std::shared_ptr<AnalyticsStore> m_store;
};
