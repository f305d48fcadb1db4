/*
 * Keeps the shown flag and the animation in step, looking the player up on first need and again
 * while none is found.
 */
#include "ui/UIAnimatedDialog.h"

#include "platform/engine/ClipPlayer.h"

ClipPlayer* UIAnimatedDialog::Anim(Component& self)
{
    if (!m_anim)
        m_anim = self.GetComponent<ClipPlayer>();
    return m_anim.Get();
}

void UIAnimatedDialog::PlayShow(Component& self)
{
    // Set before the lookup, so IsShown answers correctly even for a dialog without a player.
    m_shown = true;
    if (ClipPlayer* anim = Anim(self))
        anim->Play(STATE_SHOW, 0.0f);
}

void UIAnimatedDialog::PlayHide(Component& self, bool immediate)
{
    m_shown = false;
    ClipPlayer* anim = Anim(self);
    if (!anim)
        return;
    if (immediate) {
        // Already resting in the hidden pose: leave it be.
        if (anim->GetCurrentStateInfo().IsName(STATE_IDLE))
            return;
        anim->Play(STATE_IDLE);
    } else {
        anim->Play(STATE_HIDE, 0.0f);
    }
}
