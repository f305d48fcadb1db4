#pragma once
// Shown when a won level's celebration and advertisement are over; its button starts the next level.
#include "platform/engine/GameObject.h"
#include "ui/UIAnimatedDialog.h"

class UIButton;
class UIText;

class UIDialogLevelComplete final : public UniqueBehaviour<UIDialogLevelComplete>, public UIAnimatedDialog {
public:
    Ref<UIButton> btnNextLevel;
    // Names the level just won when set.
    Ref<UIText> txtTitle;

    void Show();
    void Hide(bool immediate);
    void OnClickNextLevel();

    void Awake() override;
};
