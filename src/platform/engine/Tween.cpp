/*
 * Animates values over time and calls back when they arrive. The functions in Tweens build a core
 * holding a getter, a setter and an end value, and Register hands it to the scene's TweenSystem,
 * which owns it; handles hold only weak references and do nothing once it is gone. Advance steps
 * the top-level cores, and a step turns elapsed time into a loop and a position, eases it and
 * passes it to Apply. A sequence is itself a core whose Apply drives its entries, so a tween added
 * to one is marked nested and leaves the system's list.
 */
#include "platform/engine/Tween.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UiWidgets.h"

#include <algorithm>
#include <cmath>

namespace detail {

// Timing shared by every tween and sequence: delay, loops, easing, completion. Subclasses say what
// "start" and "position p" mean for their value.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    std::shared_ptr<LifeToken> life; // the animated object's; gone means the tween is dropped
    const void* target = nullptr;
    float duration = 0.0f;
    float delay = 0.0f;
    eEase ease = eEase::OutQuad;
    int loops = 1;
    eLoopType loopType = eLoopType::Restart;
    std::function<void()> onComplete;

    bool started = false;
    bool finished = false; // completed or killed
    bool paused = false;
    bool nested = false;  // owned by a sequence, which drives it
    float elapsed = 0.0f; // seconds since it was first advanced, delay included
    int lastLoop = -1;
    bool completing = false; // inside Complete(): callbacks run to the end even though finished is set

    bool Alive() const { return !life || life->alive; }
    bool Active() const { return !finished && Alive(); }
    int LoopCount() const { return loops == 0 ? 1 : loops; }
    // Delay and every loop; negative when endless.
    float FullDuration() const { return LoopCount() < 0 ? -1.0f : delay + duration * float(LoopCount()); }
    // One pass of a sequence plays nested endless tweens once.
    float NestedDuration() const { return delay + duration * float(std::max(1, LoopCount())); }

    // Begin waits for the first time the value is shown, after the delay, so the start is taken
    // from where the object is by then and not from where it was when the tween was made.
    void EnsureStarted()
    {
        if (!started) {
            started = true;
            Begin();
        }
    }

    // Shows the value at `time` seconds after the delay. Returns true once the last loop has ended.
    bool Goto(float time, int maxLoops)
    {
        EnsureStarted();
        int loop = 0;
        float p = 1.0f;
        bool done = false;
        if (duration > 0.0f) {
            // With duration 2 and three loops, time 5 gives loop 2 and p 0.5. At time 6 the loop
            // would be 3, past the last, so it is held at loop 2 with p 1 and reported done.
            loop = int(std::floor(time / duration));
            p = (time - float(loop) * duration) / duration;
            if (maxLoops >= 0 && loop >= maxLoops) {
                loop = maxLoops - 1;
                p = 1.0f;
                done = true;
            }
        } else {
            // A zero duration cannot be divided by: the tween goes straight to the end of its last
            // loop. An endless one shows its end and is not reported done.
            loop = maxLoops >= 0 ? maxLoops - 1 : 0;
            done = maxLoops >= 0;
        }
        // A loop boundary crossed since the last frame: show the end of the loop that just ended first,
        // so every loop reaches its end value and a sequence runs its last callbacks.
        if (lastLoop >= 0 && loop > lastLoop)
            Show(1.0f, lastLoop);
        Show(p, loop);
        lastLoop = loop;
        return done;
    }

    void Show(float p, int loop)
    {
        // In Yoyo, odd loops run back: p 0.25 in loop 1 is eased as 0.75. A Yoyo with an even loop
        // count therefore finishes at position 0, not 1.
        const bool backward = loopType == eLoopType::Yoyo && (loop % 2) == 1;
        const float raw = backward ? 1.0f - p : p;
        Apply(Evaluate(ease, raw), loop, backward);
    }

    // Jumps to the end of the last loop (or the current one when endless) and calls back.
    void Complete()
    {
        if (finished)
            return;
        // Set before anything is shown or called, so a setter or callback that kills this tween
        // again returns at once.
        finished = true;
        if (!Alive())
            return;
        // An endless tween stops at the end of the loop it is in: lastLoop 4 gives end 5, and Show
        // gets loop 4. With three loops it gets loop 2.
        const int end = LoopCount() < 0 ? std::max(lastLoop, 0) + 1 : LoopCount();
        EnsureStarted();
        if (lastLoop < end - 1)
            lastLoop = -1; // no in-between loop ends to replay
        completing = true;
        Show(1.0f, end - 1);
        completing = false;
        lastLoop = end - 1;
        if (onComplete) {
            auto callback = std::move(onComplete);
            callback();
        }
    }

    void Kill(bool complete)
    {
        if (finished)
            return;
        if (complete)
            Complete();
        else
            finished = true;
    }

    // Advances a top-level tween; calls back when it ends.
    void Step(float dt)
    {
        if (finished || paused)
            return;
        if (!Alive()) {
            finished = true;
            return;
        }
        elapsed += dt;
        // Elapsed counts the delay too, and a step that passes it carries the rest on: with delay
        // 0.5, an elapsed time of 0.6 shows the value at 0.1.
        if (elapsed < delay)
            return;
        const bool done = Goto(elapsed - delay, LoopCount());
        if (finished || !Alive())
            return; // killed by its own setter
        if (done) {
            // Marked finished before the callback, so code inside it sees this tween as inactive
            // and a Kill there does nothing.
            finished = true;
            if (onComplete) {
                auto callback = std::move(onComplete);
                callback();
            }
        }
    }

    virtual void Begin() {}
    virtual void Apply(float eased, int loop, bool backward) = 0;
    virtual int KillNested(const void* /*target*/, bool /*complete*/) { return 0; }
    virtual int CountNested(const void* /*target*/) const { return 0; }
};

// A value captured at start and driven toward an end.
template <class T>
class ValueTween final : public TweenCore {
public:
    std::function<T()> get;
    std::function<void(T)> set;
    std::function<T(const T&, const T&, float)> mix;
    T end{};
    T start{};

    void Begin() override { start = get(); }
    // An eased value of exactly 1 sets the end itself, so rounding in mix cannot leave the value
    // slightly off.
    void Apply(float eased, int, bool) override { set(eased == 1.0f ? end : mix(start, end, eased)); }
};

// Oscillates an offset around the captured start and comes back to it.
class PunchTween final : public TweenCore {
public:
    std::function<Vec3()> get;
    std::function<void(Vec3)> set;
    Vec3 punch{0.0f};
    float oscillations = 1.0f;
    float elasticity = 1.0f;
    Vec3 start{0.0f};

    void Begin() override { start = get(); }
    void Apply(float t, int, bool) override
    {
        if (t <= 0.0f || t >= 1.0f) {
            set(start);
            return;
        }
        // With one oscillation, t 0.25 gives a sine of 1 and an offset of 0.75 of the punch; t
        // 0.75 gives -1, scaled by elasticity and then by 0.25. Elasticity 0 removes the swing to
        // the far side.
        float s = std::sin(2.0f * PI * oscillations * t);
        if (s < 0.0f)
            s *= elasticity;
        set(start + punch * (s * (1.0f - t)));
    }
};

// Runs a function when its position reaches 1. With duration left at 0, Goto passes position 1 on
// the first step after the delay. The called flag is not reset, so the function runs at most once,
// however many loops follow.
class CallTween final : public TweenCore {
public:
    std::function<void()> fn;
    bool called = false;
    void Apply(float eased, int, bool) override
    {
        if (eased >= 1.0f && !called && fn) {
            called = true;
            auto call = fn; // it may kill this tween, and the function with it
            call();
        }
    }
};

// Lays tweens and callbacks on one timeline measured in seconds from the sequence's own start. Its
// duration is the timeline's end, and its position, after easing, is scaled back to a time T.
// Nested tweens are driven through Goto and not Step, so passing their end does not mark them
// finished and the next loop can play them again.
class SequenceCore final : public TweenCore {
public:
    struct Entry {
        float at = 0.0f;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        float lastShown = -1.0f; // local time last applied, to leave finished tweens alone
        bool completed = false;
    };
    std::vector<Entry> entries;
    float end = 0.0f;
    float lastAppendAt = 0.0f;
    float lastT = -1.0f;
    int shownLoop = -1;

    // Entries can be added only until the sequence first begins; Apply relies on the list not
    // changing while its callbacks run.
    bool Open() const { return !started && !finished; }

    void Add(float at, std::shared_ptr<TweenCore> tween)
    {
        tween->nested = true;
        // The tween's length is read here and not again, so its delay and loops must be set before
        // this call. Added at 1.0, a delay of 0.5 and a duration of 2 move the end to 3.5.
        end = std::max(end, at + tween->NestedDuration());
        entries.push_back({at, std::move(tween), {}, -1.0f, false});
        duration = end;
    }

    void Begin() override { duration = end; }

    void Apply(float eased, int loop, bool backward) override
    {
        const float T = eased * end;
        // A new loop is a new pass: lastT of -1 lets a callback at time 0 count as crossed, and
        // completed is cleared so nested tweens can call back again.
        if (loop != shownLoop) {
            shownLoop = loop;
            lastT = backward ? end + 1.0f : -1.0f;
            for (Entry& e : entries)
                e.completed = false;
        }
        // Entries not reached yet but shown before go back to their start, latest first, so
        // that a chain on one value rewinds to the first tween's start.
        for (size_t i = entries.size(); i-- > 0;) {
            Entry& e = entries[i];
            if (!e.tween || T >= e.at + e.tween->delay)
                continue;
            // A tween that has not begun has no captured start to return to, and one already at 0
            // is not set again, which leaves its value free for others.
            if (e.tween->started && e.lastShown != 0.0f && e.tween->Active()) {
                e.lastShown = 0.0f;
                e.tween->lastLoop = -1;
                e.tween->Goto(0.0f, std::max(1, e.tween->LoopCount()));
            }
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            if (!e.tween) {
                // The span is open at lastT and closed at T, so as T rises a callback fires once
                // per forward pass. With lastT 0.9 and T 1.1, one at 1.0 fires now and not on the
                // next frame, when lastT is 1.1.
                const bool crossed = !backward && lastT < e.at && e.at <= T;
                if (crossed && e.callback) {
                    auto callback = e.callback;
                    callback();
                    // The callback may kill this sequence, and then the rest must not run.
                    // Complete sets finished beforehand, and completing tells that case apart so
                    // the remaining entries still reach their end.
                    if (finished && !completing)
                        return;
                }
                continue;
            }
            TweenCore& tw = *e.tween;
            const float local = T - e.at - tw.delay;
            if (local < 0.0f || !tw.Active())
                continue;
            const float span = tw.NestedDuration() - tw.delay;
            // Time past the tween's end is held there: placed at 1 with delay 0.5 and duration 2,
            // T 4 gives local 2.5 and clamped 2. Following frames give 2 again and are skipped, so
            // a tween that has ended stops writing its value.
            const float clamped = std::min(local, span);
            if (clamped == e.lastShown)
                continue;
            e.lastShown = clamped;
            const bool done = tw.Goto(clamped, std::max(1, tw.LoopCount()));
            if (done && !backward && !e.completed) {
                e.completed = true;
                if (tw.onComplete) {
                    auto callback = tw.onComplete; // the nested tween calls back every pass
                    callback();
                    if (finished && !completing)
                        return;
                }
            }
        }
        lastT = T;
    }

    int KillNested(const void* target, bool complete) override
    {
        int n = 0;
        for (Entry& e : entries)
            if (e.tween && e.tween->target == target && e.tween->Active()) {
                e.tween->Kill(complete);
                ++n;
            }
        return n;
    }
    int CountNested(const void* target) const override
    {
        int n = 0;
        for (const Entry& e : entries)
            if (e.tween && e.tween->target == target && e.tween->Active())
                ++n;
        return n;
    }
};

} // namespace detail

using detail::TweenCore;

namespace {

// Unattached components and other kinds of object fall back on the active scene. The result may be
// null, and Register then adds nothing.
Scene* SceneOf(const Object* owner)
{
    if (auto* g = dynamic_cast<const GameObject*>(owner))
        return &g->scene();
    if (auto* c = dynamic_cast<const Component*>(owner); c && c->gameObject())
        return &c->gameObject()->scene();
    return Scene::Active();
}

TweenHandle Register(Scene* scene, std::shared_ptr<TweenCore> core)
{
    // The handle is taken before core is moved away. Without a scene, or in an asset scene, no
    // system keeps the core, so it dies with its maker's pointer and the handle goes inert.
    TweenHandle handle{core};
    if (scene && !scene->IsAssetScene())
        scene->System<TweenSystem>().Add(std::move(core));
    return handle;
}

template <class T, class Get, class Set, class Mix>
TweenHandle MakeValue(const Object& lifeOf, const void* target, T end, float duration, Get get, Set set, Mix mix)
{
    auto core = std::make_shared<detail::ValueTween<T>>();
    // The getters and setters of most tweens hold plain references to the animated object; Step,
    // Complete and the sequence test this token before using them.
    core->life = lifeOf.Token();
    core->target = target;
    core->duration = std::max(0.0f, duration);
    core->end = end;
    core->get = std::move(get);
    core->set = std::move(set);
    core->mix = std::move(mix);
    return Register(SceneOf(&lifeOf), core);
}

Vec3 MixVec3(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
Vec2 MixVec2(const Vec2& a, const Vec2& b, float t) { return a + (b - a) * t; }
float MixFloat(const float& a, const float& b, float t) { return a + (b - a) * t; }
Rgba MixRgba(const Rgba& a, const Rgba& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Quat MixQuatShortest(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }

// Euler angles from the current rotation toward the end ones as written, component by component.
TweenHandle EulerTween(Transform& t, Vec3 endEuler, float duration, bool world)
{
    // Components are mixed as plain numbers, so going from 0 to 360 passes 180 and makes a full
    // turn, where a quaternion blend would see no distance to travel.
    auto get = [&t, world] { return world ? t.eulerAngles() : t.localEulerAngles(); };
    auto set = [&t, world](Vec3 e) { world ? t.SetEulerAngles(e) : t.SetLocalEulerAngles(e); };
    return MakeValue<Vec3>(*t.gameObject(), &t, endEuler, duration, get, set, MixVec3);
}

TweenHandle QuatTween(Transform& t, Quat end, float duration, eRotateMode mode, bool world)
{
    if (mode == eRotateMode::Direct)
        return EulerTween(t, Math::EulerAngles(end), duration, world);
    auto get = [&t, world] { return world ? t.rotation() : t.localRotation(); };
    auto set = [&t, world](Quat q) { world ? t.SetRotation(q) : t.SetLocalRotation(q); };
    return MakeValue<Quat>(*t.gameObject(), &t, end, duration, get, set, MixQuatShortest);
}

TweenHandle Punch(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity, std::function<Vec3()> get,
                  std::function<void(Vec3)> set)
{
    auto core = std::make_shared<detail::PunchTween>();
    core->life = t.gameObject()->Token();
    core->target = &t;
    core->duration = std::max(0.0f, duration);
    core->ease = eEase::Linear;
    core->punch = punch;
    // Vibrato counts swings per second: 10 over 0.5 seconds gives 5, while 1 over 0.5 seconds is
    // raised to 1 full swing.
    core->oscillations = std::max(1.0f, float(std::max(vibrato, 0)) * core->duration);
    core->elasticity = Math::Clamp01(elasticity);
    core->get = std::move(get);
    core->set = std::move(set);
    return Register(SceneOf(t.gameObject()), core);
}

template <class R>
TweenHandle AlphaTween(R& r, Rgba R::*field, float alpha, float duration)
{
    // Only the alpha moves: the colour's other channels stay live.
    return MakeValue<float>(
        r, &r, alpha, duration, [&r, field] { return (r.*field).a; }, [&r, field](float a) { (r.*field).a = a; },
        MixFloat);
}

} // namespace

// ---- TweenHandle ------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(eEase ease)
{
    if (auto c = m_core.lock())
        c->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds)
{
    // Still open to change while the delay runs, since started turns true only when the first
    // value is shown.
    if (auto c = m_core.lock(); c && !c->started)
        c->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, eLoopType type)
{
    if (auto c = m_core.lock(); c && !c->finished) {
        // Any negative count becomes -1, endless; 0 is stored and LoopCount reads it as 1.
        c->loops = count < 0 ? -1 : count;
        c->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback)
{
    if (auto c = m_core.lock(); c && !c->finished)
        c->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::Pause()
{
    // Step reads this flag, and nested tweens are not stepped, so a sequence is paused as a whole
    // through its own Handle.
    if (auto c = m_core.lock())
        c->paused = true;
    return *this;
}

TweenHandle& TweenHandle::Play()
{
    if (auto c = m_core.lock())
        c->paused = false;
    return *this;
}

void TweenHandle::Kill(bool complete)
{
    if (auto c = m_core.lock())
        c->Kill(complete);
}

bool TweenHandle::IsActive() const
{
    auto c = m_core.lock();
    return c && c->Active();
}

bool TweenHandle::IsPlaying() const
{
    auto c = m_core.lock();
    return c && c->Active() && !c->paused;
}

float TweenHandle::FullDuration() const
{
    auto c = m_core.lock();
    return c ? c->FullDuration() : 0.0f;
}

// ---- Sequence ---------------------------------------------------------------------------------

Sequence& Sequence::Append(TweenHandle tween)
{
    auto s = m_core.lock();
    auto t = tween.Core();
    if (s && t && s->Open() && t.get() != s.get() && !t->nested && !t->finished) {
        // Stored before Add moves the end, so Join lines up with this tween's start: after A of 1
        // second and B of 2, joining C of 3 puts it at 1 and the end at 4.
        s->lastAppendAt = s->end;
        s->Add(s->end, std::move(t));
    }
    return *this;
}

Sequence& Sequence::Join(TweenHandle tween)
{
    auto s = m_core.lock();
    auto t = tween.Core();
    if (s && t && s->Open() && t.get() != s.get() && !t->nested && !t->finished)
        s->Add(s->lastAppendAt, std::move(t));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds)
{
    if (auto s = m_core.lock(); s && s->Open()) {
        // The gap needs no entry. lastAppendAt is untouched, so a Join after it still starts with
        // the last appended tween.
        s->end += std::max(0.0f, seconds);
        s->duration = s->end;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    // Sits at the current end and adds no length, so what is appended next starts at the same
    // moment.
    if (auto s = m_core.lock(); s && s->Open())
        s->entries.push_back({s->end, nullptr, std::move(callback), -1.0f, false});
    return *this;
}

Sequence& Sequence::SetLoops(int count, eLoopType type)
{
    Handle().SetLoops(count, type);
    return *this;
}

Sequence& Sequence::SetEase(eEase ease)
{
    Handle().SetEase(ease);
    return *this;
}

Sequence& Sequence::SetDelay(float seconds)
{
    Handle().SetDelay(seconds);
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> callback)
{
    Handle().OnComplete(std::move(callback));
    return *this;
}

TweenHandle Sequence::Handle() const { return TweenHandle(std::weak_ptr<TweenCore>(m_core.lock())); }

void Sequence::Kill(bool complete)
{
    if (auto s = m_core.lock())
        s->Kill(complete);
}

// ---- Tweens -----------------------------------------------------------------------------------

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
            // Reads the position afresh each time, so other code can move y and z meanwhile.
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
    if (!material)
        return {};
    Material* m = material.get();
    // The tween keeps the material alive for as long as it runs.
    auto get = [material, property] { return material->GetColor(property); };
    auto set = [material, property](Rgba c) { material->SetColor(property, c); };
    return MakeValue<Rgba>(owner, m, end, duration, get, set, MixRgba);
}

TweenHandle Float(Object& owner, float from, float to, float duration, std::function<void(float)> setter)
{
    auto set = [setter = std::move(setter)](float v) {
        if (setter)
            setter(v);
    };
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
    return MakeValue<float>(
        g, &g, alpha, duration, [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; }, MixFloat);
}

TweenHandle Color(UIImage& i, Rgba end, float duration)
{
    return MakeValue<Rgba>(
        i, &i, end, duration, [&i] { return i.color; }, [&i](Rgba c) { i.color = c; }, MixRgba);
}

TweenHandle Fade(UIImage& i, float alpha, float duration) { return AlphaTween(i, &UIImage::color, alpha, duration); }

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
    // Runs when the punch begins, after its delay, and takes the rotation of that moment. The zero
    // it returns becomes the punch's start, so set receives the bare offset.
    auto get = [&t, start] {
        *start = t.localRotation();
        return Vec3(0.0f);
    };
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
    core->delay = std::max(0.0f, delay);
    core->ease = eEase::Linear;
    core->fn = std::move(fn);
    return Register(SceneOf(&owner), core);
}

Sequence NewSequence(Object& owner)
{
    auto core = std::make_shared<detail::SequenceCore>();
    core->life = owner.Token();
    core->target = &owner;
    // Linear keeps T equal to real seconds, so entries start at the times they were given. The
    // sequence is registered at once and must be filled before its first step past the delay,
    // which closes it.
    core->ease = eEase::Linear;
    Register(SceneOf(&owner), core);
    return Sequence(core);
}

int Kill(const void* target, bool complete)
{
    Scene* scene = Scene::Active();
    return scene && target ? scene->System<TweenSystem>().Kill(target, complete) : 0;
}

int Kill(const GameObject& object, bool complete)
{
    // Motion tweens target the transform, while delayed calls and sequences can target the object,
    // so both are searched. Tweens on a renderer or label have that component as their target and
    // are not matched here.
    return Kill(static_cast<const void*>(&object), complete) + Kill(object.transform(), complete);
}

int CountActive(const void* target)
{
    Scene* scene = Scene::Active();
    return scene && target ? scene->System<TweenSystem>().CountActive(target) : 0;
}

} // namespace Tweens

// ---- TweenSystem ------------------------------------------------------------------------------

TweenSystem::TweenSystem(Scene&) {}
TweenSystem::~TweenSystem() = default;

void TweenSystem::Add(std::shared_ptr<TweenCore> tween) { m_tweens.push_back(std::move(tween)); }

void TweenSystem::Advance(float deltaTime)
{
    // Tweens made by callbacks during this pass wait for the next frame.
    const size_t count = m_tweens.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<TweenCore> t = m_tweens[i]; // a callback may grow the list
        // Nested tweens are driven by their sequence, and stepping them here too would advance
        // them twice.
        if (!t->nested)
            t->Step(deltaTime);
    }
    // A nested tween leaves the list for good; its sequence's entry holds it from here on.
    std::erase_if(m_tweens, [](const std::shared_ptr<TweenCore>& t) { return t->nested || !t->Active(); });
}

int TweenSystem::Kill(const void* target, bool complete)
{
    int n = 0;
    // Snapshot: completing calls back, and callbacks may start or kill tweens.
    const std::vector<std::shared_ptr<TweenCore>> snapshot = m_tweens;
    for (const auto& t : snapshot) {
        if (t->nested || !t->Active())
            continue;
        // Entries go first, so a sequence that is not the target still loses its matching tweens.
        // Active is tested again because completing one may call back and end the sequence.
        n += t->KillNested(target, complete);
        if (t->target == target && t->Active()) {
            t->Kill(complete);
            ++n;
        }
    }
    return n;
}

int TweenSystem::CountActive(const void* target) const
{
    int n = 0;
    for (const auto& t : m_tweens) {
        if (t->nested || !t->Active())
            continue;
        n += t->CountNested(target);
        if (t->target == target)
            ++n;
    }
    return n;
}
