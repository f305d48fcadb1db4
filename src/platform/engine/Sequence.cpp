// Sequences: tweens, intervals and callbacks laid out on one timeline that loops, eases and
// completes as a single tween.
#include "platform/engine/TweenCore.h"

#include <algorithm>
#include <vector>

namespace detail {

// Goto is called on each entry with a local time worked out from the one timeline position in
// Apply. Entries can be added only while Open() holds, because their start times are fixed as they
// are added.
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
    // Start of the last appended tween, which Join reuses. Intervals and callbacks leave it alone.
    float lastAppendAt = 0.0f;
    // Position of the previous Apply. It starts below zero so that a callback placed at 0 still
    // counts as crossed.
    float lastT = -1.0f;
    int shownLoop = -1;

    bool Open() const { return !started && !finished; }

    // The end only grows: a 3 s tween joined to a 2 s one at 0 moves it to 3, while a 1 s one
    // leaves it at 2.
    void Add(float at, std::shared_ptr<TweenCore> tween)
    {
        tween->nested = true;
        end = std::max(end, at + tween->NestedDuration());
        entries.push_back({at, std::move(tween), {}, -1.0f, false});
        duration = end;
    }

    void Begin() override { duration = end; }

    void Apply(float eased, int loop, bool backward) override
    {
        const float T = eased * end;
        // A new pass forgets the old position and completions, so callbacks and nested onComplete
        // fire again.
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
            // Setting lastShown to 0 makes the rewind happen once, not on every Apply before the
            // entry's start.
            if (e.tween->started && e.lastShown != 0.0f && e.tween->Active()) {
                e.lastShown = 0.0f;
                e.tween->lastLoop = -1;
                e.tween->Goto(0.0f, std::max(1, e.tween->LoopCount()));
            }
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            if (!e.tween) {
                // The range is open at lastT and closed at T: a callback at 1.0 fires on the step
                // from 0.9 to 1.1 and not on the next one from 1.1. Backward passes fire none.
                const bool crossed = !backward && lastT < e.at && e.at <= T;
                if (crossed && e.callback) {
                    auto callback = e.callback;
                    callback();
                    // The callback may have finished this sequence; the remaining entries are then
                    // left untouched, unless it is completing and must still run through them.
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
            // A long step lands exactly on the tween's end. With a span of 1, local times 0.9, 1.4
            // and 1.6 show 0.9 and 1.0, and the third is skipped as already shown.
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

    // Killed tweens stay in the list, so later entries keep their start times and the sequence its
    // length.
    int KillNested(const void* of, bool complete) override
    {
        int n = 0;
        for (Entry& e : entries)
            if (e.tween && e.tween->target == of && e.tween->Active()) {
                e.tween->Kill(complete);
                ++n;
            }
        return n;
    }
    int CountNested(const void* of) const override
    {
        int n = 0;
        for (const Entry& e : entries)
            if (e.tween && e.tween->target == of && e.tween->Active())
                ++n;
        return n;
    }
};

} // namespace detail

using detail::TweenCore;

// Does nothing if the sequence is gone or no longer open, or if the tween is the sequence itself,
// already nested or finished.
Sequence& Sequence::Append(const TweenHandle& tween)
{
    auto s = m_core.lock();
    auto t = tween.Core();
    if (s && t && s->Open() && t.get() != s.get() && !t->nested && !t->finished) {
        // Must be stored before Add moves the end.
        s->lastAppendAt = s->end;
        s->Add(s->end, std::move(t));
    }
    return *this;
}

// Starts with the last appended tween, even after an interval: append 2 s, wait 1 s, then join,
// and the joined tween starts at 0, not at 3. Before the first Append it starts at 0.
Sequence& Sequence::Join(const TweenHandle& tween)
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
        // A negative interval counts as zero, so the end never moves back over existing entries.
        s->end += std::max(0.0f, seconds);
        s->duration = s->end;
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback)
{
    // An entry without a tween is what Apply treats as a callback.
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

namespace Tweens {

Sequence NewSequence(Object& owner)
{
    auto core = std::make_shared<detail::SequenceCore>();
    core->life = owner.Token();
    core->target = &owner;
    // With linear easing the entries play at the pace they were laid out; another ease warps the
    // whole timeline.
    core->ease = eEase::Linear;
    // The returned Sequence only locks a weak pointer, so it does not keep the core alive by
    // itself.
    detail::RegisterTween(owner, core);
    return Sequence(core);
}

} // namespace Tweens
