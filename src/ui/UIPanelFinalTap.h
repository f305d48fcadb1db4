#pragma once
// "Tap to continue" after the celebration: the text at once, the tapping hand half a second later.
#include "platform/engine/GameObject.h"

class CanvasGroup;
class ClipPlayer;
class UIText;

class UIPanelFinalTap final : public UniqueBehaviour<UIPanelFinalTap> {
public:
    static constexpr float HAND_DELAY = 0.5f;
    static constexpr float FADE = 0.5f;

    Ref<UIText> txtTapToContinue;
    Ref<ClipPlayer> animHand; // its object is switched on and off
    Ref<GameObject> container;
    Ref<CanvasGroup> canvasHandGroup;

    void Show();
    void Hide(bool force);
    void HideContainer();
    bool IsShown() const;

    void Awake() override;

private:
    Routine RevealHand();
};
