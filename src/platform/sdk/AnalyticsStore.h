#pragma once
// Where the analytics stand-ins put what they are sent: one record per event, written as one JSON
// line {"time", "service", "event", "parameters", and what the service adds} to a file of the
// device (AnalyticsFiles) or kept in memory (AnalyticsRecorder).
#include "platform/engine/AnalyticsServices.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct AnalyticsRecord {
    int64_t utcMilliseconds = 0;
    std::string service;
    std::string event;
    AnalyticsParams parameters;
    // Further fields of the line, written after the parameters as JSON values ("null", "\"custom\"").
    std::vector<std::pair<std::string, std::string>> extra;
};

class AnalyticsStore {
public:
    virtual ~AnalyticsStore() = default;
    // Never throws: a store that cannot keep a record says so in the log and drops it.
    virtual void Append(const AnalyticsRecord& record) = 0;
};

// The record as its file line, without the line break.
std::string AnalyticsJsonLine(const AnalyticsRecord& record);
