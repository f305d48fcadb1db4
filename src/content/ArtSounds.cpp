#include "content/Art.h"

#include <cmath>

namespace {

constexpr int RATE = 44100;

// A tiny deterministic noise source, so the sounds are the same on every run.
float Noise(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

std::shared_ptr<const AudioClip> Make(const char* name, float seconds, float (*voice)(float t, uint32_t& noise))
{
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = RATE;
    const int n = static_cast<int>(seconds * RATE);
    clip->samples.resize(static_cast<size_t>(n));
    uint32_t noise = 12345u;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / RATE;
        // Short fades at both ends: no click from the sound's own edges.
        const float edge = std::min(1.0f, std::min(t / 0.002f, (seconds - t) / 0.004f));
        clip->samples[static_cast<size_t>(i)] = voice(t, noise) * edge;
    }
    return clip;
}

} // namespace

namespace Art {

std::shared_ptr<const AudioClip> ClickSound()
{
    // A bright wooden tick: a falling tone with its octave, a breath of noise at the attack.
    static const std::shared_ptr<const AudioClip> clip = Make("click", 0.07f, [](float t, uint32_t& noise) {
        const float freq = 1500.0f * std::exp(-t * 18.0f) + 700.0f;
        const float phase = 2.0f * PI * freq * t;
        const float tone = std::sin(phase) * 0.7f + std::sin(phase * 2.0f) * 0.18f;
        const float body = tone * std::exp(-t * 70.0f);
        const float tick = Noise(noise) * std::exp(-t * 900.0f) * 0.35f;
        return (body + tick) * 0.55f;
    });
    return clip;
}

std::shared_ptr<const AudioClip> LandingSound()
{
    // A soft felt landing: a low rounded thump with a short, muffled rustle.
    static const std::shared_ptr<const AudioClip> clip = Make("turn_sandwich", 0.26f, [](float t, uint32_t& noise) {
        static float lowpass = 0.0f;
        if (t == 0.0f)
            lowpass = 0.0f;
        const float freq = 95.0f + 70.0f * std::exp(-t * 30.0f);
        const float thump = std::sin(2.0f * PI * freq * t) * std::exp(-t * 16.0f);
        lowpass += (Noise(noise) - lowpass) * 0.08f;
        const float rustle = lowpass * std::exp(-t * 40.0f) * 1.6f;
        const float attack = std::min(1.0f, t / 0.004f);
        return (thump * 0.6f + rustle * 0.4f) * attack * 0.6f;
    });
    return clip;
}

} // namespace Art
