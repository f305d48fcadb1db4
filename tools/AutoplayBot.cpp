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

#include <algorithm>

namespace {

// Grid y runs along world z.
Vec3 GridDelta(eSwipeDirection dir)
{
    const GridPos step = GridStep(dir);
    return {static_cast<float>(step.x), 0.0f, static_cast<float>(step.y)};
}

// A point on the stack's top face that the finger really reaches: a tall stack nearer the camera
// can hide part of the squares behind it, as it would from a player.
Vec3 GrabPoint(const Camera& cam, const Cell& cell)
{
    const Vec3 origin = cell.transform().position();
    const float top = origin.y + Unit::ITEM_HEIGHT * static_cast<float>(cell.UnitList().size()) - 0.01f;
    const Vec2 offsets[] = {{0, 0}, {0, 0.3f}, {0, 0.45f}, {0.3f, 0.3f}, {-0.3f, 0.3f}, {0.3f, 0.45f}, {-0.3f, 0.45f}};
    for (const Vec2 o : offsets) {
        const Vec3 point(origin.x + o.x, top, origin.z + o.y);
        const Vec3 screen = cam.WorldToScreenPoint(point);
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
    const Vec3 grab = GrabPoint(*cam, cell);
    const Vec3 a = cam->WorldToScreenPoint(grab);
    const Vec3 b = cam->WorldToScreenPoint(grab + GridDelta(dir));
    Vec2 screenDir(b.x - a.x, b.y - a.y);
    // Swipes are read on the screen's axes; keep the drag on the axis the neighbour lies along.
    if (std::abs(screenDir.x) >= std::abs(screenDir.y))
        screenDir = {screenDir.x > 0 ? 1.0f : -1.0f, 0.0f};
    else
        screenDir = {0.0f, screenDir.y > 0 ? 1.0f : -1.0f};
    const float travel = std::max(24.0f, Screen::dpi() * 0.1f * 2.5f);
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
    if (!m_started) {
        m_started = true;
        if (!gm->GetUserProgress().IsGDPRAccepted())
            gm->GetUserProgress().SetIsGDPRAccepted(true);
    }
    for (;;) {
        LevelController* lc = gm->GetLevelController();
        if (!lc)
            return finish(false, "the game has no LevelController");
        // The frames since the last decision: a swipe or a plain frame.
        if (m_checkIdle) {
            m_checkIdle = false;
            const int step = lc->Board() ? lc->Board()->Step() : -1;
            m_idle = step != m_lastStep ? 0 : m_idle + 1;
            m_lastStep = step;
            if (m_idle > maxIdleFrames)
                return finish(false, "the game stopped answering on level " + std::to_string(lc->Level()));
        }
        if (m_result.levelsWon >= levels)
            return finish(true, "");
        // An advertisement on screen is watched to the end: the bot waits for its close button.
        if (StartWatchingAdvertisement()) {
            m_idle = 0;
            return m_tapFrame > 0 ? Tick(levels, maxIdleFrames) : true;
        }
        if (lc->State == eLevelState::LevelComplete) {
            const int level = gm->GetUserProgress().Level();
            ++m_result.levelsWon;
            Log::Info("AUTOPLAY: won level " + std::to_string(level));
            if (onLevelWon)
                onLevelWon(level);
            if (m_result.levelsWon >= levels)
                return finish(true, "");
            gm->NextLevel();
            m_idle = 0;
            m_lastStep = -1;
            continue;
        }
        m_checkIdle = true;
        const bool boardReady = lc->State == eLevelState::WaitingForUser && lc->Board();
        // The hint appears once the numbers are out; on tutorial boards wait for it.
        const bool hintReady =
            lc->Level() > 2 || (TutorialManager::Instance() && TutorialManager::Instance()->HandIsShown());
        if (boardReady && hintReady) {
            std::string error;
            if (!StartMove(error))
                return finish(false, error);
            if (m_swipeFrame > 0)
                return Tick(levels, maxIdleFrames); // the swipe's first frame is this one
        }
        return true; // a frame with no finger action
    }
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
