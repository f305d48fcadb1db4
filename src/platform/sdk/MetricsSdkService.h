#pragma once
// Stand-in for the app-metrics SDK: one line per reported event in the "metrics" file.
#include "platform/engine/AnalyticsServices.h"
#include "platform/sdk/AnalyticsStore.h"

#include <memory>

class MetricsSdkService final : public IMetricsSdk {
public:
    static constexpr const char* SERVICE = "metrics";

    explicit MetricsSdkService(std::shared_ptr<AnalyticsStore> store) : m_store(std::move(store)) {}

    void ReportEvent(const std::string& name, const AnalyticsParams& params) override;

private:
    std::shared_ptr<AnalyticsStore> m_store;
};
