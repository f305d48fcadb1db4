#pragma once
// Developer buttons (creative layout, next level, reset progress, restart on a random board, and
// show/hide for the rest). Development builds only: elsewhere the canvas removes itself at once.
#include "platform/engine/GameObject.h"

class CanvasGroup;
class UIButton;

class UICanvasDebug final : public UniqueBehaviour<UICanvasDebug> {
public:
    Ref<UIButton> btnCreative;
    Ref<UIButton> btnNextLevel;
    Ref<UIButton> btnResetProgress;
    Ref<UIButton> btnRestartLevelRandom;
    Ref<UIButton> btnShowHideButtons;
    // Over the four action buttons (not the show/hide one).
    Ref<CanvasGroup> canvasGroup;

    void OnClickCreative();
    void OnClickNextLevel();
    void OnClickResetProgress();
    void OnClickRestartLevelRandom();
    void OnClickShowHideButtons();

    void Awake() override;
};
