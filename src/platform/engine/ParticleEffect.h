#pragma once
// A particle effect as data: what it emits and how the particles move. The scene's particle
// system simulates every playing effect on the CPU at step 4 of the frame; renderers draw the
// live particles as camera-facing quads.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Texture;

struct Particle {
    Vec3 position{0.0f}; // world space: particles stay where they were emitted when the emitter moves
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 0.1f;
    float spin = 0.0f; // radians per second
    float angle = 0.0f;
};

class ParticleEffect final : public Behaviour<ParticleEffect> {
public:
    // Emission.
    float duration = 1.0f; // seconds of one emission cycle
    bool looping = false;
    bool playOnAwake = true;   // an object that becomes active plays its effect
    float rateOverTime = 0.0f; // particles per second during a cycle
    int burstCount = 10;       // emitted at the start of each cycle
    int maxParticles = 200;
    float shapeRadius = 0.1f; // particles start inside a sphere of this radius

    // Each particle, picked between min and max when it is emitted.
    float startLifetimeMin = 0.6f, startLifetimeMax = 1.0f;
    float startSpeedMin = 1.0f, startSpeedMax = 2.0f;
    float startSizeMin = 0.1f, startSizeMax = 0.2f;
    Vec3 direction{0, 1, 0};    // local emission axis
    float spreadAngle = 180.0f; // degrees from the axis; 180 sends particles every way
    Rgba startColor{1, 1, 1, 1};
    Rgba endColor{1, 1, 1, 0};  // colour at the end of a particle's life (fades out by default)
    float endSizeFactor = 1.0f; // size at the end of life relative to the start
    float gravity = 0.0f;       // world units per second squared, pulling down
    float drag = 0.0f;          // fraction of speed lost per second
    float spinMax = 0.0f;       // degrees per second, either way
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    std::shared_ptr<Texture> texture; // none: a soft round dot

    void Play();
    // Stops emitting; particles already out live their life.
    void Stop();
    // Stops and removes every particle.
    void Clear();
    bool isPlaying() const { return m_playing; }
    // Emitting or still showing particles.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int particleCount() const { return static_cast<int>(m_particles.size()); }
    const std::vector<Particle>& particles() const { return m_particles; }
    // Emits count particles now, whether playing or not.
    void Emit(int count);

    // Advances the simulation; the particle system calls it once per frame.
    void Simulate(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    float RandomRange(float a, float b);

    std::vector<Particle> m_particles;
    bool m_playing = false;
    float m_cycleTime = 0.0f;
    float m_emitCarry = 0.0f;
    uint32_t m_seed = 0x9e3779b9u;
};

// Advances every enabled effect in the scene once per frame.
class ParticleSystem final : public FrameSystem {
public:
    static constexpr eFrameSystem ORDER = eFrameSystem::Particles;
    explicit ParticleSystem(Scene&) {}
    void Advance(float deltaTime) override;
    void Add(ParticleEffect* effect);
    void Remove(ParticleEffect* effect);

private:
    std::vector<Ref<ParticleEffect>> m_effects;
};
