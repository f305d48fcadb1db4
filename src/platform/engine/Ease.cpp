/*
 * Turns a progress value into an eased one and gives each curve its name. Evaluate settles both
 * ends first, so the formulas run only for t strictly between 0 and 1. The In forms of bounce and
 * elastic are their Out helpers mirrored through u = 1 - t.
 */
#include "platform/engine/Ease.h"

#include <cmath>

namespace {

constexpr float PI_F = 3.14159265358979f;
constexpr float BACK = 1.70158f;

// Four parabolas that meet at height 1. Each branch shifts t to its own lowest point and adds the
// height there: at t = 2/d the second arc gives 7.5625 * (0.5/2.75)^2 + 0.75 = 1, and the third
// starts from 0.0625 + 0.9375 = 1.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t)
{
    // A shrinking sine wave around 1. At t = 0 the sine is -1, giving 0; at t = 1 about 0.0005 is
    // left over, so the exact end value comes from the early return in Evaluate.
    return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * PI_F / 3.0f)) + 1.0f;
}

} // namespace

float Evaluate(eEase ease, float t)
{
    // Written as a negation so that NaN, which fails the comparison, also gives 0.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    const float u = 1.0f - t;
    switch (ease) {
    case eEase::Linear: return t;
    case eEase::InQuad: return t * t;
    case eEase::OutQuad: return 1.0f - u * u;
    // The factor makes the halves meet: at t = 0.5 both branches give 0.5. The cubic and quartic
    // forms need 4 and 8 for the same reason.
    case eEase::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case eEase::InCubic: return t * t * t;
    case eEase::OutCubic: return 1.0f - u * u * u;
    case eEase::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case eEase::InQuart: return t * t * t * t;
    case eEase::OutQuart: return 1.0f - u * u * u * u;
    case eEase::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    case eEase::InBounce: return 1.0f - OutBounce(u);
    case eEase::OutBounce: return OutBounce(t);
    case eEase::InOutBounce:
        // Each half stretches t to the helper's full range and halves the result: t = 0.25 asks
        // for OutBounce(0.5) = 0.765625 and returns about 0.117.
        return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    case eEase::InElastic: return 1.0f - OutElastic(u);
    case eEase::OutElastic: return OutElastic(t);
    case eEase::InOutElastic: {
        constexpr float c = 2.0f * PI_F / 4.5f;
        const float s = std::sin((20.0f * t - 11.125f) * c);
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * s) * 0.5f
                        : std::pow(2.0f, -20.0f * t + 10.0f) * s * 0.5f + 1.0f;
    }
    case eEase::InSine: return 1.0f - std::cos(t * PI_F * 0.5f);
    case eEase::OutSine: return std::sin(t * PI_F * 0.5f);
    case eEase::InOutSine: return -(std::cos(PI_F * t) - 1.0f) * 0.5f;
    // The quadratic term wins early on, so the curve dips below 0: t = 0.5 gives about -0.088.
    case eEase::InBack: return (BACK + 1.0f) * t * t * t - BACK * t * t;
    case eEase::OutBack: return 1.0f - (BACK + 1.0f) * u * u * u + BACK * u * u;
    }
    // Reached only by a value outside the enumerators, which is treated as linear; EaseName falls
    // back the same way.
    return t;
}

const char* EaseName(eEase ease)
{
    switch (ease) {
    case eEase::Linear: return "Linear";
    case eEase::InQuad: return "InQuad";
    case eEase::OutQuad: return "OutQuad";
    case eEase::InOutQuad: return "InOutQuad";
    case eEase::InCubic: return "InCubic";
    case eEase::OutCubic: return "OutCubic";
    case eEase::InOutCubic: return "InOutCubic";
    case eEase::OutQuart: return "OutQuart";
    case eEase::InQuart: return "InQuart";
    case eEase::InOutQuart: return "InOutQuart";
    case eEase::InBounce: return "InBounce";
    case eEase::OutBounce: return "OutBounce";
    case eEase::InOutBounce: return "InOutBounce";
    case eEase::InElastic: return "InElastic";
    case eEase::OutElastic: return "OutElastic";
    case eEase::InOutElastic: return "InOutElastic";
    case eEase::InSine: return "InSine";
    case eEase::OutSine: return "OutSine";
    case eEase::InOutSine: return "InOutSine";
    case eEase::InBack: return "InBack";
    case eEase::OutBack: return "OutBack";
    }
    return "Linear";
}
