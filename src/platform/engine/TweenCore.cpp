// The timing core: how a tween or sequence moves through its delay and loops, what its handle may
// change, and the frame system that advances them all at step 4.
#include "platform/engine/TweenCore.h"

#include "platform/engine/GameObject.h"

#include <cmath>

namespace detail {

// Splits the time after the delay into a loop index and a position p inside that loop. With
// duration 2 and 3 loops, time 5 gives loop 2 at p 0.5, while time 6 would be loop 3 and is pulled
// back to loop 2 at p 1 and reported done. A negative maxLoops never reports done.
bool TweenCore::Goto(float time, int maxLoops)
{
    EnsureStarted();
    int loop = 0;
    float p = 1.0f;
    bool done = false;
    if (duration > 0.0f) {
        loop = int(std::floor(time / duration));
        p = (time - float(loop) * duration) / duration;
        if (maxLoops >= 0 && loop >= maxLoops) {
            loop = maxLoops - 1;
            p = 1.0f;
            done = true;
        }
    } else {
        // Without a duration there is nothing to divide by, so the tween stands at the end of its
        // last loop at once; an endless one shows the end of loop 0 on every step.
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

// Odd Yoyo loops mirror the position before easing, so the way back retraces the same curve: p
// 0.25 in loop 1 evaluates the ease at 0.75.
void TweenCore::Show(float p, int loop)
{
    const bool backward = loopType == eLoopType::Yoyo && (loop % 2) == 1;
    const float raw = backward ? 1.0f - p : p;
    Apply(Evaluate(ease, raw), loop, backward);
}

void TweenCore::Complete()
{
    if (finished)
        return;
    // Set before anything is shown or called back, so a setter or callback that kills this tween
    // again returns at the check above.
    finished = true;
    if (!Alive())
        return;
    // An endless tween ends with the loop it is in: lastLoop 4 gives end 5, and loop 4 is shown at
    // its end.
    const int end = LoopCount() < 0 ? std::max(lastLoop, 0) + 1 : LoopCount();
    // A tween completed during its delay has captured nothing yet, but a Yoyo or a punch needs the
    // start value to end on.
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

void TweenCore::Kill(bool complete)
{
    if (finished)
        return;
    if (complete)
        Complete();
    else
        finished = true;
}

void TweenCore::Step(float dt)
{
    if (finished || paused)
        return;
    if (!Alive()) {
        finished = true;
        return;
    }
    // Time beyond the delay carries over into the tween: with delay 1, an elapsed of 1.2 shows it
    // at 0.2.
    elapsed += dt;
    if (elapsed < delay)
        return;
    const bool done = Goto(elapsed - delay, LoopCount());
    if (finished || !Alive())
        return; // killed by its own setter
    if (done) {
        finished = true;
        if (onComplete) {
            auto callback = std::move(onComplete);
            callback();
        }
    }
}

namespace {

Scene* SceneOf(const Object* owner)
{
    if (auto* g = dynamic_cast<const GameObject*>(owner))
        return &g->scene();
    if (auto* c = dynamic_cast<const Component*>(owner); c && c->gameObject())
        return &c->gameObject()->scene();
    return Scene::Active();
}

} // namespace

TweenHandle RegisterTween(const Object& owner, std::shared_ptr<TweenCore> core)
{
    // Taken before core is moved away. If no scene accepts the tween, nothing owns it once its
    // maker returns, and the handle expires.
    TweenHandle handle{core};
    Scene* scene = SceneOf(&owner);
    if (scene && !scene->IsAssetScene())
        scene->System<TweenSystem>().Add(std::move(core));
    return handle;
}

} // namespace detail

using detail::TweenCore;

// ---- TweenHandle ------------------------------------------------------------------------------

TweenHandle& TweenHandle::SetEase(eEase ease)
{
    if (auto c = m_core.lock())
        c->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds)
{
    // The delay may change until the start value is captured, even while it is already running
    // down.
    if (auto c = m_core.lock(); c && !c->started)
        c->delay = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, eLoopType type)
{
    if (auto c = m_core.lock(); c && !c->finished) {
        // A count of 0 is stored as given, but LoopCount() reads it as 1.
        c->loops = count < 0 ? -1 : count;
        c->loopType = type;
    }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback)
{
    // Holds one callback: a second call replaces the first.
    if (auto c = m_core.lock(); c && !c->finished)
        c->onComplete = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::Pause()
{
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

// ---- finding tweens by what they animate ------------------------------------------------------

namespace Tweens {

int Kill(const void* target, bool complete)
{
    Scene* scene = Scene::Active();
    return scene && target ? scene->System<TweenSystem>().Kill(target, complete) : 0;
}

int Kill(const GameObject& object, bool complete)
{
    // Two searches, because transform tweens carry the transform's address as target and not the
    // object's. Tweens on other components match neither.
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
        if (!t->nested)
            t->Step(deltaTime);
    }
    // Removal waits until the pass is over so that the indices above stay valid. Nested tweens
    // leave the list here without having been stepped, since their sequence drives them.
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
        // Nested tweens go first; their callbacks may end this one too, hence the second Active()
        // check before it is killed and counted.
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
