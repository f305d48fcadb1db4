/*
 * Shows and hides the consent container and listens to the accept button from Show on. Accepting
 * drops the handler, stores the answer in the user progress and hides the container.
 */
#include "ui/UIDialogGDPR.h"

#include "game/GameManager.h"
#include "game/SoundController.h"
#include "platform/engine/UiWidgets.h"

void UIDialogGDPR::Show()
{
    if (UIButton* accept = btnGDPRAccept.Get())
        accept->onClick.Add(this, &UIDialogGDPR::OnClickGDPRAccept);
    if (GameObject* c = container.Get())
        c->SetActive(true);
}

void UIDialogGDPR::Hide()
{
    if (GameObject* c = container.Get())
        c->SetActive(false);
}

bool UIDialogGDPR::IsShown() const
{
    const GameObject* c = container.Get();
    // An active container under an inactive parent counts as not shown.
    return c && c->activeInHierarchy();
}

void UIDialogGDPR::OnClickGDPRAccept()
{
    if (SoundController* sound = SoundController::Instance())
        sound->PlayClickButton();
    if (UIButton* accept = btnGDPRAccept.Get())
        accept->onClick.Clear();
    if (GameManager* gm = GameManager::Instance())
        gm->GetUserProgress().SetIsGDPRAccepted(true);
    if (GameObject* c = container.Get())
        c->SetActive(false);
}

void UIDialogGDPR::OnDisable()
{
    // Clear empties the whole list, including handlers added by other code.
    if (UIButton* accept = btnGDPRAccept.Get())
        accept->onClick.Clear();
}
