/*
 * Each public method passes its event to Write with a fixed type, and Write stamps it with the
 * device's UTC time and hands it to the store.
 */
#include "platform/sdk/EngineAnalyticsService.h"

#include "platform/engine/Device.h"

void EngineAnalyticsService::Write(const std::string& name, const AnalyticsParams& params, const char* type)
{
    AnalyticsRecord record;
    record.utcMilliseconds = Service<IDevice>::Get().UtcNowMilliseconds();
    record.service = SERVICE;
    record.event = name;
    record.parameters = params;
    // Extra fields are JSON text, so the quotes are added here. Nothing is escaped, so a type must
    // be plain text like the literals below.
    record.extra.emplace_back("type", std::string("\"") + type + "\"");
    m_store->Append(record);
}

void EngineAnalyticsService::CustomEvent(const std::string& name, const AnalyticsParams& params)
{
    Write(name, params, "custom");
}

void EngineAnalyticsService::LevelStart(const std::string& name, const AnalyticsParams& params)
{
    Write(name, params, "level_start");
}

void EngineAnalyticsService::LevelComplete(const std::string& name, const AnalyticsParams& params)
{
    Write(name, params, "level_complete");
}

void EngineAnalyticsService::TutorialComplete() { Write("tutorial_complete", {}, "tutorial_complete"); }
