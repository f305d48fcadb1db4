#pragma once
// Haptics for a machine with nothing to shake (a desktop, a headless run): each pattern goes to the
// log, so a player testing on a computer still sees when the game would buzz.
#include "platform/engine/Haptics.h"

class LoggingHaptics final : public IHaptics {
public:
    void Success() override;
    void MediumImpact() override;
    void Failure() override;
};
