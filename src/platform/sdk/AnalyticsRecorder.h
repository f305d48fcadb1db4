#pragma once
// Analytics kept in memory: what headless runs without a data folder do, and what tests read.
#include "platform/sdk/AnalyticsStore.h"

#include <cstddef>
#include <string>
#include <vector>

class AnalyticsRecorder final : public AnalyticsStore {
public:
    // Past this many records the oldest half goes, so a long run does not grow without end.
    explicit AnalyticsRecorder(size_t maxRecords = 100000) : m_maxRecords(maxRecords) {}

    void Append(const AnalyticsRecord& record) override;

    const std::vector<AnalyticsRecord>& Records() const { return m_records; }
    // The records of one service, in order.
    std::vector<AnalyticsRecord> Of(const std::string& service) const;
    // The lines its file would hold.
    std::vector<std::string> Lines(const std::string& service) const;
    int Count(const std::string& service, const std::string& event) const;
    void Clear() { m_records.clear(); }

private:
    size_t m_maxRecords;
    std::vector<AnalyticsRecord> m_records;
};
