#pragma once
// Stand-in for the attribution SDK. The game only initialises it, so its "attribution" file holds
// the initialisation: when, and with which key (its first characters only) and callback object.
#include "platform/engine/AnalyticsServices.h"
#include "platform/sdk/AnalyticsStore.h"

#include <memory>

class AttributionSdkService final : public IAttributionSdk {
public:
    static constexpr const char* SERVICE = "attribution";

    explicit AttributionSdkService(std::shared_ptr<AnalyticsStore> store) : m_store(std::move(store)) {}

    void SetDeveloperKey(const std::string& key) override { m_developerKey = key; }
    void Init(const std::string& key, const std::string& callbackObject) override;

    bool IsInitialized() const { return m_initialized; }

private:
    std::shared_ptr<AnalyticsStore> m_store;
    std::string m_developerKey;
    bool m_initialized = false;
};
