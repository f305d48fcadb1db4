#pragma once
// Inside the tweens, shared by the three files that make them up: TweenCore.cpp holds the timing
// every tween and sequence has (delay, loops, easing, completion) with the handles and the frame
// system that run it; Sequence.cpp chains tweens; Tweens.cpp is the catalogue of what can be tweened.
// Game code uses Tween.h only.
#include "platform/engine/Ease.h"
#include "platform/engine/Object.h"
#include "platform/engine/Tween.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace detail {

// Timing shared by every tween and sequence. Subclasses say what "start" and "position p" mean for
// their value.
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

    void EnsureStarted()
    {
        if (!started) {
            started = true;
            Begin();
        }
    }

    // Shows the value at `time` seconds after the delay. Returns true once the last loop has ended.
    bool Goto(float time, int maxLoops);
    void Show(float p, int loop);
    // Jumps to the end of the last loop (or the current one when endless) and calls back.
    void Complete();
    void Kill(bool complete);
    // Advances a top-level tween; calls back when it ends.
    void Step(float dt);

    virtual void Begin() {}
    virtual void Apply(float eased, int loop, bool backward) = 0;
    virtual int KillNested(const void* /*of*/, bool /*complete*/) { return 0; }
    virtual int CountNested(const void* /*of*/) const { return 0; }
};

// Hands a new tween to the scene its owner lives in (the active scene for an owner outside any
// object); tweens made in an asset scene never run.
TweenHandle RegisterTween(const Object& owner, std::shared_ptr<TweenCore> core);

} // namespace detail
