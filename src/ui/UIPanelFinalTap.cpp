/*
 * Runs the tap hint: showing switches the container on at once and leaves the hand to a delayed
 * routine, while hiding either switches both off immediately or fades the hand first.
 */
#include "ui/UIPanelFinalTap.h"

#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Tween.h"
#include "platform/engine/UiWidgets.h"

void UIPanelFinalTap::Awake() { HideContainer(); }

void UIPanelFinalTap::HideContainer()
{
    if (GameObject* c = container.Get())
        c->SetActive(false);
    if (ClipPlayer* hand = animHand.Get())
        hand->gameObject()->SetActive(false);
}

bool UIPanelFinalTap::IsShown() const
{
    const GameObject* c = container.Get();
    return c && c->activeInHierarchy();
}

void UIPanelFinalTap::Show()
{
    if (CanvasGroup* g = canvasHandGroup.Get()) {
        g->alpha = 0.0f;
        // A hide fade still running would otherwise end by switching the container off again.
        Tweens::Kill(*g);
    }
    if (GameObject* c = container.Get())
        c->SetActive(true);
    // One reveal at a time: showing again starts it over.
    StopAllRoutines();
    StartRoutine(RevealHand());
}

Routine UIPanelFinalTap::RevealHand()
{
    co_await WaitSeconds(HAND_DELAY);
    if (ClipPlayer* hand = animHand.Get())
        hand->gameObject()->SetActive(true);
    if (CanvasGroup* g = canvasHandGroup.Get())
        Tweens::Fade(*g, 1.0f, FADE);
}

void UIPanelFinalTap::Hide(bool force)
{
    // Without this, a hand still waiting out its delay would appear after the hiding.
    StopAllRoutines();
    if (force) {
        HideContainer();
        return;
    }
    CanvasGroup* g = canvasHandGroup.Get();
    if (!g) {
        HideContainer();
        return;
    }
    Tweens::Kill(*g);
    // The fade ends later, so its callback checks that the panel still exists.
    Ref<UIPanelFinalTap> self(this);
    Tweens::Fade(*g, 0.0f, FADE).OnComplete([self] {
        if (UIPanelFinalTap* panel = self.Get())
            panel->HideContainer();
    });
}
