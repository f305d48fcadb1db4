#include "SoakInvariants.h"

#include "board/AnimationEvents.h"
#include "board/Cell.h"
#include "game/PoolManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

#include <vector>

namespace {

const char* Name(eState s)
{
    switch (s) {
    case eState::None: return "None";
    case eState::LevelStarted: return "LevelStarted";
    case eState::LevelRestart: return "LevelRestart";
    case eState::LevelComplete: return "LevelComplete";
    case eState::Painting: return "Painting";
    case eState::WaitForTap: return "WaitForTap";
    case eState::StartFinalAnimation: return "StartFinalAnimation";
    case eState::FinalAnimationComplete: return "FinalAnimationComplete";
    }
    return "?";
}

const char* Name(eLevelState s)
{
    switch (s) {
    case eLevelState::WaitingForUser: return "WaitingForUser";
    case eLevelState::Busy: return "Busy";
    case eLevelState::LevelComplete: return "LevelComplete";
    case eLevelState::WaitingForRestart: return "WaitingForRestart";
    }
    return "?";
}

// The game flow's transitions, the post-level sequence's included. One step at a time: the
// checker sees every announced change as it is raised and every silent one at the end of its frame.
bool GameTransitionAllowed(eState from, eState to)
{
    if (from == to || to == eState::LevelStarted)
        return true;
    switch (to) {
    case eState::LevelRestart:
    case eState::LevelComplete: return from == eState::LevelStarted || from == eState::LevelRestart;
    case eState::Painting: return from == eState::LevelComplete;
    case eState::WaitForTap: return from != eState::None;
    case eState::None: return from == eState::WaitForTap;
    case eState::FinalAnimationComplete: return from == eState::None;
    default: return false;
    }
}

// The board's transitions as seen once a frame: a refusal, flip or undo takes several frames, so
// WaitingForUser -> Busy -> WaitingForUser never fits in one, and a new level may start at once.
bool LevelTransitionAllowed(eLevelState from, eLevelState to)
{
    if (from == to || to == eLevelState::Busy)
        return true;
    switch (to) {
    case eLevelState::WaitingForUser: return from == eLevelState::Busy;
    case eLevelState::LevelComplete: return from == eLevelState::Busy;
    default: return false;
    }
}

} // namespace

void SoakInvariants::Start()
{
    m_gm = GameManager::Instance();
    if (GameManager* gm = m_gm.Get()) {
        m_gameState = gm->State;
        m_stateToken = gm->OnStateChangedEvent.Add([this](eState s) { OnStateChanged(s); });
    }
}

void SoakInvariants::OnDestroy()
{
    if (GameManager* gm = m_gm.Get())
        gm->OnStateChangedEvent.Remove(m_stateToken);
}

void SoakInvariants::Break(const std::string& what)
{
    ++m_breaks;
    const std::string line = "frame " + std::to_string(Time::frameCount()) + ": " + what;
    if (m_described.size() < MAX_DESCRIBED) {
        m_described.push_back(line);
        Log::Error("SOAK: " + line);
    }
}

void SoakInvariants::OnStateChanged(eState state) { CheckGameState(state, "announced"); }

void SoakInvariants::CheckGameState(eState state, const char* when)
{
    if (!GameTransitionAllowed(m_gameState, state))
        Break(std::string("game state ") + Name(m_gameState) + " -> " + Name(state) + " (" + when + ")");
    m_gameState = state;
}

void SoakInvariants::LateUpdate()
{
    ++m_frames;
    GameManager* gm = m_gm.Get();
    if (!gm)
        return;
    CheckGameState(gm->State, "silent");
    if (LevelController* lc = gm->GetLevelController())
        CheckBoard(*lc);
}

void SoakInvariants::CheckBoard(LevelController& lc)
{
    if (m_levelStateSeen && !LevelTransitionAllowed(m_levelState, lc.State))
        Break(std::string("board state ") + Name(m_levelState) + " -> " + Name(lc.State));
    if (lc.State == eLevelState::LevelComplete && m_levelState != eLevelState::LevelComplete)
        ++m_wins;
    m_levelState = lc.State;
    m_levelStateSeen = true;

    m_busyFrames = lc.State == eLevelState::Busy ? m_busyFrames + 1 : 0;
    if (m_busyFrames == MAX_BUSY_FRAMES + 1)
        Break("the board has been busy for " + std::to_string(MAX_BUSY_FRAMES) + " frames on level " +
              std::to_string(lc.Level()));

    LevelData* board = lc.Board();
    if (!board)
        return;
    int total = 0, units = 0;
    for (const Ref<Cell>& ref : board->Cells())
        if (const Cell* cell = ref.Get()) {
            for (const UnitPtr& unit : cell->UnitList())
                total += unit->Id();
            units += static_cast<int>(cell->UnitList().size());
        }
    if (lc.BoardSerial() != m_boardSerial) {
        m_boardSerial = lc.BoardSerial();
        m_unitTotal = total;
        m_idleSeen = false;
        m_quietFrames = 0;
        ++m_boards;
    } else if (total != m_unitTotal) {
        Break("the unit total of level " + std::to_string(lc.Level()) + " went from " + std::to_string(m_unitTotal) +
              " to " + std::to_string(total));
        m_unitTotal = total;
    }
    if (lc.State == eLevelState::LevelComplete && !board->IsComplete())
        Break("level " + std::to_string(lc.Level()) + " is complete with " + std::to_string(board->BusyCellsCount()) +
              " stacks left");
    if (lc.State == eLevelState::WaitingForUser && board->IsComplete())
        Break("level " + std::to_string(lc.Level()) + " is won but still takes moves");

    std::vector<AnimationEvents*> rigs;
    Scene::Active()->FindObjectsOfType(rigs);
    int playing = 0;
    for (const AnimationEvents* rig : rigs)
        playing += rig->IsPlaying() ? 1 : 0;
    if (playing > 1)
        Break(std::to_string(playing) + " moves, undos or refusals animate at once");
    if (playing > 0 && lc.State == eLevelState::WaitingForUser)
        Break("a move animates while the board takes the next one");

    // Sounds play from copies that go when their clip ends (a button's click, a landing): count
    // objects once nothing has touched the game and the board has stood still long enough for those
    // to go.
    const InputState& input = Input::State();
    const bool touched = !input.touches.empty() || !input.keysUp.empty() || input.mouseHeld || input.mouseUp;
    m_quietFrames = lc.State == eLevelState::WaitingForUser && playing == 0 && !touched ? m_quietFrames + 1 : 0;
    if (m_quietFrames > 0 && m_quietFrames % SETTLE_FRAMES == 0)
        CheckObjects(lc, units);
}

void SoakInvariants::CheckObjects(LevelController& lc, int units)
{
    const size_t objects = Scene::Active()->ObjectCount();
    const int cells = static_cast<int>(lc.Board()->Cells().size());
    // The pools grow the first time something is needed (the first refusal's rig, say); growth
    // that comes with new pooled objects is theirs, growth without it is a leak.
    const PoolManager* pool = PoolManager::Instance();
    const size_t pooled = pool ? pool->CountAll() : 0;
    const bool poolGrew = pooled > m_pooled;
    m_pooled = pooled;
    if (!m_idleSeen) {
        // A board no bigger than one the pools already served must not need more objects.
        if (cells <= m_peakCells && units <= m_peakUnits && objects > m_peakObjects && !poolGrew)
            Break("level " + std::to_string(lc.Level()) + " starts with " + std::to_string(objects) +
                  " objects, more than the " + std::to_string(m_peakObjects) + " of a bigger board before");
        m_idleSeen = true;
        m_idleObjects = objects;
    } else if (objects > m_idleObjects) {
        if (!poolGrew)
            Break("level " + std::to_string(lc.Level()) + " grew from " + std::to_string(m_idleObjects) + " to " +
                  std::to_string(objects) + " objects between two quiet moments");
        m_idleObjects = objects;
    }
    m_peakObjects = std::max(m_peakObjects, objects);
    m_peakCells = std::max(m_peakCells, cells);
    m_peakUnits = std::max(m_peakUnits, units);
}
