#pragma once
// The process-wide random source. The game never seeds it; tests install their own.
#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>

class IRandomSource {
public:
    virtual ~IRandomSource() = default;
    // Uniform in [0, 1).
    virtual float Next() = 0;
    // Uniform in [0, 1], both ends included.
    virtual float NextInclusive() = 0;
};

// Default source: a 64-bit generator seeded from the clock and the machine's entropy.
class DefaultRandomSource final : public IRandomSource {
public:
    DefaultRandomSource();
    explicit DefaultRandomSource(uint64_t seed);
    float Next() override;
    float NextInclusive() override;

private:
    uint64_t NextBits();
    uint64_t m_state[2];
};

namespace Random {

float Value();                        // [0, 1)
int Range(int min, int maxExclusive); // [min, max); min when the range is empty
float Range(float min, float max);    // [min, max], both ends included
Vec2 InsideUnitCircle();
Vec3 InsideUnitSphere();
Vec3 OnUnitSphere();

// Replaces the source for the whole process; returns the previous one.
std::unique_ptr<IRandomSource> Install(std::unique_ptr<IRandomSource> source);
void Seed(uint64_t seed);

} // namespace Random
