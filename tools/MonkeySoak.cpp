/*
 * Sends a stream of weighted random input to the game through a headless backend and gathers what
 * the invariant checker counted. Run loops over PickAction and Do until enough events have been
 * sent; Do handles an action itself or hands it to a helper, and comes back with the number of
 * events to count. Fingers that stay down between actions are tracked in m_fingerDown, so Down
 * takes a free one and Move, Up and Cancel a held one. Taps, button presses and bonus strokes
 * begin and end within one call and leave those flags alone.
 */
#include "MonkeySoak.h"

#include "AutoplayBot.h"
#include "PaintBot.h"
#include "SoakInvariants.h"
#include "Solver.h"
#include "board/Cell.h"
#include "board/LevelController.h"
#include "board/TutorialManager.h"
#include "game/GameManager.h"
#include "paint/CurlController.h"
#include "paint/PaintBoardManager.h"
#include "paint/PaintController.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <array>

namespace {

// Must match the size of the m_finger arrays in the class, which are indexed up to it.
constexpr int FINGERS = 3;
// A swipe is a press, two moves and a lift.
constexpr int SWIPE_EVENTS = 4;
// Frames without a level after which, with nothing on screen to press, the monkey gives consent
// itself, as the bot does (until there is a consent dialog for it to press).
constexpr int CONSENT_PATIENCE = 120;

// The action is held as an int because eAction is private to MonkeySoak and cannot be named here.
struct Weighted {
    int weight;
    int action;
};

} // namespace

MonkeySoak::MonkeySoak(HeadlessBackend& backend, uint64_t seed)
    : m_backend(backend), m_rng(seed ^ 0x6d6f6e6b6579ull), m_bot(std::make_unique<AutoplayBot>(backend))
{}

// Defined here because the header only forward declares AutoplayBot, and unique_ptr needs the
// whole type to delete it.
MonkeySoak::~MonkeySoak() = default;

float MonkeySoak::Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }
// Gives 0 to n - 1. n must be at least 1, so callers that pass a list's size rule out an empty
// list first.
int MonkeySoak::Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

// Draws three times at most, with repeats, so -1 means that no free finger was drawn, not that all
// are held. With one of the three free, the draws miss it about 30 percent of the time (2/3
// cubed).
int MonkeySoak::FreeFinger()
{
    for (int tries = 0; tries < FINGERS; ++tries)
        if (const int f = Below(FINGERS); !m_fingerDown[f])
            return f;
    return -1;
}

// Packs the held fingers at the front of the array and draws one of those slots: with 0 and 2 down
// it holds {0, 2} and Below(2) picks between them. Here -1 does mean that none is held.
int MonkeySoak::HeldFinger()
{
    std::array<int, FINGERS> held{};
    int n = 0;
    for (int f = 0; f < FINGERS; ++f)
        if (m_fingerDown[f])
            held[static_cast<size_t>(n++)] = f;
    return n == 0 ? -1 : held[static_cast<size_t>(Below(n))];
}

MonkeySoak::eAction MonkeySoak::PickAction()
{
    // The weights add up to 100, so each reads as a percentage. Changing one shifts the share of
    // all the others.
    static constexpr Weighted WEIGHTS[] = {
        {14, static_cast<int>(eAction::Down)},      {22, static_cast<int>(eAction::Move)},
        {12, static_cast<int>(eAction::Up)},        {2, static_cast<int>(eAction::Cancel)},
        {6, static_cast<int>(eAction::FastTap)},    {12, static_cast<int>(eAction::StackSwipe)},
        {7, static_cast<int>(eAction::SolverMove)}, {5, static_cast<int>(eAction::Key)},
        {6, static_cast<int>(eAction::Button)},     {6, static_cast<int>(eAction::Mouse)},
        {8, static_cast<int>(eAction::Wait)},
    };
    int total = 0;
    for (const Weighted& w : WEIGHTS)
        total += w.weight;
    int pick = Below(total);
    // Takes each weight off the pick until it falls inside one: 40 less 14 is 26, less 22 is 4,
    // and 4 is under 12, so the action is Up.
    for (const Weighted& w : WEIGHTS) {
        if (pick < w.weight)
            return static_cast<eAction>(w.action);
        pick -= w.weight;
    }
    return eAction::Wait;
}

// Steps 0 to maxFrames frames. When 0 is drawn, the next event can land in the same frame as the
// last one.
void MonkeySoak::StepSome(int maxFrames)
{
    const int frames = Below(maxFrames + 1);
    for (int i = 0; i < frames; ++i)
        m_backend.Step();
}

bool MonkeySoak::SwipeStack()
{
    GameManager* gm = GameManager::Instance();
    LevelController* lc = gm ? gm->GetLevelController() : nullptr;
    LevelData* board = lc ? lc->Board() : nullptr;
    if (!board || board->Cells().empty())
        return false;
    const Cell* cell = board->Cells()[static_cast<size_t>(Below(static_cast<int>(board->Cells().size())))].Get();
    if (!cell || cell->UnitList().empty())
        return false;
    m_bot->Swipe(*cell, SWIPE_DIRECTIONS[static_cast<size_t>(Below(4))]);
    return true;
}

// Tries the bonus first, then the tutorial's pair on levels up to 2, then the solver. Only the
// first move of a plan is played; the next call solves again from a new snapshot, since the
// monkey's other touches may have changed the board by then.
int MonkeySoak::PlaySolverMove()
{
    // A won board's bonus asks for strokes over the canvas and a drag of the sheet's corner:
    // the monkey's own touches seldom finish either.
    if (const int events = PlayBonusMove())
        return events;
    GameManager* gm = GameManager::Instance();
    LevelController* lc = gm ? gm->GetLevelController() : nullptr;
    LevelData* board = lc ? lc->Board() : nullptr;
    if (!board || lc->State != eLevelState::WaitingForUser)
        return false;
    if (lc->Level() <= 2) {
        TutorialManager* tutorial = TutorialManager::Instance();
        const auto& pair = tutorial ? tutorial->CurrentPair() : std::nullopt;
        if (!pair || !pair->Start)
            return 0;
        m_bot->Swipe(*pair->Start, eSwipeDirection::Left);
        return SWIPE_EVENTS;
    }
    const auto plan = Solve(SnapshotBoard(*board));
    if (!plan || plan->empty())
        return 0;
    // The plan names its cell by index into Cells(), so the snapshot has to keep the order of the
    // board's cells.
    const Cell* from = board->Cells()[static_cast<size_t>(plan->front().from)].Get();
    return from && m_bot->Swipe(*from, plan->front().dir) ? SWIPE_EVENTS : 0;
}

// Plays a whole stroke or peel in one call, a point a frame, so Run sends nothing else until the
// finger lifts.
int MonkeySoak::PlayBonusMove()
{
    const PaintBoardManager* b = PaintBoardManager::Instance();
    if (!b)
        return 0;
    std::vector<Vec2> path;
    if (b->Painter() && b->Painter()->IsPainting())
        path = PaintBot::StrokeAcross(Uniform(-1.0f, 1.0f), Below(2) == 0);
    else if (b->Curl() && b->Curl()->GetState() == CurlController::State::Ready)
        path = PaintBot::PeelFromCorner();
    const int finger = path.empty() ? -1 : FreeFinger();
    if (finger < 0)
        return 0;
    m_backend.TouchDown(finger, path.front());
    m_backend.Step();
    for (size_t i = 1; i < path.size(); ++i) {
        m_backend.TouchMove(finger, path[i]);
        m_backend.Step();
    }
    m_backend.TouchUp(finger);
    m_backend.Step();
    // One press, size - 1 moves and one lift: a stroke of 30 points counts as 31 events.
    return static_cast<int>(path.size()) + 1;
}

bool MonkeySoak::PressButton()
{
    std::vector<Component*> controls;
    std::vector<UIButton*> buttons;
    std::vector<UIPointerClick*> clicks;
    Scene::Active()->FindObjectsOfType(buttons);
    Scene::Active()->FindObjectsOfType(clicks);
    for (UIButton* b : buttons)
        if (b->IsInteractable())
            controls.push_back(b);
    controls.insert(controls.end(), clicks.begin(), clicks.end());
    if (controls.empty())
        return false;
    const Component* control = controls[static_cast<size_t>(Below(static_cast<int>(controls.size())))];
    const auto* rect = control->gameObject()->GetComponent<RectTransform>();
    if (!rect)
        return false;
    const PixelRect r = rect->GetScreenRect();
    // Keeps the press between 20 and 80 percent of each side: on a control 100 wide at x 50 it
    // falls between 70 and 130.
    const Vec2 p(r.x + r.width * Uniform(0.2f, 0.8f), r.y + r.height * Uniform(0.2f, 0.8f));
    const int finger = FreeFinger();
    if (finger < 0)
        return false;
    m_backend.TouchDown(finger, p);
    m_backend.Step();
    // Now and then the finger slides off before it lifts: no click.
    if (Below(8) == 0)
        m_backend.TouchMove(finger, p + Vec2(Uniform(-200.0f, 200.0f), Uniform(-200.0f, 200.0f)));
    m_backend.TouchUp(finger);
    m_backend.Step();
    // Counts the presses that slid off as well.
    ++m_result.buttonPresses;
    ++m_result.pressed[control->gameObject()->name()];
    return true;
}

// Actions that break out of the switch count as one event and are followed by 0 to 2 frames. A
// touch action with no finger to use returns 0 without stepping, and Run picks again.
int MonkeySoak::Do(eAction action)
{
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    switch (action) {
    case eAction::Down:
        if (const int f = FreeFinger(); f < 0) {
            return 0;
        } else {
            m_fingerDown[f] = true;
            m_fingerX[f] = Uniform(0.0f, w);
            m_fingerY[f] = Uniform(0.0f, h);
            m_backend.TouchDown(f, {m_fingerX[f], m_fingerY[f]});
        }
        break;
    case eAction::Move:
        if (const int f = HeldFinger(); f < 0) {
            return 0;
        } else {
            // Mostly short drags, sometimes a leap across the screen.
            const float reach = Below(6) == 0 ? w : 60.0f;
            // The finger may go up to 20 pixels past the screen's edge: from x 10, a move of -50
            // would give -40 and stops at -20.
            m_fingerX[f] = std::clamp(m_fingerX[f] + Uniform(-reach, reach), -20.0f, w + 20.0f);
            m_fingerY[f] = std::clamp(m_fingerY[f] + Uniform(-reach, reach), -20.0f, h + 20.0f);
            m_backend.TouchMove(f, {m_fingerX[f], m_fingerY[f]});
        }
        break;
    case eAction::Up:
    case eAction::Cancel:
        if (const int f = HeldFinger(); f < 0) {
            return 0;
        } else {
            m_fingerDown[f] = false;
            if (action == eAction::Up)
                m_backend.TouchUp(f);
            else
                m_backend.TouchCancel(f);
        }
        break;
    case eAction::FastTap:
        if (const int f = FreeFinger(); f < 0) {
            return 0;
        } else {
            // Down and up within one frame.
            m_backend.TouchDown(f, {Uniform(0.0f, w), Uniform(0.0f, h)});
            m_backend.TouchUp(f);
        }
        StepSome(2);
        return 2;
    case eAction::StackSwipe: return SwipeStack() ? SWIPE_EVENTS : 0;
    case eAction::SolverMove: {
        const int events = PlaySolverMove();
        if (events == 0)
            return 0;
        ++m_result.solverMoves;
        return events;
    }
    case eAction::Key: {
        // N skips the level in debug builds: rarely, so those builds still win boards.
        static constexpr eKey KEYS[] = {eKey::Z, eKey::Backspace, eKey::R, eKey::Space, eKey::Enter, eKey::Escape};
        // Keys are 5 in 100 actions and N is 1 in 40 of those, so it comes up about once in 800
        // actions.
        m_backend.KeyUp(Below(40) == 0 ? eKey::N : KEYS[Below(static_cast<int>(std::size(KEYS)))]);
        break;
    }
    case eAction::Button: return PressButton() ? 2 : 0;
    case eAction::Mouse: {
        const Vec2 p(Uniform(0.0f, w), Uniform(0.0f, h));
        m_backend.MouseMove(p);
        // The button is toggled on about half of the mouse actions; on the others the pointer only
        // moves. Either way the action counts as one event.
        if (!m_mouseHeld && Below(2) == 0) {
            m_backend.MouseDown(p);
            m_mouseHeld = true;
        } else if (m_mouseHeld && Below(2) == 0) {
            m_backend.MouseUp();
            m_mouseHeld = false;
        }
        break;
    }
    // Counts as no event, though its frames do pass. The long wait draws from 0 to twice
    // SETTLE_FRAMES, so about half of these can last until the checker's object count.
    case eAction::Wait:
        // Mostly a pause between touches, sometimes long enough for the game to settle.
        StepSome(Below(4) == 0 ? 2 * SoakInvariants::SETTLE_FRAMES : 30);
        return 0;
    }
    StepSome(2);
    return 1;
}

MonkeySoak::Result MonkeySoak::Run(long long events)
{
    Scene& scene = *Scene::Active();
    m_invariants = scene.CreateObject("soak invariants")->AddComponent<SoakInvariants>();
    const int startFrame = m_backend.FrameCount();
    m_backend.Step();
    long long sent = 0;
    // An action is not cut short at the limit, so sent can pass events: with one event to go, a
    // stroke of 30 points still adds its 31.
    while (sent < events) {
        GameManager* gm = GameManager::Instance();
        if (gm && gm->State == eState::None && m_backend.FrameCount() - startFrame > CONSENT_PATIENCE &&
            !gm->GetUserProgress().IsGDPRAccepted()) {
            std::vector<UIButton*> buttons;
            scene.FindObjectsOfType(buttons);
            if (buttons.empty())
                gm->GetUserProgress().SetIsGDPRAccepted(true);
        }
        sent += Do(PickAction());
        if (gm)
            m_result.highestLevel = std::max(m_result.highestLevel, gm->GetUserProgress().Level());
    }
    // Lift whatever is still held and let the game settle, still checked.
    for (int f = 0; f < FINGERS; ++f)
        if (m_fingerDown[f])
            m_backend.TouchUp(f);
    // Runs as many frames as a board may stay busy, so one that was already stuck has time to pass
    // the checker's limit.
    m_backend.Step(SoakInvariants::MAX_BUSY_FRAMES);

    // The checker is read after the settling frames, so breaks and wins seen in them count too.
    m_result.events = sent;
    m_result.frames = m_backend.FrameCount() - startFrame;
    m_result.breaks = m_invariants->Breaks();
    m_result.wins = m_invariants->Wins();
    m_result.boards = m_invariants->BoardsSeen();
    m_result.peakObjects = m_invariants->PeakObjects();
    m_result.described = m_invariants->Described();
    return m_result;
}
