/*
 * Shows one hint hand with two gestures: both switch on the same container and play a named state
 * on the same player, so a later call replaces the earlier gesture.
 */
#include "ui/UIPanelPaintTutor.h"

#include "platform/engine/ClipPlayer.h"

void UIPanelPaintTutor::HideContainer()
{
    if (GameObject* c = container.Get())
        c->SetActive(false);
}

bool UIPanelPaintTutor::IsShown() const
{
    const GameObject* c = container.Get();
    return c && c->activeInHierarchy();
}

void UIPanelPaintTutor::ShowHand(const char* state)
{
    if (GameObject* c = container.Get())
        c->SetActive(true);
    if (ClipPlayer* hand = animHand.Get())
        hand->Play(state, 0.0f);
}

void UIPanelPaintTutor::ShowPaintHand() { ShowHand(STATE_PAINT); }

void UIPanelPaintTutor::ShowCurlHand() { ShowHand(STATE_CURL); }
