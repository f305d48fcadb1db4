#pragma once
// The rate-us dialog: five stars; four or five open the game's store page, one to three ask for
// feedback instead.
#include "platform/engine/GameObject.h"
#include "ui/UIAnimatedDialog.h"

#include <vector>

class UIButton;

class UIDialogRateMe final : public UniqueBehaviour<UIDialogRateMe>, public UIAnimatedDialog {
public:
    // Star buttons in order: element i rates i + 1 stars.
    std::vector<Ref<UIButton>> btns;
    // Closes the dialog without rating; may be missing.
    Ref<UIButton> btnClose;

    void SetupButtons();
    void Show();
    void Hide(bool immediate);
    void OnClickRateMe(int idx);

    void Awake() override;
};
