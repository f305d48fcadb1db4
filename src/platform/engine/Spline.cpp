/*
 * Evaluates a smooth curve through three control points and moves an object along it. The points
 * are stored in the spline's local space, while results come out in world space, so the curve
 * follows its transform. The curve parameter does not advance evenly with distance, so the walker
 * first converts its progress through TAtDistanceFraction, then asks for position and direction at
 * that parameter.
 */
#include "platform/engine/Spline.h"
#include "platform/engine/Scene.h"
#include <algorithm>

namespace {
constexpr int LENGTH_SAMPLES = 64;
}

Vec3 Spline::GetPoint(int index) const
{
    return transform().TransformPoint(points[size_t(std::clamp(index, 0, POINT_COUNT - 1))]);
}

// An index out of range is ignored here, whereas GetPoint clamps it to the nearest point.
void Spline::SetPoint(int index, Vec3 worldPosition)
{
    if (index < 0 || index >= POINT_COUNT)
        return;
    points[size_t(index)] = transform().InverseTransformPoint(worldPosition);
}

float Spline::MiddleParameter() const
{
    const float a = glm::length(points[1] - points[0]);
    const float b = glm::length(points[2] - points[1]);
    // Splits the parameter by chord length: chords of 1 and 3 give 0.25. The clamp keeps s away
    // from 0 and 1, which the callers divide by; coinciding points give 0.5.
    return a + b > 1e-6f ? std::clamp(a / (a + b), 0.1f, 0.9f) : 0.5f;
}

Vec3 Spline::Evaluate(float t) const
{
    t = Math::Clamp01(t);
    const float s = MiddleParameter();
    // The quadratic through point 0 at 0, point 1 at s and point 2 at 1.
    const float l0 = (t - s) * (t - 1.0f) / s;
    const float l1 = t * (t - 1.0f) / (s * (s - 1.0f));
    const float l2 = t * (t - s) / (1.0f - s);
    return transform().TransformPoint(points[0] * l0 + points[1] * l1 + points[2] * l2);
}

Vec3 Spline::Direction(float t) const
{
    t = Math::Clamp01(t);
    const float s = MiddleParameter();
    // Derivatives of the three weights in Evaluate; the two must change together.
    const float d0 = (2.0f * t - s - 1.0f) / s;
    const float d1 = (2.0f * t - 1.0f) / (s * (s - 1.0f));
    const float d2 = (2.0f * t - s) / (1.0f - s);
    const Vec3 d = transform().TransformDirection(points[0] * d0 + points[1] * d1 + points[2] * d2);
    const float len = glm::length(d);
    return len > 1e-6f ? d / len : transform().forward();
}

// Sums straight chords between world-space samples, so a curved spline measures slightly short.
float Spline::Length() const
{
    float total = 0.0f;
    Vec3 prev = Evaluate(0.0f);
    for (int i = 1; i <= LENGTH_SAMPLES; ++i) {
        const Vec3 p = Evaluate(float(i) / LENGTH_SAMPLES);
        total += glm::length(p - prev);
        prev = p;
    }
    return total;
}

float Spline::TAtDistanceFraction(float fraction) const
{
    fraction = Math::Clamp01(fraction);
    std::array<float, LENGTH_SAMPLES + 1> cumulative{};
    Vec3 prev = Evaluate(0.0f);
    for (int i = 1; i <= LENGTH_SAMPLES; ++i) {
        const Vec3 p = Evaluate(float(i) / LENGTH_SAMPLES);
        cumulative[size_t(i)] = cumulative[size_t(i - 1)] + glm::length(p - prev);
        prev = p;
    }
    const float total = cumulative.back();
    if (total <= 1e-6f)
        return fraction;
    const float goal = fraction * total;
    // Finds the first sample at or beyond the goal and interpolates from the one before. With
    // sample 39 at 4.9, sample 40 at 5.1 and a goal of 5.0, the result is 39.5 / 64, about 0.617.
    const auto it = std::lower_bound(cumulative.begin(), cumulative.end(), goal);
    // A goal of 0 matches sample 0, which has no predecessor.
    const int i = std::max(1, int(it - cumulative.begin()));
    if (i > LENGTH_SAMPLES)
        return 1.0f;
    const float a = cumulative[size_t(i - 1)], b = cumulative[size_t(i)];
    const float local = b > a ? (goal - a) / (b - a) : 0.0f;
    return (float(i - 1) + local) / LENGTH_SAMPLES;
}

SplineWalker* SplineWalker::Attach(GameObject& object, Spline& spline, float duration, bool lookForward)
{
    auto* walker = object.AddComponent<SplineWalker>();
    walker->spline = &spline;
    walker->duration = duration;
    walker->lookForward = lookForward;
    return walker;
}

void SplineWalker::Start() { Place(); }

void SplineWalker::Update()
{
    // Without a spline the elapsed time stands still too, and OnComplete is not raised.
    if (m_done || !spline)
        return;
    m_elapsed += Time::deltaTime();
    Place();
    if (m_elapsed >= duration) {
        // Set before raising, so OnComplete is raised once, with the object already at its last
        // position.
        m_done = true;
        OnComplete.Raise();
    }
}

void SplineWalker::Place()
{
    const Spline* s = spline.Get();
    if (!s)
        return;
    const float t = s->TAtDistanceFraction(Progress());
    transform().SetPosition(s->Evaluate(t));
    if (lookForward)
        transform().SetRotation(Math::LookRotation(s->Direction(t)));
}
