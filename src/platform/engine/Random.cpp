/*
 * Supplies random numbers and points for the whole process from one replaceable source, held
 * behind Source(). The helpers in Random reshape that source's floats into integers, ranges and
 * points, so swapping it through Install or Seed redirects them all. The shared source has no
 * lock, so callers must not draw from it on several threads at once.
 */
#include "platform/engine/Random.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

uint64_t SplitMix(uint64_t& x)
{
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::unique_ptr<IRandomSource>& Source()
{
    static std::unique_ptr<IRandomSource> source = std::make_unique<DefaultRandomSource>();
    return source;
}

} // namespace

DefaultRandomSource::DefaultRandomSource()
    : DefaultRandomSource(std::random_device{}() ^
                          static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
{}

DefaultRandomSource::DefaultRandomSource(uint64_t seed)
{
    // SplitMix advances seed by reference, so the two words differ. Its mixing is one-to-one, so
    // they cannot both be zero, a state the generator would never leave.
    m_state[0] = SplitMix(seed);
    m_state[1] = SplitMix(seed);
}

uint64_t DefaultRandomSource::NextBits()
{
    // xoroshiro128+
    const uint64_t s0 = m_state[0];
    uint64_t s1 = m_state[1];
    const uint64_t result = s0 + s1;
    s1 ^= s0;
    m_state[0] = ((s0 << 24) | (s0 >> 40)) ^ s1 ^ (s1 << 16);
    m_state[1] = (s1 << 37) | (s1 >> 27);
    return result;
}

// The top 24 bits fit a float exactly; the largest result is 16777215/16777216, just below 1.
float DefaultRandomSource::Next() { return static_cast<float>(NextBits() >> 40) * (1.0f / 16777216.0f); }

float DefaultRandomSource::NextInclusive() { return static_cast<float>(NextBits() >> 40) * (1.0f / 16777215.0f); }

namespace Random {

float Value() { return Source()->Next(); }

int Range(int min, int maxExclusive)
{
    if (maxExclusive <= min)
        return min;
    // In 64 bits: the span of a wide range does not fit an int.
    const double span = static_cast<double>(maxExclusive) - min;
    const int64_t v = min + static_cast<int64_t>(std::floor(static_cast<double>(Value()) * span));
    // Catches an installed source that returns 1.0: Range(0, 6) would reach 6 and gives 5 instead.
    return v >= maxExclusive ? maxExclusive - 1 : static_cast<int>(v);
}

float Range(float min, float max) { return min + (max - min) * Source()->NextInclusive(); }

Vec2 InsideUnitCircle()
{
    const float angle = Value() * 2.0f * PI;
    // Area grows with the square of the radius, so a draw of 0.25 must map to radius 0.5 for an
    // even spread.
    const float radius = std::sqrt(Value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

Vec3 OnUnitSphere()
{
    const float z = Range(-1.0f, 1.0f);
    const float angle = Value() * 2.0f * PI;
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

Vec3 InsideUnitSphere() { return OnUnitSphere() * std::cbrt(Value()); }

std::unique_ptr<IRandomSource> Install(std::unique_ptr<IRandomSource> source)
{
    // Taken out before the assignment below, which would otherwise destroy the old source instead
    // of handing it to the caller.
    std::unique_ptr<IRandomSource> previous = std::move(Source());
    Source() = source ? std::move(source) : std::make_unique<DefaultRandomSource>();
    return previous;
}

void Seed(uint64_t seed) { Install(std::make_unique<DefaultRandomSource>(seed)); }

} // namespace Random
