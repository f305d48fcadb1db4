#pragma once
// Haptic patterns through the browser's vibration API; where it is missing the calls do nothing.
#include "platform/engine/Haptics.h"

class WebHaptics final : public IHaptics {
public:
    void Success() override;
    void MediumImpact() override;
    void Failure() override;
};
