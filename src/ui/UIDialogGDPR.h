#pragma once
// The privacy-consent dialog shown until the player accepts it; accepting stores the answer, and
// the game flow, which watches the stored answer, starts the first level.
#include "platform/engine/GameObject.h"

class UIButton;

class UIDialogGDPR final : public UniqueBehaviour<UIDialogGDPR> {
public:
    Ref<GameObject> container;
    Ref<UIButton> btnGDPRAccept; // may be missing: the dialog then shows and hides, nothing accepts it

    void Show();
    void Hide();
    bool IsShown() const;
    void OnClickGDPRAccept();

    void OnDisable() override;
};
