#pragma once
// The vibration motor: success, failure and impact patterns. Reached through Service<IHaptics>;
// where a device has none, the calls do nothing.
#include "platform/engine/Service.h"

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Success() = 0;
    virtual void MediumImpact() = 0;
    virtual void Failure() = 0;
};

class NoHaptics final : public IHaptics {
public:
    void Success() override {}
    void MediumImpact() override {}
    void Failure() override {}
};

template <>
struct ServiceDefault<IHaptics> {
    using Type = NoHaptics;
};
