#pragma once
// The device of a headless run. Its clock is the start time plus the game time since, so a run
// with a fixed frame step sees exactly the seconds it played (advertisement pacing is testable),
// and a replay that fixes the start time writes the same times every run.
#include "platform/engine/Device.h"

class HeadlessDevice final : public BasicDevice {
public:
    // The current UTC time as the start.
    HeadlessDevice();
    explicit HeadlessDevice(int64_t startUtcMilliseconds);

    int64_t UtcNowMilliseconds() const override;

private:
    int64_t m_startUtc;
    double m_startGameTime;
};
