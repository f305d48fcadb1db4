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
#include "ui/ContinuePrompt.h"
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

void AutoplayBot::Swipe(const Cell& cell, eSwipeDirection dir)
{
    Camera* cam = Camera::Main();
    if (!cam)
        return;
    const float travel = std::max(24.0f, Screen::dpi() * 0.1f * 2.5f);
    const Vec3 grab = GrabPoint(*cam, cell, dir, travel);
    const Vec2 screenDir = DragDirection(*cam, grab, dir);
    const Vec3 a = cam->WorldToScreenPoint(grab);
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

bool AutoplayBot::Tap(const UIButton& button)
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
    bool reachable = false;
    GameObject* hit = UI::RaycastTarget(centre);
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (t->gameObject() == button.gameObject()) {
            reachable = true;
            break;
        }
    if (!reachable)
        return false;
    Tap(centre);
    return true;
}

bool AutoplayBot::AnswerInterface()
{
    UIManager* ui = UIManager::Instance();
    if (!ui)
        return false;
    if (UIDialogGDPR* consent = ui->panelGDPR.Get(); consent && consent->IsShown() && consent->btnGDPRAccept) {
        if (!Tap(*consent->btnGDPRAccept))
            return false;
        Log::Info("AUTOPLAY: accepted the privacy consent on its button");
        return true;
    }
    if (UIDialogLevelComplete* done = ui->panelLevelComplete.Get(); done && done->IsShown() && done->btnNextLevel)
        return Tap(*done->btnNextLevel);
    if (ContinuePrompt* prompt = FindObjectOfType<ContinuePrompt>(); prompt && prompt->IsShown()) {
        Tap(Vec2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f));
        return true;
    }
    return false;
}

bool AutoplayBot::TrySkip(int level)
{
    if (skipEvery <= 0 || level < 3 || level % skipEvery != 0)
        return false;
    UIManager* ui = UIManager::Instance();
    UIButton* skip = ui ? ui->btnSkipLevel.Get() : nullptr;
    const auto* slide = skip ? skip->gameObject()->GetComponent<UIButtonSkipLevelAnimator>() : nullptr;
    if (!slide || !slide->IsShown())
        return false;
    return Tap(*skip);
}

AutoplayBot::Result AutoplayBot::Play(int levels, int maxIdleFrames)
{
    Result result;
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        result.error = "the game has no GameManager";
        return result;
    }
    int idle = 0;
    int lastStep = -1;
    uint64_t lastBoard = 0;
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
        const uint64_t board = lc->BoardSerial();
        if (lc->State == eLevelState::LevelComplete && m_countedBoard != board) {
            m_countedBoard = board;
            const int level = gm->GetUserProgress().Level();
            ++result.levelsWon;
            Log::Info("AUTOPLAY: won level " + std::to_string(level));
            if (onLevelWon)
                onLevelWon(level);
            if (result.levelsWon >= levels)
                break;
        }
        const int level = lc->Level();
        const bool boardReady = lc->State == eLevelState::WaitingForUser && lc->Board();
        // The hint appears once the numbers are out; on tutorial boards wait for it.
        const bool hintReady = level > 2 || (TutorialManager::Instance() && TutorialManager::Instance()->HandIsShown());
        UIManager* ui = UIManager::Instance();
        const GameObject* blocker = ui ? ui->blockerForAds.Get() : nullptr;
        if (AnswerInterface()) {
            // The consent, the next-level button or the prompt took this turn.
        } else if (blocker && blocker->activeInHierarchy()) {
            // A rewarded advertisement is on its way: wait for its answer.
            m_backend.Step();
        } else if (boardReady && hintReady && m_skipBoard != board && TrySkip(level)) {
            m_skipBoard = board;
            ++result.levelsSkipped;
            Log::Info("AUTOPLAY: asked to skip level " + std::to_string(level));
        } else if (boardReady && hintReady) {
            UIButton* undo = ui ? ui->btnUndo.Get() : nullptr;
            const bool undoTime = useUndo && level > 2 && m_undoBoard != board && lc->Board()->Step() == 2 && undo;
            if (undoTime && Tap(*undo)) {
                m_undoBoard = board;
                Log::Info("AUTOPLAY: pressed undo on level " + std::to_string(level));
            } else {
                std::string error;
                if (!PlayOneMove(error)) {
                    result.error = error;
                    return result;
                }
            }
        } else {
            m_backend.Step();
        }
        const int step = lc->Board() ? lc->Board()->Step() : -1;
        idle = step != lastStep || board != lastBoard ? 0 : idle + 1;
        lastStep = step;
        lastBoard = board;
        if (idle > maxIdleFrames) {
            result.error = "the game stopped answering on level " + std::to_string(lc->Level());
            return result;
        }
    }
    result.ok = true;
    return result;
}
