/*
 * Runs particle emitters on the CPU. Enabling an effect seeds its random stream and registers it
 * with the scene's system, whose Advance calls Simulate on each live effect. Simulate moves and
 * expires particles before emitting, so new ones first move a frame later, and expiry goes on
 * after emission has stopped.
 */
#include "platform/engine/ParticleEffect.h"

#include "platform/engine/Scene.h"

#include <algorithm>
#include <cmath>

void ParticleEffect::Play()
{
    m_playing = true;
    m_cycleTime = 0.0f;
    m_emitCarry = 0.0f;
    Emit(burstCount);
}

void ParticleEffect::Stop() { m_playing = false; }

void ParticleEffect::Clear()
{
    m_playing = false;
    m_particles.clear();
}

float ParticleEffect::RandomRange(float a, float b)
{
    // A private stream: effects must not disturb the game's random sequence.
    m_seed ^= m_seed << 13;
    m_seed ^= m_seed >> 17;
    m_seed ^= m_seed << 5;
    // The low 24 bits fit a float exactly, so t reaches at most 0xffffff / 0x1000000 and stays
    // below 1.
    const float t = static_cast<float>(m_seed & 0xffffff) / static_cast<float>(0x1000000);
    return a + (b - a) * t;
}

void ParticleEffect::Emit(int count)
{
    if (!gameObject())
        return;
    const Transform& t = transform();
    const Vec3 origin = t.position();
    const Quat rotation = t.rotation();
    const Vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : Vec3(0, 1, 0);
    // Two directions across the axis, to turn it by the spread.
    const Vec3 helper = std::fabs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    // The helper is never near parallel to the axis, as their cross product would then be too
    // short to normalise.
    const Vec3 across1 = glm::normalize(glm::cross(axis, helper));
    const Vec3 across2 = glm::cross(axis, across1);
    // A spread of 180 gives -1, so z covers the whole sphere; 0 gives 1, so every particle follows
    // the axis.
    const float cosSpread = std::cos(std::clamp(spreadAngle, 0.0f, 180.0f) * DEG2RAD);
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) {
        Particle p;
        // Uniform direction on the spherical cap around the axis.
        const float z = RandomRange(cosSpread, 1.0f);
        const float phi = RandomRange(0.0f, 2.0f * PI);
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        const Vec3 dir = rotation * (axis * z + across1 * (r * std::cos(phi)) + across2 * (r * std::sin(phi)));
        // The cube root evens out density by volume: half the radius holds an eighth of the
        // particles.
        const float radius = shapeRadius * std::cbrt(RandomRange(0.0f, 1.0f));
        p.position = origin + dir * radius;
        p.velocity = dir * RandomRange(startSpeedMin, startSpeedMax);
        p.lifetime = std::max(0.01f, RandomRange(startLifetimeMin, startLifetimeMax));
        p.size = RandomRange(startSizeMin, startSizeMax);
        p.spin = RandomRange(-spinMax, spinMax) * DEG2RAD;
        p.angle = RandomRange(0.0f, 2.0f * PI);
        m_particles.push_back(p);
    }
}

void ParticleEffect::Simulate(float deltaTime)
{
    if (deltaTime <= 0.0f)
        return;
    // Clamped so that a long step stops a particle instead of reversing it: drag 2 over 0.6 s
    // would give -0.2.
    const float keep = std::max(0.0f, 1.0f - drag * deltaTime);
    for (Particle& p : m_particles) {
        p.age += deltaTime;
        p.velocity.y -= gravity * deltaTime;
        p.velocity *= keep;
        p.position += p.velocity * deltaTime;
        p.angle += p.spin * deltaTime;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (!m_playing)
        return;
    m_cycleTime += deltaTime;
    if (rateOverTime > 0.0f) {
        m_emitCarry += rateOverTime * deltaTime;
        // The fraction carries over: 10 per second at 0.016 s adds 0.16 a frame, so the seventh
        // frame reaches 1.12, emits one and keeps 0.12.
        const int n = static_cast<int>(m_emitCarry);
        m_emitCarry -= static_cast<float>(n);
        Emit(n);
    }
    if (m_cycleTime >= duration) {
        if (looping) {
            // Keeps the overshoot, 1.02 of a 1 s cycle becoming 0.02; the floor avoids fmod by
            // zero.
            m_cycleTime = std::fmod(m_cycleTime, std::max(duration, 1e-3f));
            Emit(burstCount);
        } else {
            m_playing = false;
        }
    }
}

void ParticleEffect::OnEnable()
{
    // Copies of one template must not burst in lockstep.
    static uint32_t s_next = 0x2545f491u;
    s_next = s_next * 1664525u + 1013904223u;
    // Zero would stay zero through the xorshift in RandomRange, so one bit is forced on.
    m_seed = s_next | 1u;
    gameObject()->scene().System<ParticleSystem>().Add(this);
    if (playOnAwake)
        Play();
}

void ParticleEffect::OnDisable()
{
    // A hidden effect stops at once, as a deactivated object shows nothing.
    Clear();
    gameObject()->scene().System<ParticleSystem>().Remove(this);
}

void ParticleSystem::Add(ParticleEffect* effect)
{
    for (const auto& e : m_effects)
        if (e.Get() == effect)
            return;
    m_effects.emplace_back(effect);
}

void ParticleSystem::Remove(ParticleEffect* effect)
{
    // Also drops handles whose effect is already destroyed.
    std::erase_if(m_effects, [effect](const Ref<ParticleEffect>& e) { return !e || e.Get() == effect; });
}

void ParticleSystem::Advance(float deltaTime)
{
    std::erase_if(m_effects, [](const Ref<ParticleEffect>& e) { return !e; });
    for (size_t i = 0; i < m_effects.size(); ++i)
        if (ParticleEffect* e = m_effects[i].Get())
            e->Simulate(deltaTime);
}
