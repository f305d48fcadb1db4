#pragma once
// Sits on an animation rig: starts its clip and reports, once, when the clip has played out.
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"

class ClipPlayer;

class AnimationEvents final : public Behaviour<AnimationEvents> {
public:
    static constexpr const char* STATE_START = "start";

    // Listeners for the end of the clip now playing; emptied each time it fires, so a pooled
    // rig never carries a stale listener into its next use.
    Event<> OnEndAnimationEvent;

    void Play(bool undo);
    bool IsPlaying() const { return m_isPlaying; }
    // Ends the clip now without reporting it: its listeners are dropped, never called.
    void Stop();

    void Update() override;
    void OnDisable() override;

private:
    Ref<ClipPlayer> m_anim;
    bool m_isPlaying = false;
};
