/*
 * Builds the line in an ordered JSON object, so the fields appear in the order they are set here.
 */
#include "platform/sdk/AnalyticsStore.h"

#include "platform/engine/Device.h"

#include <nlohmann/json.hpp>

std::string AnalyticsJsonLine(const AnalyticsRecord& record)
{
    nlohmann::ordered_json line;
    line["time"] = UtcDateTimeText(record.utcMilliseconds);
    line["service"] = record.service;
    line["event"] = record.event;
    // Starts as an object so that an event without parameters writes {} and not null.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : record.parameters)
        params[key] = value;
    line["parameters"] = std::move(params);
    // The values are already JSON text; parsing keeps null from becoming a quoted string.
    for (const auto& [key, json] : record.extra)
        line[key] = nlohmann::ordered_json::parse(json, nullptr, false);
    // Text that is not UTF-8 is written with replacement characters rather than refused.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
