/*
 * Drives a level as a state machine in which State is the gate: touches are polled only in
 * WaitingForUser, and the animations run under Busy. StartLevel clears the old board, builds a new
 * one and starts FallDown, which launches ShowNumbers and hands the turn to the player. A swipe
 * goes through OnSwipeComplete and DoSwipe to either DoFlipFlop or DoBend, whose completion
 * handlers give the turn back or declare the level complete. DoUndo plays the newest command of
 * the history backwards. Completion callbacks compare m_round with the round they began in, so a
 * late ending cannot touch a newer board.
 */
#include "board/LevelController.h"

#include "board/AnimationEvents.h"
#include "board/Cell.h"
#include "board/TutorialManager.h"
#include "game/Constants.h"
#include "game/GameManager.h"
#include "game/IListExtensions.h"
#include "game/PoolManager.h"
#include "game/SoundController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "scene/CameraController.h"
#include "services/AnalyticsController.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

TutorialManager* Tutorial() { return TutorialManager::Instance(); }

uint64_t g_lastBoardSerial = 0;

// The direction a stack really travels from one square to its neighbour; None if they are not
// neighbours.
eSwipeDirection DirectionBetween(GridPos from, GridPos to)
{
    const GridPos d(to.x - from.x, to.y - from.y);
    for (const eSwipeDirection dir : SWIPE_DIRECTIONS)
        if (d == GridStep(dir))
            return dir;
    return eSwipeDirection::None;
}

} // namespace

void LevelController::Awake()
{
    m_inputHandler = std::make_unique<InputHandler>();
    m_inputHandler->OnButtonUpEvent.Add(this, &LevelController::OnSwipeComplete);
}

void LevelController::OnDestroy()
{
    if (m_inputHandler)
        m_inputHandler->OnButtonUpEvent.Remove(this, &LevelController::OnSwipeComplete);
}

void LevelController::Update()
{
    // Swipes are neither detected nor queued while the board is busy.
    if (State == eLevelState::WaitingForUser && m_inputHandler)
        m_inputHandler->TouchUpdate();
}

HistoryController& LevelController::History()
{
    if (!m_history)
        m_history = std::make_unique<HistoryController>();
    return *m_history;
}

// Falls back to the global instance until StartLevel has stored a manager.
GameManager* LevelController::Manager() const { return m_gm ? m_gm.Get() : GameManager::Instance(); }

// The total doubles with progress: levels 1, 2 and 3 give 2, 4 and 8, then come bands of 16, 32
// and 64. From level 21 the exponent grows by one per ten levels up to 9, so 21 gives 128, 31
// gives 256 and 41 onwards 512. The level is read from the user progress, not from m_level, and is
// 1 when there is no manager.
int LevelController::CalculateGodNumber() const
{
    const GameManager* gm = Manager();
    const int level = gm ? gm->GetUserProgress().Level() : 1;
    int total;
    if (level <= 3)
        total = 1 << std::max(level, 0);
    else if (level <= 5)
        total = 16;
    else if (level <= 10)
        total = 32;
    else if (level <= 20)
        total = 64;
    else
        total = 1 << std::min(7 + (level - 21) / 10, 9);
    Log::Info("LEVEL CONTROLLER: level:" + std::to_string(level) + ", God Number: " + std::to_string(total));
    return total;
}

void LevelController::StartLevel(GameManager* gm, int lvl, bool creative)
{
    // Stored first, because CalculateGodNumber below reads the progress through it.
    m_gm = gm;
    m_level = lvl;
    State = eLevelState::Busy;
    History().Clear();
    StopAllRoutines();
    // The old cells go back to the pool here, before the new LevelData draws its own from it.
    Clear();
    m_GodNumber = CalculateGodNumber();
    SetBoard(std::make_unique<LevelData>(m_GodNumber, creative ? Constants::LEVEL_CREATIVE : lvl));
    PrepareCamera();
    StartRoutine(FallDown());
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendEvent(eAnalyticsEventType::LevelStart, {std::to_string(lvl)});
}

void LevelController::RestartLevel(bool rnd)
{
    // Before the first level (the consent wait) there is no board to refill.
    if (!rnd && !m_levelData)
        return;
    // Callbacks of moves begun before the restart now fail their round test, so they cannot end
    // the turn on the refilled board.
    ++m_round;
    StopAllRoutines();
    ClearOnRestart();
    State = eLevelState::Busy;
    History().Clear();
    if (rnd) {
        if (m_levelData)
            m_levelData->Clear();
        const int total = 1 << Random::Range(1, 10);
        SetBoard(std::make_unique<LevelData>(total, m_level));
    } else if (m_levelData) {
        m_levelData->Restart();
    }
    PrepareCamera();
    StartRoutine(FallDown());
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SendEvent(eAnalyticsEventType::LevelRestart, {std::to_string(m_level)});
}

void LevelController::PrepareCamera()
{
    if (!m_levelData)
        return;
    if (CameraController* cam = CameraController::Instance())
        cam->SetCameraPosition(m_levelData->GetAveragePosition(), m_levelData->GetFieldWidth());
}

void LevelController::Clear()
{
    // The fall and the number reveal walk the board's units: they must not outlive it.
    ++m_round;
    StopAllRoutines();
    if (TutorialManager* t = Tutorial())
        t->Clear();
    History().Clear();
    if (m_levelData) {
        m_levelData->Clear();
        SetBoard(nullptr);
    }
    // A flip, undo or refusal still playing belongs to the board just dropped: left to finish, its
    // ending would move pieces the next board now uses and hand that board the turn mid-intro.
    std::vector<AnimationEvents*> rigs;
    if (Scene* scene = Scene::Active())
        scene->FindObjectsOfType(rigs);
    PoolManager* pool = PoolManager::Instance();
    for (AnimationEvents* rig : rigs)
        if (rig->IsPlaying()) {
            rig->Stop();
            if (pool)
                pool->Back(rig->gameObject());
        }
}

// Assigning destroys the old board. SetBoard itself does not return the old cells to the pool, so
// callers run LevelData::Clear first.
void LevelController::SetBoard(std::unique_ptr<LevelData> board)
{
    m_levelData = std::move(board);
    m_boardSerial = m_levelData ? ++g_lastBoardSerial : 0;
}

void LevelController::ClearOnRestart()
{
    if (TutorialManager* t = Tutorial())
        t->Clear();
    if (m_levelData)
        m_levelData->ClearOnRestart();
}

// Drops the bottom unit of each filled cell from FALL_HEIGHT after its own random delay, then lets
// it bounce once. In each pair the float is the remaining delay while Frozen, then the progress
// from 0 to 1 of the current phase. Raw unit pointers are held across frames, so the routine must
// be stopped before the units go.
Routine LevelController::FallDown()
{
    State = eLevelState::Busy;
    m_levelData->DisableNumbers();
    std::vector<std::pair<Unit*, float>> falling;
    for (Unit* unit : m_levelData->GetUnitZeroLevel()) {
        unit->SetState(Unit::eState::Frozen);
        if (GameObject* root = unit->RootObject()) {
            const Vec3 p = root->transform().position();
            root->transform().SetPosition({p.x, Unit::FALL_HEIGHT, p.z});
        }
        falling.emplace_back(unit, Random::Range(0.0f, 0.3f));
    }
    bool finished = false;
    while (true) {
        finished = true;
        for (auto& [unit, t] : falling) {
            if (unit->State() == Unit::eState::Ready)
                continue;
            finished = false;
            const float dt = Time::deltaTime();
            float height = 0.0f;
            switch (unit->State()) {
            case Unit::eState::Frozen:
                t -= dt;
                if (t <= 0.0f) {
                    unit->SetState(Unit::eState::FallingDown);
                    t = 0.0f;
                }
                continue; // it starts moving next frame
            case Unit::eState::FallingDown: {
                // Rate 2 makes the fall last half a second. The cosine starts flat and steepens,
                // so the unit speeds up; at 1 it gives 0, leaving the rest height of 0.1.
                t += 2.0f * dt;
                // The height uses a clamped copy: a long frame may carry t to 1.2, where the
                // cosine is negative and would sink the unit below its rest height.
                float at = t;
                if (t >= 1.0f) {
                    unit->SetState(Unit::eState::Bouncing);
                    t = 0.0f;
                    at = 1.0f;
                }
                height = Unit::FALL_HEIGHT * std::cos(at * PI / 2.0f) + 0.1f;
                break;
            }
            case Unit::eState::Bouncing: {
                // Rate 4 makes the bounce last a quarter of a second. The sine lifts the unit to
                // 0.6 at the halfway mark and brings it back to 0.1.
                t += 4.0f * dt;
                float at = t;
                if (t >= 1.0f) {
                    unit->SetState(Unit::eState::Ready);
                    at = 1.0f;
                }
                height = 0.5f * std::sin(at * PI) + 0.1f;
                break;
            }
            case Unit::eState::Ready: break;
            }
            if (GameObject* root = unit->RootObject()) {
                const Vec3 p = root->transform().position();
                root->transform().SetPosition({p.x, height, p.z});
            }
        }
        co_await NextFrame();
        // True only when a whole pass met nothing but Ready units, which is the pass after the
        // last bounce ended; an empty list gets here after one frame.
        if (finished)
            break;
    }
    if (GameManager* gm = Manager())
        gm->DoMediumVibrate();
    // Started, not awaited: the reveal runs beside the player's first moves.
    StartRoutine(ShowNumbers());
    OnFallDownCompleteEvent.Raise();
    State = eLevelState::WaitingForUser;
}

Routine LevelController::ShowNumbers()
{
    std::vector<Cell*> cells = m_levelData->GetFilledCells();
    IListExtensions::Shuffle(cells);
    const size_t count = cells.size();
    for (size_t i = 0; i < count; ++i) {
        // The board takes moves while the numbers come out: a stack moved away meanwhile leaves
        // its square empty, and an empty square shows no number.
        if (const Cell* cell = m_levelData->GetCell(cells[i]->Position()); cell && !cell->UnitList().empty())
            m_levelData->EnableNumber(cell->Position());
        co_await EndOfFrame();
    }
    m_levelData->EnableGlow();
    if (TutorialManager* t = Tutorial())
        t->ShowHand(m_level, m_levelData.get());
}

void LevelController::OnSwipeComplete(Cell* cell, eSwipeDirection dir)
{
    if (State == eLevelState::Busy || !cell)
        return;
    DoSwipe(cell, dir);
}

void LevelController::DoSwipe(Cell* cell, eSwipeDirection dir)
{
    TutorialManager* tutorial = Tutorial();
    if (tutorial)
        tutorial->HideHand();
    State = eLevelState::Busy;
    Cell* target = nullptr;
    // Up to level 2 the tutorial names the target and dir plays no part in choosing it; from level
    // 3 the rules in LevelData decide.
    if (m_level <= 2)
        target = tutorial ? tutorial->GetNextCell(*cell) : nullptr;
    else if (m_levelData)
        target = m_levelData->GetNextCell(*cell, dir);
    if (!target) {
        DoBend(cell, dir);
        return;
    }
    if (cell->IsWaffle()) {
        if (target->IsWaffle())
            m_levelData->DisableGlow(false);
        else
            cell->DisableGlow(false);
    }
    // The tutorial accepts a swipe in any direction; the stack still somersaults toward its target.
    const eSwipeDirection travel = DirectionBetween(cell->Position(), target->Position());
    DoFlipFlop(cell, target, travel != eSwipeDirection::None ? travel : dir);
}

void LevelController::DoFlipFlop(Cell* from, Cell* to, eSwipeDirection dir, std::function<void(Cell*)> callback)
{
    auto command = std::make_shared<FlipCommand>(from, to, dir);
    History().AddCommand(command);
    // Two guards: self is checked for a controller that is gone, and the captured round for a
    // board that was replaced or refilled. A given callback takes the place of
    // OnCompleteFlipCommand, so whoever passes one also takes over ending the turn.
    command->OnCompleteCommandEvent.Add(
        [self = Ref<LevelController>(this), round = m_round, callback = std::move(callback)](Cell* cell) {
            LevelController* lc = self.Get();
            if (!lc || lc->m_round != round)
                return;
            if (callback)
                callback(cell);
            else
                lc->OnCompleteFlipCommand(cell);
        });
    command->Execute();
}

void LevelController::DoBend(Cell* cell, eSwipeDirection dir)
{
    cell->DoBend(dir, [self = Ref<LevelController>(this), round = m_round]() {
        if (LevelController* lc = self.Get(); lc && lc->m_round == round)
            lc->OnCompleteBend();
    });
}

// A refused move adds nothing to the history, so the turn goes back to the player without a win
// test and without OnTurnEndEvent.
void LevelController::OnCompleteBend()
{
    State = eLevelState::WaitingForUser;
    if (GameManager* gm = Manager())
        gm->DoFailureVibrate();
    if (TutorialManager* t = Tutorial())
        t->ShowHand(m_level, m_levelData.get());
}

void LevelController::OnCompleteFlipCommand(Cell* cell)
{
    // Must come before the landing bounce is started; the other way round it would stop the bounce
    // as well.
    StopAllRoutines();
    if (GameManager* gm = Manager())
        gm->DoMediumVibrate();
    if (cell) {
        StartRoutine(cell->Bounce([]() {
            if (SoundController* sound = SoundController::Instance())
                sound->PlayTurnSandwich();
        }));
    }
    CheckComplete();
}

void LevelController::CheckComplete()
{
    OnTurnEndEvent.Raise();
    if (m_levelData && m_levelData->IsComplete()) {
        GameManager* gm = Manager();
        if (gm)
            gm->DoSuccessVibrate();
        // State is set before the manager is told, and nothing is written after the call, so a
        // state set from within it survives.
        State = eLevelState::LevelComplete;
        if (gm)
            gm->LevelComplete(*m_levelData);
        return;
    }
    State = eLevelState::WaitingForUser;
    if (TutorialManager* t = Tutorial())
        t->ShowHand(m_level, m_levelData.get());
}

void LevelController::DoUndo(bool forced)
{
    if (!forced && State == eLevelState::Busy)
        return;
    if (TutorialManager* t = Tutorial())
        t->HideHand();
    FlipCommandPtr command = History().GetLastCommand();
    // Leaving before State becomes Busy matters: with no command to play, no completion would come
    // to set it back.
    if (!command)
        return;
    State = eLevelState::Busy;
    command->OnCompleteUndoEvent.Add([self = Ref<LevelController>(this), round = m_round](Cell* cell) {
        if (LevelController* lc = self.Get(); lc && lc->m_round == round)
            lc->OnCompleteUndo(cell);
    });
    command->Undo();
}

void LevelController::OnCompleteUndo(Cell* cell)
{
    State = eLevelState::WaitingForUser;
    if (cell && cell->IsWaffle())
        cell->EnableGlow();
    if (TutorialManager* t = Tutorial())
        t->ShowHand(m_level, m_levelData.get());
    // Raised last, when State already admits input again; after a flip, CheckComplete raises it
    // before State leaves Busy.
    OnTurnEndEvent.Raise();
}
