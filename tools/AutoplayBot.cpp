#include "AutoplayBot.h"

#include "Solver.h"
#include "board/Cell.h"
#include "board/LevelController.h"
#include "board/TutorialManager.h"
#include "game/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdk/TestAdOverlay.h"
#include "ui/UIButtonSkipLevelAnimator.h"
#include "ui/UIDialogGDPR.h"
#include "ui/UIDialogLevelComplete.h"
#include "ui/UIManager.h"

#include <algorithm>

namespace {

// Grid y runs along world z.
Vec3 GridDelta(eSwipeDirection dir)
{
    const GridPos step = GridStep(dir);
    return {static_cast<float>(step.x), 0.0f, static_cast<float>(step.y)};
}

// The screen axis a drag toward the neighbour in `dir` runs along, from a point of the stack.
Vec2 DragDirection(const Camera& cam, Vec3 grab, eSwipeDirection dir)
{
    const Vec3 a = cam.WorldToScreenPoint(grab);
    const Vec3 b = cam.WorldToScreenPoint(grab + GridDelta(dir));
    const Vec2 d(b.x - a.x, b.y - a.y);
    // Swipes are read on the screen's axes; keep the drag on the axis the neighbour lies along.
    if (std::abs(d.x) >= std::abs(d.y))
        return {d.x > 0 ? 1.0f : -1.0f, 0.0f};
    return {0.0f, d.y > 0 ? 1.0f : -1.0f};
}

// A point on the stack's top face that the finger really reaches, and whose drag stays off the
// interface: a tall stack nearer the camera can hide part of the squares behind it, and a button
// part of the board, as they would from a player.
Vec3 GrabPoint(const Camera& cam, const Cell& cell, eSwipeDirection dir, float travel)
{
    const Vec3 origin = cell.transform().position();
    const float top = origin.y + Unit::ITEM_HEIGHT * static_cast<float>(cell.UnitList().size()) - 0.01f;
    const Vec2 offsets[] = {{0, 0},        {0, 0.3f},      {0, 0.45f},    {0.3f, 0.3f},   {-0.3f, 0.3f},
                            {0.3f, 0.45f}, {-0.3f, 0.45f}, {0.3f, -0.3f}, {-0.3f, -0.3f}, {0, -0.3f}};
    for (const Vec2 o : offsets) {
        const Vec3 point(origin.x + o.x, top, origin.z + o.y);
        const Vec3 screen = cam.WorldToScreenPoint(point);
        const Vec2 start(screen.x, screen.y);
        const Vec2 drag = DragDirection(cam, point, dir) * travel;
        if (UI::IsPointerOver(start) || UI::IsPointerOver(start + drag * 0.5f) || UI::IsPointerOver(start + drag))
            continue;
        RaycastHit hit;
        if (Physics::Raycast(cam.ScreenPointToRay(screen), hit, 100.0f) && hit.gameObject() == cell.gameObject())
            return point;
    }
    return {origin.x, top, origin.z};
}

} // namespace

AutoplayBot::AutoplayBot(HeadlessBackend& backend) : m_backend(&backend)
{
    m_finger.down = [&backend](Vec2 p) { backend.TouchDown(0, p); };
    m_finger.move = [&backend](Vec2 p) { backend.TouchMove(0, p); };
    m_finger.up = [&backend] { backend.TouchUp(0); };
}

bool AutoplayBot::StartSwipe(const Cell& cell, eSwipeDirection dir)
{
    Camera* cam = Camera::Main();
    if (!cam)
        return false;
    const float travel = std::max(24.0f, Screen::dpi() * 0.1f * 2.5f);
    const Vec3 grab = GrabPoint(*cam, cell, dir, travel);
    const Vec2 screenDir = DragDirection(*cam, grab, dir);
    const Vec3 a = cam->WorldToScreenPoint(grab);
    m_swipeStart = Vec2(a.x, a.y);
    m_swipeStep = screenDir * (travel * 0.5f);
    m_swipeFrame = 1;
    return true;
}

void AutoplayBot::Swipe(const Cell& cell, eSwipeDirection dir)
{
    if (!m_backend || !StartSwipe(cell, dir))
        return;
    while (m_swipeFrame > 0) {
        Tick(0);
        m_backend->Step();
    }
}

void AutoplayBot::Tap(Vec2 pixel)
{
    if (!m_backend)
        return;
    m_tapAt = pixel;
    m_tapFrame = 1;
    while (m_tapFrame > 0) {
        Tick(0);
        m_backend->Step();
    }
}

bool AutoplayBot::StartTap(const UIButton& button)
{
    if (!button.IsInteractable())
        return false;
    const RectTransform* rt = button.gameObject()->GetComponent<RectTransform>();
    if (!rt)
        return false;
    const Vec2 centre = rt->GetScreenRect().Center();
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(Screen::width()) ||
        centre.y > static_cast<float>(Screen::height()))
        return false; // off the screen
    // Only what a finger there would press: the button itself, not something covering it.
    GameObject* hit = UI::RaycastTarget(centre);
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == button.gameObject()) {
            m_tapAt = centre;
            m_tapFrame = 1;
            return true;
        }
    return false;
}

bool AutoplayBot::Tap(const UIButton& button)
{
    if (!m_backend || !StartTap(button))
        return false;
    while (m_tapFrame > 0) {
        Tick(0);
        m_backend->Step();
    }
    return true;
}

bool AutoplayBot::StartAnswer()
{
    UIManager* ui = UIManager::Instance();
    if (!ui)
        return false;
    if (UIDialogGDPR* consent = ui->panelGDPR.Get(); consent && consent->IsShown() && consent->btnGDPRAccept) {
        if (!StartTap(*consent->btnGDPRAccept))
            return false;
        Log::Info("AUTOPLAY: accepted the privacy consent on its button");
        return true;
    }
    if (UIDialogLevelComplete* done = ui->panelLevelComplete.Get(); done && done->IsShown() && done->btnNextLevel)
        return StartTap(*done->btnNextLevel);
    return false;
}

bool AutoplayBot::StartSkipOrUndo(int level, uint64_t board)
{
    UIManager* ui = UIManager::Instance();
    if (!ui || level < 3)
        return false;
    if (UIButton* skip = ui->btnSkipLevel.Get();
        skip && skipEvery > 0 && level % skipEvery == 0 && m_skipBoard != board) {
        const auto* slide = skip->gameObject()->GetComponent<UIButtonSkipLevelAnimator>();
        if (slide && slide->IsShown() && StartTap(*skip)) {
            m_skipBoard = board;
            ++m_result.levelsSkipped;
            Log::Info("AUTOPLAY: asked to skip level " + std::to_string(level));
            return true;
        }
    }
    const LevelController* lc = GameManager::Instance()->GetLevelController();
    if (UIButton* undo = ui->btnUndo.Get();
        undo && useUndo && m_undoBoard != board && lc->Board()->Step() == 2 && StartTap(*undo)) {
        m_undoBoard = board;
        Log::Info("AUTOPLAY: pressed undo on level " + std::to_string(level));
        return true;
    }
    return false;
}

bool AutoplayBot::StartWatchingAdvertisement()
{
    if (!FindObject(TestAdOverlay::OVERLAY_NAME))
        return false;
    GameObject* close = FindObject(TestAdOverlay::CLOSE_BUTTON_NAME);
    if (const RectTransform* rect = close ? close->GetComponent<RectTransform>() : nullptr) {
        m_tapAt = rect->GetScreenRect().Center();
        m_tapFrame = 1;
    } // else still counting down: a frame with no finger action
    return true;
}

bool AutoplayBot::WatchAdvertisement()
{
    if (!m_backend || !StartWatchingAdvertisement())
        return false;
    if (m_tapFrame == 0) {
        m_backend->Step();
        return true;
    }
    while (m_tapFrame > 0) {
        Tick(0);
        m_backend->Step();
    }
    return true;
}

bool AutoplayBot::StartMove(std::string& error)
{
    GameManager* gm = GameManager::Instance();
    LevelController* lc = gm ? gm->GetLevelController() : nullptr;
    LevelData* board = lc ? lc->Board() : nullptr;
    if (!board) {
        error = "no board to play";
        return false;
    }
    if (lc->Level() <= 2) {
        // Tutorial boards accept only the move the hand shows.
        TutorialManager* tutorial = TutorialManager::Instance();
        const auto& pair = tutorial ? tutorial->CurrentPair() : std::nullopt;
        if (!pair || !pair->Start) {
            error = "the tutorial shows no move";
            return false;
        }
        StartSwipe(*pair->Start, eSwipeDirection::Left);
        return true;
    }
    const std::vector<SolverCell> snapshot = SnapshotBoard(*board);
    const auto solution = Solve(snapshot);
    if (!solution || solution->empty()) {
        error = "level " + std::to_string(lc->Level()) + " cannot be won from this board";
        return false;
    }
    const SolverMove& move = solution->front();
    Cell* from = board->Cells()[static_cast<size_t>(move.from)].Get();
    if (!from) {
        error = "board changed under the bot";
        return false;
    }
    StartSwipe(*from, move.dir);
    return true;
}

bool AutoplayBot::Tick(int levels, int maxIdleFrames)
{
    // A swipe runs its four frames whatever the game does meanwhile: down, two moves, up.
    if (m_swipeFrame > 0) {
        switch (m_swipeFrame) {
        case 1: m_finger.down(m_swipeStart); break;
        case 2: m_finger.move(m_swipeStart + m_swipeStep); break;
        case 3: m_finger.move(m_swipeStart + m_swipeStep * 2.0f); break;
        default: m_finger.up(); break;
        }
        m_swipeFrame = m_swipeFrame == 4 ? 0 : m_swipeFrame + 1;
        return true;
    }
    // A tap: down, then up a frame later.
    if (m_tapFrame > 0) {
        if (m_tapFrame == 1)
            m_finger.down(m_tapAt);
        else
            m_finger.up();
        m_tapFrame = m_tapFrame == 2 ? 0 : 2;
        return true;
    }
    if (m_done)
        return false;
    const auto finish = [this](bool ok, std::string error) {
        m_result.ok = ok;
        m_result.error = std::move(error);
        m_done = true;
        return false;
    };
    GameManager* gm = GameManager::Instance();
    if (!gm)
        return finish(false, "the game has no GameManager");
    for (;;) {
        LevelController* lc = gm->GetLevelController();
        if (!lc)
            return finish(false, "the game has no LevelController");
        // The frames since the last decision: a swipe or a plain frame.
        const uint64_t board = lc->BoardSerial();
        if (m_checkIdle) {
            m_checkIdle = false;
            const int step = lc->Board() ? lc->Board()->Step() : -1;
            m_idle = step != m_lastStep || board != m_lastBoard ? 0 : m_idle + 1;
            m_lastStep = step;
            m_lastBoard = board;
            if (m_idle > maxIdleFrames)
                return finish(false, "the game stopped answering on level " + std::to_string(lc->Level()));
        }
        // The last win still plays its bonus through to the offer of the next level.
        if (m_result.levelsWon >= levels && !m_inBonus)
            return finish(true, "");
        // An advertisement on screen is watched to the end: the bot waits for its close button.
        if (StartWatchingAdvertisement()) {
            m_idle = 0;
            return m_tapFrame > 0 ? Tick(levels, maxIdleFrames) : true;
        }
        // A won board counts once and plays its bonus through; the interface then leads on to
        // the next level.
        if (lc->State == eLevelState::LevelComplete && (m_inBonus || m_countedBoard != board)) {
            const int level = gm->GetUserProgress().Level();
            if (!m_inBonus) {
                m_countedBoard = board;
                m_inBonus = true;
                ++m_result.levelsWon;
                Log::Info("AUTOPLAY: won level " + std::to_string(level));
                if (onLevelWon)
                    onLevelWon(level);
                m_painter.Begin(letsItPeel && letsItPeel(level));
            }
            // The bonus runs its course: painting, peel, tap, black hole, advertisement.
            if (m_painter.Tick()) {
                m_idle = 0;
                return true;
            }
            m_inBonus = false;
            if (m_painter.Phase() == PaintBot::ePhase::Failed)
                return finish(false, m_painter.Error() + " on level " + std::to_string(level));
            if (m_result.levelsWon >= levels)
                return finish(true, "");
        }
        if (StartAnswer()) {
            m_idle = 0;
            return Tick(levels, maxIdleFrames);
        }
        m_checkIdle = true;
        // A rewarded advertisement on its way holds every touch: wait for its answer.
        if (UIManager* ui = UIManager::Instance(); ui && ui->blockerForAds && ui->blockerForAds->activeInHierarchy())
            return true;
        const bool boardReady = lc->State == eLevelState::WaitingForUser && lc->Board();
        // The hint appears once the numbers are out; on tutorial boards wait for it.
        const bool hintReady =
            lc->Level() > 2 || (TutorialManager::Instance() && TutorialManager::Instance()->HandIsShown());
        if (boardReady && hintReady) {
            if (StartSkipOrUndo(lc->Level(), board))
                return Tick(levels, maxIdleFrames);
            std::string error;
            if (!StartMove(error))
                return finish(false, error);
            if (m_swipeFrame > 0)
                return Tick(levels, maxIdleFrames); // the swipe's first frame is this one
        }
        return true; // a frame with no finger action
    }
}

bool AutoplayBot::WinBoard(std::string& error, int maxIdleFrames)
{
    if (!m_backend) {
        error = "the bot plays headless only here";
        return false;
    }
    // Counting the win starts the bonus; the bot stops there and leaves the bonus alone.
    const int before = m_result.levelsWon;
    m_done = false;
    while (m_result.levelsWon == before) {
        const bool more = Tick(before + 1, maxIdleFrames);
        if (m_result.levelsWon > before)
            break;
        if (!more) {
            error = m_result.error.empty() ? "the bot stopped before the win" : m_result.error;
            return false;
        }
        m_backend->Step();
    }
    // The bonus is the caller's now: the bot forgets it started it.
    m_inBonus = false;
    m_done = false;
    m_painter.Abandon();
    return true;
}

AutoplayBot::Result AutoplayBot::Play(int levels, int maxIdleFrames)
{
    if (!m_backend) {
        m_result.error = "the bot plays headless only here";
        return m_result;
    }
    while (Tick(levels, maxIdleFrames))
        m_backend->Step();
    return m_result;
}
