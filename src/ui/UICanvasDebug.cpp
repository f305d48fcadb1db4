/*
 * Wires five developer buttons in Awake, provided the device reports a debug build; otherwise
 * Awake ends before any handler is added. Four handlers each forward to one GameManager call and
 * do nothing when no manager exists. The fifth works on the canvas itself, flipping the opacity of
 * the action buttons and whether they take clicks.
 */
#include "ui/UICanvasDebug.h"

#include "game/GameManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/UiWidgets.h"

void UICanvasDebug::Awake()
{
    if (!Service<IDevice>::Get().IsDebugBuild()) {
        // Hidden now, gone at the end of the frame: nothing of it can be pressed in the meantime.
        gameObject()->SetActive(false);
        Destroy(gameObject());
        return;
    }
    if (UIButton* b = btnCreative.Get())
        b->onClick.Add(this, &UICanvasDebug::OnClickCreative);
    if (UIButton* b = btnNextLevel.Get())
        b->onClick.Add(this, &UICanvasDebug::OnClickNextLevel);
    if (UIButton* b = btnResetProgress.Get())
        b->onClick.Add(this, &UICanvasDebug::OnClickResetProgress);
    if (UIButton* b = btnRestartLevelRandom.Get())
        b->onClick.Add(this, &UICanvasDebug::OnClickRestartLevelRandom);
    if (UIButton* b = btnShowHideButtons.Get())
        b->onClick.Add(this, &UICanvasDebug::OnClickShowHideButtons);
}

void UICanvasDebug::OnClickCreative()
{
    if (GameManager* gm = GameManager::Instance())
        gm->LoadCreative();
}

void UICanvasDebug::OnClickNextLevel()
{
    if (GameManager* gm = GameManager::Instance())
        gm->NextLevel();
}

void UICanvasDebug::OnClickResetProgress()
{
    if (GameManager* gm = GameManager::Instance())
        gm->ResetProgress();
}

void UICanvasDebug::OnClickRestartLevelRandom()
{
    if (GameManager* gm = GameManager::Instance())
        gm->RestartLevel(true);
}

void UICanvasDebug::OnClickShowHideButtons()
{
    CanvasGroup* group = canvasGroup.Get();
    if (!group)
        return;
    // Exactly 1 counts as visible: 1 becomes 0, while 0 or a part-faded 0.5 becomes 1.
    group->alpha = group->alpha == 1.0f ? 0.0f : 1.0f;
    const bool usable = group->alpha == 1.0f;
    // The show/hide button is left out, or nothing on the canvas could bring the others back.
    for (const Ref<UIButton>& b : {btnResetProgress, btnRestartLevelRandom, btnCreative, btnNextLevel})
        if (UIButton* button = b.Get())
            button->interactable = usable;
}
