/*
 * Keeps a target, taken from the level controller at each turn end, and a shown value that Update
 * moves toward it. InitOnStartLevel zeroes both and subscribes to the current controller, so it
 * has to run before turns can move the bar.
 */
#include "ui/UILevelProgress.h"

#include "board/LevelController.h"
#include "game/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/UiWidgets.h"

void UILevelProgress::InitOnStartLevel()
{
    GameManager* gm = GameManager::Instance();
    LevelController* lc = gm ? gm->GetLevelController() : nullptr;
    if (txtUserLevel && gm)
        txtUserLevel->text = Str(gm->GetUserProgress().Level());
    // Subscribed once, however often levels start and restart.
    if (lc != m_levelController.Get()) {
        // The token belongs to the old controller and must be used before it is overwritten.
        if (LevelController* old = m_levelController.Get())
            old->OnTurnEndEvent.Remove(m_turnEndToken);
        m_levelController = lc;
        m_turnEndToken = lc ? lc->OnTurnEndEvent.Add([this] { OnTurnEnd(); }) : 0;
    }
    m_nextValue = 0.0f;
    m_currentValue = 0.0f;
    SetFill(0.0f);
}

void UILevelProgress::OnDestroy()
{
    if (LevelController* lc = m_levelController.Get())
        lc->OnTurnEndEvent.Remove(m_turnEndToken);
}

void UILevelProgress::OnTurnEnd()
{
    if (LevelController* lc = m_levelController.Get())
        m_nextValue = lc->Progress();
}

void UILevelProgress::Update()
{
    // With 0.5 shown and the target dropping to 0.25, the bar holds at 0.5 until progress passes
    // that.
    if (m_nextValue > m_currentValue) {
        m_currentValue += Time::deltaTime();
        SetFill(m_currentValue);
    }
}

void UILevelProgress::SetFill(float value)
{
    if (UIImage* img = imgLevelProgress.Get())
        img->SetFillAmount(value);
}
