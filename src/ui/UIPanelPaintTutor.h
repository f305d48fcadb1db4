#pragma once
// The hint hand of the painting bonus: a spraying stroke, or the page-curl drag.
#include "platform/engine/GameObject.h"

class ClipPlayer;

class UIPanelPaintTutor final : public UniqueBehaviour<UIPanelPaintTutor> {
public:
    static constexpr const char* STATE_PAINT = "paint";
    static constexpr const char* STATE_CURL = "curl";

    Ref<ClipPlayer> animHand;
    Ref<GameObject> container;

    void ShowPaintHand();
    void HidePaintHand() { HideContainer(); }
    void ShowCurlHand();
    void HideCurlHand() { HideContainer(); }
    void HideContainer();
    bool IsShown() const;

    void Awake() override { HideContainer(); }

private:
    void ShowHand(const char* state);
};
