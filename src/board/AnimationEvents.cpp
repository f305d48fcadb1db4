#include "board/AnimationEvents.h"

#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Log.h"

void AnimationEvents::Play(bool undo)
{
    if (!m_anim)
        m_anim = gameObject()->GetComponent<ClipPlayer>();
    ClipPlayer* anim = m_anim.Get();
    if (!anim) {
        Log::Error("ANIMATION EVENTS: no clip player on " + gameObject()->name());
        return;
    }
    // Undo plays the same clip back one and a half times as fast.
    anim->speed = undo ? 1.5f : 1.0f;
    m_isPlaying = true;
    anim->Play(STATE_START, 0.0f);
}

void AnimationEvents::Stop()
{
    m_isPlaying = false;
    OnEndAnimationEvent.Clear();
}

void AnimationEvents::Update()
{
    if (!m_isPlaying)
        return;
    ClipPlayer* anim = m_anim.Get();
    if (!anim || anim->GetCurrentStateInfo(0).normalizedTime < 1.0f)
        return;
    m_isPlaying = false;
    if (OnEndAnimationEvent.HasListeners()) {
        // Take the listeners first: one of them may start the next use of this rig.
        Event<> listeners = OnEndAnimationEvent;
        OnEndAnimationEvent.Clear();
        listeners.Raise();
    }
}

void AnimationEvents::OnDisable() { transform().SetLocalRotation(Math::Identity()); }
