#pragma once
// Tweens: a value of a scene object animated to an end value over a duration. They advance at frame
// step 4 by the frame's delta time, capture their start value when they actually start (after the
// delay), and die silently with the object they animate. Handles are weak: a handle to a finished or
// killed tween ignores every call.
// The timing, the handles and the system live in TweenCore.cpp, sequences in Sequence.cpp and the
// catalogue of tweenable values in Tweens.cpp.
#include "platform/engine/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Object;
class GameObject;
class Transform;
class Material;
class SpriteRenderer;
class TextLabel;
class RectTransform;
class CanvasGroup;
class UIImage;

enum class eLoopType { Restart, Yoyo };
// Direct interpolates the Euler angles as given, the long way round when asked.
enum class eRotateMode { Shortest, Direct };

namespace detail {
class TweenCore;
class SequenceCore;
} // namespace detail

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}

    TweenHandle& SetEase(eEase ease);
    TweenHandle& SetDelay(float seconds);
    // count -1 repeats forever; Yoyo with 2 goes there and back.
    TweenHandle& SetLoops(int count, eLoopType type = eLoopType::Restart);
    // Runs once after the last loop; never for endless loops, nor when killed without completing.
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& Pause();
    TweenHandle& Play();

    // complete = false leaves the value where it is and calls nothing back; true jumps to the end and
    // calls back.
    void Kill(bool complete = false);
    bool IsActive() const;
    // Active and not paused (waiting out its delay counts as playing).
    bool IsPlaying() const;
    // Seconds from start to end: delay plus every loop; -1 for endless loops.
    float FullDuration() const;

    std::shared_ptr<detail::TweenCore> Core() const { return m_core.lock(); }

private:
    std::weak_ptr<detail::TweenCore> m_core;
};

// Tweens played one after another (Append) or alongside the last appended one (Join). Build it in one
// go: it starts on the next advance, and later additions are ignored.
class Sequence {
public:
    Sequence() = default;
    explicit Sequence(std::weak_ptr<detail::SequenceCore> core) : m_core(std::move(core)) {}

    Sequence& Append(const TweenHandle& tween);
    Sequence& Join(const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& SetLoops(int count, eLoopType type = eLoopType::Restart);
    Sequence& SetEase(eEase ease);
    Sequence& SetDelay(float seconds);
    Sequence& OnComplete(std::function<void()> callback);
    TweenHandle Handle() const;
    void Kill(bool complete = false);
    bool IsActive() const { return Handle().IsActive(); }

private:
    std::weak_ptr<detail::SequenceCore> m_core;
};

namespace Tweens {
TweenHandle Move(Transform& t, Vec3 worldEnd, float duration);
TweenHandle LocalMove(Transform& t, Vec3 end, float duration);
TweenHandle MoveX(Transform& t, float worldX, float duration);
TweenHandle Rotate(Transform& t, Quat worldEnd, float duration, eRotateMode mode = eRotateMode::Shortest);
TweenHandle LocalRotate(Transform& t, Quat localEnd, float duration, eRotateMode mode = eRotateMode::Shortest);
// Component-wise from the current angles to the given ones: 360 and beyond turn whole rounds.
TweenHandle RotateEuler(Transform& t, Vec3 worldEulerEnd, float duration);
TweenHandle LocalRotateEuler(Transform& t, Vec3 localEulerEnd, float duration);
TweenHandle Scale(Transform& t, Vec3 end, float duration);
TweenHandle Scale(Transform& t, float uniformEnd, float duration);

TweenHandle Color(SpriteRenderer& r, Rgba end, float duration);
TweenHandle Fade(SpriteRenderer& r, float alpha, float duration);
TweenHandle Color(TextLabel& l, Rgba end, float duration);
TweenHandle Fade(TextLabel& l, float alpha, float duration);
// The material belongs to whoever asked for it; the tween dies with owner.
TweenHandle MaterialColor(GameObject& owner, std::shared_ptr<Material> material, std::string property, Rgba end,
                          float duration);
TweenHandle Float(Object& owner, float from, float to, float duration, std::function<void(float)> setter);

TweenHandle AnchorPos(RectTransform& r, Vec2 end, float duration);
TweenHandle AnchorPosX(RectTransform& r, float endX, float duration);
TweenHandle SizeDelta(RectTransform& r, Vec2 end, float duration);
TweenHandle Fade(CanvasGroup& g, float alpha, float duration);
TweenHandle Color(UIImage& i, Rgba end, float duration);
TweenHandle Fade(UIImage& i, float alpha, float duration);

// A decaying oscillation around the start value, first toward start + punch; vibrato is about the
// oscillations per second, elasticity (0..1) how far it swings back past the start. Ends exactly on
// the start value. Linear easing unless set.
TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
TweenHandle PunchRotation(Transform& t, Vec3 punchEuler, float duration, int vibrato = 10, float elasticity = 1.0f);

// Calls fn once after delay seconds of game time, unless owner has gone.
TweenHandle DelayedCall(Object& owner, float delay, std::function<void()> fn);
Sequence NewSequence(Object& owner);

// target: the transform, component or material the tween was made on (a Float or DelayedCall: its
// owner). Kills tweens inside sequences too. Returns how many were killed.
int Kill(const void* target, bool complete = false);
inline int Kill(const Transform& t, bool complete = false) { return Kill(static_cast<const void*>(&t), complete); }
// Tweens on the object's transform and those owned by the object itself.
int Kill(const GameObject& object, bool complete = false);
inline int Kill(const SpriteRenderer& r, bool complete = false) { return Kill(static_cast<const void*>(&r), complete); }
inline int Kill(const TextLabel& l, bool complete = false) { return Kill(static_cast<const void*>(&l), complete); }
inline int Kill(const RectTransform& r, bool complete = false) { return Kill(static_cast<const void*>(&r), complete); }
inline int Kill(const CanvasGroup& g, bool complete = false) { return Kill(static_cast<const void*>(&g), complete); }
inline int Kill(const UIImage& i, bool complete = false) { return Kill(static_cast<const void*>(&i), complete); }
inline int Kill(const Material& m, bool complete = false) { return Kill(static_cast<const void*>(&m), complete); }
// Tweens running (not yet finished or killed) on the target.
int CountActive(const void* target);
} // namespace Tweens

// Runs a scene's tweens at frame step 4.
class TweenSystem final : public FrameSystem {
public:
    static constexpr eFrameSystem ORDER = eFrameSystem::Tweens;
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;
    void Advance(float deltaTime) override;

    void Add(std::shared_ptr<detail::TweenCore> tween);
    int Kill(const void* target, bool complete);
    int CountActive(const void* target) const;
    size_t Count() const { return m_tweens.size(); }

private:
    std::vector<std::shared_ptr<detail::TweenCore>> m_tweens;
};
