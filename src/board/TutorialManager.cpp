/*
 * Loops a hand between two cells to show the next scripted move. ShowHand takes the step from the
 * board, resolves it to a pair of cells and starts MoveHand, whose tween and pause routine then
 * restart each other until HideHand stops them. Levels count from 1, while both tables are keyed
 * from 0. HideHand keeps the current pair for GetNextCell; Clear drops it too.
 */
#include "board/TutorialManager.h"

#include "board/Cell.h"
#include "board/LevelData.h"
#include "game/UserProgress.h"
#include "platform/engine/Log.h"
#include "platform/engine/Tween.h"

#include <algorithm>

namespace {

// Order matters: the first two squares become the waffles, and the scripted moves refer to squares
// by index.
const std::map<int, std::vector<GridPos>>& TutorSquares()
{
    static const std::map<int, std::vector<GridPos>> squares = {
        {0, {{0, 0}, {1, 0}}},
        {1, {{0, 0}, {1, 0}, {0, -2}, {0, -1}, {2, 1}, {1, 1}}},
    };
    return squares;
}

} // namespace

// Level 2 opens with {4, 5}, square (2, 1) onto (1, 1), and ends with {0, 1}, (0, 0) onto (1, 0).
TutorialManager::TutorialManager()
    : DictCellsTutor(TutorSquares()), dictCellsOrderTutor{
                                          {0, {{1, 0}}},
                                          {1, {{4, 5}, {2, 3}, {5, 1}, {3, 0}, {0, 1}}},
                                      }
{}

void TutorialManager::Awake()
{
    if (GameObject* h = hand.Get())
        h->SetActive(false);
}

bool TutorialManager::TutorialIsActive() const { return UserProgress().Level() < 3; }

std::vector<GridPos> TutorialManager::GetCellPositions(int lvl)
{
    auto it = TutorSquares().find(lvl - 1);
    return it == TutorSquares().end() ? std::vector<GridPos>{} : it->second;
}

bool TutorialManager::HasStep(int lvl, int step) const
{
    auto it = dictCellsOrderTutor.find(lvl - 1);
    return it != dictCellsOrderTutor.end() && step >= 0 && step < static_cast<int>(it->second.size());
}

// Call HasStep first: at() throws for an unknown level or step.
GridPos TutorialManager::GetCellPosition(int lvl, int step, int order) const
{
    const Step& s = dictCellsOrderTutor.at(lvl - 1).at(static_cast<size_t>(step));
    const int index = order == 0 ? s.first : s.second;
    return DictCellsTutor.at(lvl - 1).at(static_cast<size_t>(index));
}

std::optional<TutorialManager::PairPosition> TutorialManager::GetCellForTutor(int step) const
{
    if ((m_level != 1 && m_level != 2) || !m_levelData || !HasStep(m_level, step))
        return std::nullopt;
    PairPosition pair{m_levelData->GetCell(GetCellPosition(m_level, step, 0)),
                      m_levelData->GetCell(GetCellPosition(m_level, step, 1))};
    // A board not built from the tutorial table may lack a square: show nothing then.
    if (!pair.Start || !pair.End)
        return std::nullopt;
    return pair;
}

void TutorialManager::ShowHand(int lvl, LevelData* data)
{
    Log::Info("Show Hand!");
    // While the hand is up further calls do nothing, so HideHand or Clear has to come before the
    // next step is shown.
    if (m_handIsShown || !TutorialIsActive() || !data)
        return;
    m_levelData = data;
    m_level = lvl;
    StopAllRoutines();
    m_step = data->Step();
    m_currentPair = GetCellForTutor(m_step);
    if (!m_currentPair)
        return;
    const Cell& start = *m_currentPair->Start;
    const Cell& end = *m_currentPair->End;
    // High enough to pass over the taller stack: 3 pieces against 1 give 3 * 0.2 + 0.2 = 0.8.
    const float h =
        static_cast<float>(std::max(start.UnitList().size(), end.UnitList().size())) * Unit::ITEM_HEIGHT + 0.2f;
    const Vec3 s = start.transform().position();
    const Vec3 e = end.transform().position();
    m_currentStartPosition = {s.x, h, s.z};
    m_handIsShown = true;
    MoveHand(m_currentStartPosition, {e.x, h, e.z});
}

void TutorialManager::MoveHand(Vec3 start, Vec3 end)
{
    GameObject* h = hand.Get();
    if (!h)
        return;
    Tweens::Kill(h->transform());
    h->SetActive(true);
    h->transform().SetPosition(start);
    // The tween can finish after this component is gone, so the callback goes through a Ref it can
    // test.
    Ref<TutorialManager> self(this);
    Tweens::Move(h->transform(), end, 1.0f).SetEase(eEase::OutQuart).OnComplete([self, start, end]() {
        TutorialManager* tm = self.Get();
        if (!tm)
            return;
        if (GameObject* hh = tm->hand.Get())
            hh->SetActive(false);
        tm->StartRoutine(tm->RestartHandAfterPause(start, end));
    });
}

Routine TutorialManager::RestartHandAfterPause(Vec3 start, Vec3 end)
{
    co_await WaitSeconds(0.5f);
    MoveHand(start, end);
}

// The loop is either gliding or waiting, so both the tween and the routine must be stopped;
// leaving one would bring the hand back.
void TutorialManager::HideHand()
{
    m_handIsShown = false;
    StopAllRoutines();
    if (GameObject* h = hand.Get()) {
        Tweens::Kill(h->transform());
        h->SetActive(false);
    }
}

void TutorialManager::Clear()
{
    m_step = -1;
    // The pair belongs to the board as it was: after a restart it would lead a swipe made during
    // the number reveal onto the old step's target.
    m_currentPair.reset();
    HideHand();
}

Cell* TutorialManager::GetNextCell(const Cell& from) const
{
    // Matches by square, and gives null for any cell but the hinted start.
    if (m_currentPair && m_currentPair->Start && m_currentPair->Start->Position() == from.Position())
        return m_currentPair->End.Get();
    return nullptr;
}
