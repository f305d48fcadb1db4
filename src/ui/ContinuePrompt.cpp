/*
 * Follows the game's state changes: the celebration's end arms a short delay, Update counts it
 * down and shows the panel, and a click or key release then leads to Continue, which hides the
 * panel and asks for the next level. Any other state disarms it.
 */
#include "ui/ContinuePrompt.h"

#include "game/GameManager.h"
#include "game/SoundController.h"
#include "platform/engine/Input.h"
#include "platform/engine/Tween.h"
#include "platform/engine/UiWidgets.h"

void ContinuePrompt::Start()
{
    m_gm = GameManager::Instance();
    if (GameManager* gm = m_gm.Get())
        m_stateToken = gm->OnStateChangedEvent.Add([this](eState s) { OnStateChanged(s); });
    if (GameObject* p = panel.Get()) {
        p->SetActive(false);
        if (auto* click = p->GetComponent<UIPointerClick>())
            click->onPointerClick.Add([this](Vec2) { Continue(); });
    }
}

void ContinuePrompt::OnDestroy()
{
    if (GameManager* gm = m_gm.Get())
        gm->OnStateChangedEvent.Remove(m_stateToken);
}

void ContinuePrompt::OnStateChanged(eState state)
{
    // Each notification restarts the delay, and a state other than the celebration's end also
    // takes down a prompt already showing.
    m_won = state == eState::FinalAnimationComplete;
    m_wonFor = 0.0f;
    if (!m_won && m_shown) {
        m_shown = false;
        if (GameObject* p = panel.Get())
            p->SetActive(false);
    }
}

void ContinuePrompt::Update()
{
    if (!m_won)
        return;
    if (!m_shown) {
        // Let the black hole close before offering to move on.
        m_wonFor += Time::deltaTime();
        // With frames of 0.06 s the sum runs 0.06, 0.12, 0.18, 0.24, so the prompt appears on the
        // fourth.
        if (m_wonFor >= SHOW_DELAY)
            Show();
        // Keys are not read on the frame that shows the prompt.
        return;
    }
    if (Input::GetKeyUp(eKey::Enter) || Input::GetKeyUp(eKey::Space))
        Continue();
}

void ContinuePrompt::Show()
{
    m_shown = true;
    GameObject* p = panel.Get();
    if (!p)
        return;
    p->SetActive(true);
    if (CanvasGroup* g = group.Get()) {
        g->alpha = 0.0f;
        Tweens::Fade(*g, 1.0f, 0.35f);
    }
}

void ContinuePrompt::Continue()
{
    if (!m_shown)
        return;
    // Cleared before the level changes, so a click and a key release in the same frame advance
    // only one level.
    m_won = false;
    m_shown = false;
    if (GameObject* p = panel.Get())
        p->SetActive(false);
    if (SoundController* sound = SoundController::Instance())
        sound->PlayClickButton();
    if (GameManager* gm = m_gm.Get())
        gm->NextLevel();
}
