#pragma once
// Haptics for tests: counts each pattern the game asked for.
#include "platform/engine/Haptics.h"

class RecordingHaptics final : public IHaptics {
public:
    void Success() override { ++successes; }
    void MediumImpact() override { ++mediums; }
    void Failure() override { ++failures; }

    int successes = 0;
    int mediums = 0;
    int failures = 0;
};
