/*
 * Fills in the title, enables the button and plays the opening animation on Show; a click on the
 * button asks the game manager for the next level.
 */
#include "ui/UIDialogLevelComplete.h"

#include "game/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/UiWidgets.h"

void UIDialogLevelComplete::Awake()
{
    if (UIButton* next = btnNextLevel.Get())
        next->onClick.Add(this, &UIDialogLevelComplete::OnClickNextLevel);
}

void UIDialogLevelComplete::OnClickNextLevel()
{
    if (GameManager* gm = GameManager::Instance())
        gm->NextLevel();
}

void UIDialogLevelComplete::Show()
{
    if (UIText* title = txtTitle.Get())
        if (GameManager* gm = GameManager::Instance())
            title->text = "Level " + Str(gm->GetUserProgress().Level()) + " complete!";
    if (UIButton* next = btnNextLevel.Get())
        next->interactable = true;
    PlayShow(*this);
}

void UIDialogLevelComplete::Hide(bool immediate)
{
    // Off before the closing animation starts, so a second click during it cannot skip a further
    // level.
    if (UIButton* next = btnNextLevel.Get())
        next->interactable = false;
    PlayHide(*this, immediate);
}
