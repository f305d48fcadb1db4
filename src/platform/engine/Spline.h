#pragma once
// A smooth curve through three control points, and a walker that carries an object along it.
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

#include <array>

// Points are kept in the spline object's local space, so moving the object moves the curve.
class Spline final : public Behaviour<Spline> {
public:
    static constexpr int POINT_COUNT = 3;
    std::array<Vec3, POINT_COUNT> points{Vec3(0, 0, 0), Vec3(0, 1, 1), Vec3(0, 0, 2)};

    Vec3 GetPoint(int index) const; // world
    void SetPoint(int index, Vec3 worldPosition);
    // World position at t in [0, 1]: point 0 at 0, point 2 at 1, passing through point 1.
    Vec3 Evaluate(float t) const;
    // World direction of travel at t (unit length; +z of the object when the curve is degenerate).
    Vec3 Direction(float t) const;
    float Length() const;
    // The t at which the given fraction of the length has been travelled.
    float TAtDistanceFraction(float fraction) const;

private:
    // Where point 1 lies along the curve's parameter: by chord length, so uneven legs do not overshoot.
    float MiddleParameter() const;
};

// Moves its object from the spline's start to its end once, in duration seconds at even speed,
// turning it to face the way it travels, then raises OnComplete once and stays at the end.
class SplineWalker final : public Behaviour<SplineWalker> {
public:
    Ref<Spline> spline;
    float duration = 1.0f;
    bool lookForward = true;
    Event<> OnComplete;

    SplineWalker() = default;
    // Copies keep the settings and the progress, not the listeners.
    SplineWalker(const SplineWalker& other)
        : Behaviour<SplineWalker>(other), spline(other.spline), duration(other.duration),
          lookForward(other.lookForward), m_elapsed(other.m_elapsed), m_done(other.m_done)
    {}

    static SplineWalker* Attach(GameObject& object, Spline& spline, float duration, bool lookForward = true);

    float Progress() const { return duration > 0.0f ? Math::Clamp01(m_elapsed / duration) : 1.0f; }
    bool IsDone() const { return m_done; }

    void Start() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(spline); }

private:
    void Place();

    float m_elapsed = 0.0f;
    bool m_done = false;
};
