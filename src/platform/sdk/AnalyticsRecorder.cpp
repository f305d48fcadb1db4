/*
 * Keeps records in one vector in order of arrival, and answers each query by scanning it from the
 * start and returning copies or a count.
 */
#include "platform/sdk/AnalyticsRecorder.h"

void AnalyticsRecorder::Append(const AnalyticsRecord& record)
{
    // Makes room before adding: with a limit of 4, the fifth record drops the oldest 2 and leaves
    // 3. A limit of 0 means none.
    if (m_maxRecords > 0 && m_records.size() >= m_maxRecords)
        m_records.erase(m_records.begin(), m_records.begin() + static_cast<std::ptrdiff_t>(m_records.size() / 2));
    m_records.push_back(record);
}

std::vector<AnalyticsRecord> AnalyticsRecorder::Of(const std::string& service) const
{
    std::vector<AnalyticsRecord> out;
    for (const AnalyticsRecord& r : m_records)
        if (r.service == service)
            out.push_back(r);
    return out;
}

std::vector<std::string> AnalyticsRecorder::Lines(const std::string& service) const
{
    std::vector<std::string> out;
    for (const AnalyticsRecord& r : m_records)
        if (r.service == service)
            out.push_back(AnalyticsJsonLine(r));
    return out;
}

int AnalyticsRecorder::Count(const std::string& service, const std::string& event) const
{
    int n = 0;
    for (const AnalyticsRecord& r : m_records)
        if (r.service == service && r.event == event)
            ++n;
    return n;
}
