// The catalogue of what can be tweened: transforms, colours, rect transforms, groups, punches and plain
// floats, each read when its tween starts and written every frame after; and delayed calls.
#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/TweenCore.h"
#include "platform/engine/UiWidgets.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace detail {

// A value captured at start and driven toward an end.
template <class T>
class ValueTween final : public TweenCore {
public:
    // Called once, from Begin(), so each loop runs from the same start and changes made elsewhere
    // meanwhile are overwritten by set.
    std::function<T()> get;
    std::function<void(T)> set;
    std::function<T(const T&, const T&, float)> mix;
    T end{};
    T start{};

    void Begin() override { start = get(); }
    // At exactly 1 the end value itself is handed over, because start + (end - start) can miss it
    // by a rounding error.
    void Apply(float eased, int, bool) override { set(eased == 1.0f ? end : mix(start, end, eased)); }
};

// Oscillates an offset around the captured start and comes back to it.
class PunchTween final : public TweenCore {
public:
    // For PunchRotation this returns a zero vector, which makes set receive the bare offset
    // instead of a full value.
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    Vec3 punch{0.0f};
    // Full sine waves over the whole duration, not per second; it need not be a whole number.
    float oscillations = 1.0f;
    float elasticity = 1.0f;
    Vec3 start{0.0f};

    void Begin() override { start = get(); }
    void Apply(float t, int, bool) override
    {
        // Both ends write the captured start itself, so no remainder of the sine is left on the
        // value.
        if (t <= 0.0f || t >= 1.0f) {
            set(start);
            return;
        }
        // The sine gives the swing and (1 - t) lets it die away. With one oscillation, t 0.25
        // gives start + 0.75 * punch; at t 0.75 the sine is -1, and elasticity 0.5 makes that
        // start - 0.125 * punch. Elasticity 0 flattens the backward swings to the start value.
        float s = std::sin(2.0f * PI * oscillations * t);
        if (s < 0.0f)
            s *= elasticity;
        set(start + punch * (s * (1.0f - t)));
    }
};

// Has no value to animate. Its duration stays 0, so the first step past the delay lands on
// position 1 and runs fn. Completing it early by Kill with complete = true runs fn at once.
class CallTween final : public TweenCore {
public:
    std::function<void()> fn;
    bool called = false;
    void Apply(float eased, int, bool) override
    {
        if (eased >= 1.0f && !called && fn) {
            // Set before the call, so neither further loops nor a nested Apply run fn again.
            called = true;
            auto call = fn; // it may kill this tween, and the function with it
            call();
        }
    }
};

} // namespace detail

namespace {

// Builds and registers a tween from its three functions. lifeOf decides when the tween is dropped,
// while target is only the address that Kill and CountActive compare. For transforms these differ:
// the game object gives the life, the transform is the target.
template <class T, class Get, class Set, class Mix>
TweenHandle MakeValue(const Object& lifeOf, const void* target, T end, float duration, Get get, Set set, Mix mix)
{
    auto core = std::make_shared<detail::ValueTween<T>>();
    core->life = lifeOf.Token();
    core->target = target;
    // A negative duration becomes 0, which reaches the end value on the first step after the
    // delay.
    core->duration = std::max(0.0f, duration);
    core->end = end;
    core->get = std::move(get);
    core->set = std::move(set);
    core->mix = std::move(mix);
    return detail::RegisterTween(lifeOf, core);
}

Vec3 MixVec3(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Vec2 MixVec2(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
float MixFloat(const float& a, const float& b, float t) { return a + (b - a) * t; }
Rgba MixRgba(const Rgba& a, const Rgba& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// slerp takes the shorter arc between the two rotations; normalizing keeps rounding from leaving a
// quaternion that is not of unit length.
Quat MixQuatShortest(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

// Euler angles from the current rotation toward the end ones as written, component by component.
TweenHandle EulerTween(Transform& t, Vec3 endEuler, float duration, bool world)
{
    // The transform is captured by reference, which relies on the life token: Step() checks it
    // before it reaches get or set. Angles are mixed as plain numbers, so from 90 to 450 the
    // halfway point is 270, and from 350 to 10 it is 180.
    auto get = [&t, world] { return world ? t.eulerAngles() : t.localEulerAngles(); };
    auto set = [&t, world](Vec3 e) { world ? t.SetEulerAngles(e) : t.SetLocalEulerAngles(e); };
    return MakeValue<Vec3>(*t.gameObject(), &t, endEuler, duration, get, set, MixVec3);
}

TweenHandle QuatTween(Transform& t, Quat end, float duration, eRotateMode mode, bool world)
{
    // A quaternion holds no whole turns, so the angles taken from it cannot ask for extra rounds;
    // RotateEuler takes the angles directly for that.
    if (mode == eRotateMode::Direct)
        return EulerTween(t, Math::EulerAngles(end), duration, world);
    auto get = [&t, world] { return world ? t.rotation() : t.localRotation(); };
    auto set = [&t, world](Quat q) { world ? t.SetRotation(q) : t.SetLocalRotation(q); };
    return MakeValue<Quat>(*t.gameObject(), &t, end, duration, get, set, MixQuatShortest);
}

// Shared by the three punches, which differ only in how they read and write their value. The tween
// lives as long as the game object and is found through the transform.
TweenHandle Punch(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity, std::function<Vec3()> get,
                  std::function<void(Vec3)> set)
{
    auto core = std::make_shared<detail::PunchTween>();
    core->life = t.gameObject()->Token();
    core->target = &t;
    core->duration = std::max(0.0f, duration);
    core->ease = eEase::Linear;
    core->punch = punch;
    // Turns a rate into a count, using the duration clamped above: vibrato 10 over 0.5 seconds
    // gives 5 oscillations. Short punches are raised to 1 so that they still swing fully once: 10
    // over 0.05 seconds would be only 0.5.
    core->oscillations = std::max(1.0f, float(std::max(vibrato, 0)) * core->duration);
    core->elasticity = Math::Clamp01(elasticity);
    core->get = std::move(get);
    core->set = std::move(set);
    return detail::RegisterTween(*t.gameObject(), core);
}

// The member pointer picks the colour field, so one function serves sprites, labels and images
// alike.
template <class R>
TweenHandle AlphaTween(R& r, Rgba R::*field, float alpha, float duration)
{
    // Only the alpha moves: the colour's other channels stay live.
    return MakeValue<float>(
        r, &r, alpha, duration, [&r, field] { return (r.*field).a; }, [&r, field](float a) { (r.*field).a = a; },
        MixFloat);
}

} // namespace

namespace Tweens {

TweenHandle Move(Transform& t, Vec3 worldEnd, float duration)
{
    return MakeValue<Vec3>(
        *t.gameObject(), &t, worldEnd, duration, [&t] { return t.position(); }, [&t](Vec3 v) { t.SetPosition(v); },
        MixVec3);
}

TweenHandle LocalMove(Transform& t, Vec3 end, float duration)
{
    return MakeValue<Vec3>(
        *t.gameObject(), &t, end, duration, [&t] { return t.localPosition(); }, [&t](Vec3 v) { t.SetLocalPosition(v); },
        MixVec3);
}

TweenHandle MoveX(Transform& t, float worldX, float duration)
{
    return MakeValue<float>(
        *t.gameObject(), &t, worldX, duration, [&t] { return t.position().x; },
        [&t](float x) {
            // The position is read again on each write so that only x is driven, and y and z can
            // be moved by others during the tween.
            Vec3 p = t.position();
            p.x = x;
            t.SetPosition(p);
        },
        MixFloat);
}

TweenHandle Rotate(Transform& t, Quat worldEnd, float duration, eRotateMode mode)
{
    return QuatTween(t, worldEnd, duration, mode, true);
}

TweenHandle LocalRotate(Transform& t, Quat localEnd, float duration, eRotateMode mode)
{
    return QuatTween(t, localEnd, duration, mode, false);
}

TweenHandle RotateEuler(Transform& t, Vec3 worldEulerEnd, float duration)
{
    return EulerTween(t, worldEulerEnd, duration, true);
}

TweenHandle LocalRotateEuler(Transform& t, Vec3 localEulerEnd, float duration)
{
    return EulerTween(t, localEulerEnd, duration, false);
}

TweenHandle Scale(Transform& t, Vec3 end, float duration)
{
    return MakeValue<Vec3>(
        *t.gameObject(), &t, end, duration, [&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); },
        MixVec3);
}

TweenHandle Scale(Transform& t, float uniformEnd, float duration) { return Scale(t, Vec3(uniformEnd), duration); }

// Writes all four channels, alpha included. With a Fade running on the same sprite, whichever
// tween is stepped later in the frame decides the alpha.
TweenHandle Color(SpriteRenderer& r, Rgba end, float duration)
{
    return MakeValue<Rgba>(
        r, &r, end, duration, [&r] { return r.color; }, [&r](Rgba c) { r.color = c; }, MixRgba);
}

TweenHandle Fade(SpriteRenderer& r, float alpha, float duration)
{
    return AlphaTween(r, &SpriteRenderer::color, alpha, duration);
}

TweenHandle Color(TextLabel& l, Rgba end, float duration)
{
    return MakeValue<Rgba>(
        l, &l, end, duration, [&l] { return l.color; }, [&l](Rgba c) { l.color = c; }, MixRgba);
}

TweenHandle Fade(TextLabel& l, float alpha, float duration)
{
    return AlphaTween(l, &TextLabel::color, alpha, duration);
}

TweenHandle MaterialColor(GameObject& owner, std::shared_ptr<Material> material, std::string property, Rgba end,
                          float duration)
{
    // The empty handle returned here ignores every call, so callers can chain settings without
    // checking the material.
    if (!material)
        return {};
    // Taken before material is moved into the setter below. It becomes the target, so the tween is
    // found through the material and not through owner.
    Material* m = material.get();
    // The tween keeps the material alive for as long as it runs.
    auto get = [material, property] { return material->GetColor(property); };
    // Must come after get, which copies material and property; here they are moved from.
    auto set = [material = std::move(material), property = std::move(property)](Rgba c) {
        material->SetColor(property, c);
    };
    return MakeValue<Rgba>(owner, m, end, duration, get, set, MixRgba);
}

TweenHandle Float(Object& owner, float from, float to, float duration, std::function<void(float)> setter)
{
    auto set = [setter = std::move(setter)](float v) {
        if (setter)
            setter(v);
    };
    // The getter returns the given from, so nothing is read from the owner when the tween starts.
    // With an empty setter the tween still runs its time and calls back.
    auto handle = MakeValue<float>(
        owner, &owner, to, duration, [from] { return from; }, set, MixFloat);
    return handle;
}

TweenHandle AnchorPos(RectTransform& r, Vec2 end, float duration)
{
    return MakeValue<Vec2>(
        r, &r, end, duration, [&r] { return r.anchoredPosition; }, [&r](Vec2 v) { r.anchoredPosition = v; }, MixVec2);
}

TweenHandle AnchorPosX(RectTransform& r, float endX, float duration)
{
    // Writes the x member alone, so a separate tween or other code can drive y at the same time.
    return MakeValue<float>(
        r, &r, endX, duration, [&r] { return r.anchoredPosition.x; }, [&r](float x) { r.anchoredPosition.x = x; },
        MixFloat);
}

TweenHandle SizeDelta(RectTransform& r, Vec2 end, float duration)
{
    return MakeValue<Vec2>(
        r, &r, end, duration, [&r] { return r.sizeDelta; }, [&r](Vec2 v) { r.sizeDelta = v; }, MixVec2);
}

TweenHandle Fade(CanvasGroup& g, float alpha, float duration)
{
    // The group's alpha is a plain float and not a channel of a colour, so AlphaTween does not fit
    // here.
    return MakeValue<float>(
        g, &g, alpha, duration, [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, MixFloat);
}

TweenHandle Color(UIImage& i, Rgba end, float duration)
{
    return MakeValue<Rgba>(
        i, &i, end, duration, [&i] { return i.color; }, [&i](Rgba c) { i.color = c; }, MixRgba);
}

TweenHandle Fade(UIImage& i, float alpha, float duration) { return AlphaTween(i, &UIImage::color, alpha, duration); }

// The punch is added to the scale: from 1 with punch 0.2 over 1 second at vibrato 10, the first
// peak comes near t 0.025 at about 1.195.
TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity)
{
    return Punch(
        t, punch, duration, vibrato, elasticity, [&t] { return t.localScale(); }, [&t](Vec3 v) { t.SetLocalScale(v); });
}

TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity)
{
    return Punch(
        t, punch, duration, vibrato, elasticity, [&t] { return t.localPosition(); },
        [&t](Vec3 v) { t.SetLocalPosition(v); });
}

TweenHandle PunchRotation(Transform& t, Vec3 punchEuler, float duration, int vibrato, float elasticity)
{
    // Offsets the start rotation by the punch's Euler angles; at rest the rotation is exactly the start.
    auto start = std::make_shared<Quat>(t.localRotation());
    auto get = [&t, start] {
        *start = t.localRotation();
        return Vec3(0.0f);
    };
    // Multiplying on the right turns the offset about the object's own axes in its start rotation.
    // A zero offset skips the product and restores the stored rotation unchanged.
    auto set = [&t, start](Vec3 offset) {
        t.SetLocalRotation(offset == Vec3(0.0f) ? *start : *start * Math::Euler(offset));
    };
    return Punch(t, punchEuler, duration, vibrato, elasticity, get, set);
}

TweenHandle DelayedCall(Object& owner, float delay, std::function<void()> fn)
{
    auto core = std::make_shared<detail::CallTween>();
    core->life = owner.Token();
    core->target = &owner;
    // The wait is the tween's delay, so SetDelay on the returned handle replaces it as long as the
    // call is still pending.
    core->delay = std::max(0.0f, delay);
    core->ease = eEase::Linear;
    core->fn = std::move(fn);
    return detail::RegisterTween(owner, core);
}

} // namespace Tweens
