#include "platform/sdk/AttributionSdkService.h"

#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/sdk/MaskedKey.h"

void AttributionSdkService::Init(const std::string& key, const std::string& callbackObject)
{
    if (m_initialized)
        return;
    if (key.empty() || key != m_developerKey) {
        Log::Warning("TEST ATTRIBUTION SDK: initialised without its developer key; nothing is attributed");
        return;
    }
    m_initialized = true;
    AnalyticsRecord record;
    record.utcMilliseconds = Service<IDevice>::Get().UtcNowMilliseconds();
    record.service = SERVICE;
    record.event = "initialized";
    // A key is a secret: the file keeps only enough of it to tell keys apart.
    record.parameters = {{"developer_key", MaskedKey(key)}, {"callback_object", callbackObject}};
    m_store->Append(record);
}
