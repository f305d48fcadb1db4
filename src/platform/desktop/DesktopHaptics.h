#pragma once
// A desktop has no vibration motor: haptic requests are written to the log, so a player testing on
// a computer can still see when the game would buzz.
#include "platform/engine/Device.h"

class DesktopHaptics final : public IHaptics {
public:
    void Success() override;
    void MediumImpact() override;
    void Failure() override;
};
