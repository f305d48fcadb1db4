#pragma once
// The answer to a low rating: thanks, and an OK button.
#include "platform/engine/GameObject.h"
#include "ui/UIAnimatedDialog.h"

class UIButton;

class UIDialogRateMeFeedback final : public UniqueBehaviour<UIDialogRateMeFeedback>, public UIAnimatedDialog {
public:
    Ref<UIButton> btnOk;

    void Show();
    void Hide(bool immediate);
    void OnClickOk();

    void Awake() override;
};
