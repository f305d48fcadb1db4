#pragma once
// Initialises the attribution SDK with the developer key from the settings. The game sends it no
// events: every send does nothing.
#include "services/AnalyticsProvider.h"

#include <string>

class AttributionAnalyticsProvider final : public AnalyticsProvider {
public:
    // callbackObject: the scene object that receives the SDK's callbacks.
    explicit AttributionAnalyticsProvider(std::string callbackObject) : m_callbackObject(std::move(callbackObject)) {}

    void Init() override;

private:
    std::string m_callbackObject;
};
