#pragma once
// What the animated dialogs share: an animation player with the states "show", "hide" and
// "idle" (the hidden pose), found on the dialog's own object when not set.
#include "platform/engine/GameObject.h"

class ClipPlayer;

class UIAnimatedDialog {
public:
    static constexpr const char* STATE_SHOW = "show";
    static constexpr const char* STATE_HIDE = "hide";
    static constexpr const char* STATE_IDLE = "idle";

    Ref<ClipPlayer> m_anim;

    // Whether the dialog was last shown (not hidden since).
    bool IsShown() const { return m_shown; }

protected:
    ~UIAnimatedDialog() = default;
    // Plays "show" from its start.
    void PlayShow(Component& self);
    // Switches to "idle" when immediate, else plays "hide" from its start.
    void PlayHide(Component& self, bool immediate);

private:
    ClipPlayer* Anim(Component& self);
    bool m_shown = false;
};
