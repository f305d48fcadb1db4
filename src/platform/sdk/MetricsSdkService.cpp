/*
 * Turns each reported event into a record stamped with the device's UTC time and hands it to the
 * store.
 */
#include "platform/sdk/MetricsSdkService.h"

#include "platform/engine/Device.h"

void MetricsSdkService::ReportEvent(const std::string& name, const AnalyticsParams& params)
{
    AnalyticsRecord record;
    record.utcMilliseconds = Service<IDevice>::Get().UtcNowMilliseconds();
    record.service = SERVICE;
    record.event = name;
    record.parameters = params;
    m_store->Append(record);
}
