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

void AutoplayBot::Swipe(const Cell& cell, eSwipeDirection dir)
{
    Camera* cam = Camera::Main();
    if (!cam)
        return;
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
    const Vec2 start(a.x, a.y);
    m_backend.TouchDown(0, start);
    m_backend.Step();
    m_backend.TouchMove(0, start + screenDir * (travel * 0.5f));
    m_backend.Step();
    m_backend.TouchMove(0, start + screenDir * travel);
    m_backend.Step();
    m_backend.TouchUp(0);
    m_backend.Step();
}

void AutoplayBot::Tap(Vec2 pixel)
{
    m_backend.TouchDown(0, pixel);
    m_backend.Step();
    m_backend.TouchUp(0);
    m_backend.Step();
}

bool AutoplayBot::WatchAdvertisement()
{
    if (!FindObject(TestAdOverlay::OVERLAY_NAME))
        return false;
    GameObject* close = FindObject(TestAdOverlay::CLOSE_BUTTON_NAME);
    const RectTransform* rect = close ? close->GetComponent<RectTransform>() : nullptr;
    if (rect)
        Tap(rect->GetScreenRect().Center());
    else
        m_backend.Step(); // still counting down
    return true;
}

bool AutoplayBot::PlayOneMove(std::string& error)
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
        Swipe(*pair->Start, eSwipeDirection::Left);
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
    Swipe(*from, move.dir);
    return true;
}

AutoplayBot::Result AutoplayBot::Play(int levels, int maxIdleFrames)
{
    Result result;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        result.error = "the game has no GameManager";
        return result;
    }
    if (!gm->GetUserProgress().IsGDPRAccepted())
        gm->GetUserProgress().SetIsGDPRAccepted(true);

    int idle = 0;
    int lastStep = -1;
    while (result.levelsWon < levels) {
        if (WatchAdvertisement()) {
            idle = 0;
            continue;
        }
        LevelController* lc = gm->GetLevelController();
        if (!lc) {
            result.error = "the game has no LevelController";
            return result;
        }
        if (lc->State == eLevelState::LevelComplete) {
            const int level = gm->GetUserProgress().Level();
            ++result.levelsWon;
            Log::Info("AUTOPLAY: won level " + std::to_string(level));
            if (onLevelWon)
                onLevelWon(level);
            if (result.levelsWon >= levels)
                break;
            gm->NextLevel();
            idle = 0;
            lastStep = -1;
            continue;
        }
        const bool boardReady = lc->State == eLevelState::WaitingForUser && lc->Board();
        // The hint appears once the numbers are out; on tutorial boards wait for it.
        const bool hintReady =
            lc->Level() > 2 || (TutorialManager::Instance() && TutorialManager::Instance()->HandIsShown());
        if (boardReady && hintReady) {
            std::string error;
            if (!PlayOneMove(error)) {
                result.error = error;
                return result;
            }
        } else {
            m_backend.Step();
        }
        const int step = lc->Board() ? lc->Board()->Step() : -1;
        idle = step != lastStep ? 0 : idle + 1;
        lastStep = step;
        if (idle > maxIdleFrames) {
            result.error = "the game stopped answering on level " + std::to_string(lc->Level());
            return result;
        }
    }
    result.ok = true;
    return result;
}
