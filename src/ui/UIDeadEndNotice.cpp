/*
 * Watches for a board the player cannot move on and runs a notice with pulsing rings. A finished
 * turn only sets a pending flag; Update keeps it until the controller waits for the user, then
 * tests the board once and shows or hides on a change. Level starts, restarts and completions
 * clear the flag and hide at once. Start and OnDestroy pair the subscriptions through tokens.
 */
#include "ui/UIDeadEndNotice.h"

#include "board/Cell.h"
#include "board/LevelController.h"
#include "board/LevelData.h"
#include "game/GameManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"
#include "platform/engine/UiWidgets.h"

// Tries each filled cell in each swipe direction and stops at the first neighbour found, so a
// board with no filled cells gives false. A finished board may give false too, which is why Update
// also asks IsComplete.
bool UIDeadEndNotice::HasLegalMove(const LevelData& board)
{
    for (Cell* cell : board.GetFilledCells())
        for (const eSwipeDirection dir : SWIPE_DIRECTIONS)
            if (board.GetNextCell(*cell, dir))
                return true;
    return false;
}

void UIDeadEndNotice::Start()
{
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return;
    m_stateToken = gm->OnStateChangedEvent.Add([this](eState s) { OnStateChanged(s); });
    m_levelController = gm->GetLevelController();
    if (LevelController* lc = m_levelController.Get())
        m_turnEndToken = lc->OnTurnEndEvent.Add([this] { m_checkPending = true; });
    Hide();
}

void UIDeadEndNotice::OnDestroy()
{
    if (GameManager* gm = GameManager::Instance())
        gm->OnStateChangedEvent.Remove(m_stateToken);
    if (LevelController* lc = m_levelController.Get())
        lc->OnTurnEndEvent.Remove(m_turnEndToken);
}

void UIDeadEndNotice::OnStateChanged(eState state)
{
    if (state == eState::LevelStarted || state == eState::LevelRestart || state == eState::LevelComplete) {
        // A turn that ended just before the change would otherwise have its check run against the
        // new board.
        m_checkPending = false;
        Hide();
    }
}

void UIDeadEndNotice::Update()
{
    // The board is looked at once per finished turn, when it is the player's again.
    if (!m_checkPending)
        return;
    const LevelController* lc = m_levelController.Get();
    if (!lc || lc->State != eLevelState::WaitingForUser)
        return;
    m_checkPending = false;
    const LevelData* board = lc->Board();
    // Tutorial boards follow a script that always has its next move.
    const bool stuck = board && lc->Level() > 2 && !board->IsComplete() && !HasLegalMove(*board);
    if (stuck && !m_shown)
        Show();
    else if (!stuck && m_shown)
        Hide();
}

void UIDeadEndNotice::Show()
{
    m_shown = true;
    Log::Info("UI: no moves left on level " + Str(m_levelController ? m_levelController->Level() : 0));
    if (GameObject* n = notice.Get()) {
        n->SetActive(true);
        if (CanvasGroup* g = n->GetComponent<CanvasGroup>()) {
            Tweens::Kill(*g);
            g->alpha = 0.0f;
            Tweens::Fade(*g, 1.0f, FADE);
        }
    }
    for (const Ref<GameObject>& r : pulseRings) {
        GameObject* ring = r.Get();
        if (!ring)
            continue;
        ring->SetActive(true);
        Tweens::Kill(ring->transform());
        // Restart loops jump back to the value the tween began with. Started from a leftover 1.15,
        // the ring would pulse between 1.15 and 1.3 instead of from 1.
        ring->transform().SetLocalScale(Vec3(1.0f));
        Tweens::Scale(ring->transform(), 1.3f, PULSE).SetEase(eEase::OutCubic).SetLoops(-1, eLoopType::Restart);
        // Fades over the same 1.1 seconds as the growth, so the ring is transparent when it jumps
        // back to its small size.
        if (UIImage* img = ring->GetComponent<UIImage>()) {
            Tweens::Kill(*img);
            img->color.a = 0.85f;
            Tweens::Fade(*img, 0.0f, PULSE).SetEase(eEase::OutCubic).SetLoops(-1, eLoopType::Restart);
        }
    }
}

void UIDeadEndNotice::Hide()
{
    m_shown = false;
    if (GameObject* n = notice.Get()) {
        if (CanvasGroup* g = n->GetComponent<CanvasGroup>())
            Tweens::Kill(*g);
        n->SetActive(false);
    }
    for (const Ref<GameObject>& r : pulseRings)
        if (GameObject* ring = r.Get()) {
            // The pulses loop without end, so they run until killed here.
            Tweens::Kill(ring->transform());
            if (UIImage* img = ring->GetComponent<UIImage>())
                Tweens::Kill(*img);
            ring->SetActive(false);
        }
}
