#include "AutoplayBot.h"

#include "Solver.h"
#include "board/Cell.h"
#include "board/LevelController.h"
#include "board/TutorialManager.h"
#include "game/Constants.h"
#include "game/GameManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/UiWidgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdk/TestAdOverlay.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// Grid y runs along world z.
Vec3 GridDelta(eSwipeDirection dir)
{
    const GridPos step = GridStep(dir);
    return {static_cast<float>(step.x), 0.0f, static_cast<float>(step.y)};
}

bool Touches(const Camera& cam, const Cell& cell, Vec2 screen)
{
    // The same question the game's swipe input asks: which stack on the cell layer is under the finger.
    RaycastHit hit;
    return Physics::Raycast(cam.ScreenPointToRay({screen, 0.0f}), hit, 100.0f,
                            Layers::GetMask({Constants::LAYER_CELLS})) &&
           hit.gameObject() == cell.gameObject();
}

// Every screen pixel in the stack's outline whose ray reaches it first, on a grid of `step` pixels;
// the one nearest their middle, so a drag that starts there is well inside what can be touched.
std::optional<Vec2> ScanForTouchPoint(const Camera& cam, const Cell& cell, float top, int step)
{
    const Vec3 origin = cell.transform().position();
    float minX = static_cast<float>(Screen::width()), minY = static_cast<float>(Screen::height());
    float maxX = 0.0f, maxY = 0.0f;
    for (const float dx : {-0.5f, 0.5f})
        for (const float dz : {-0.5f, 0.5f})
            for (const float y : {origin.y, top}) {
                const Vec3 p = cam.WorldToScreenPoint({origin.x + dx, y, origin.z + dz});
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minY = std::min(minY, p.y);
                maxY = std::max(maxY, p.y);
            }
    const int x0 = std::max(0, static_cast<int>(minX)), x1 = std::min(Screen::width() - 1, static_cast<int>(maxX));
    const int y0 = std::max(0, static_cast<int>(minY)), y1 = std::min(Screen::height() - 1, static_cast<int>(maxY));
    std::vector<Vec2> hits;
    for (int y = y0; y <= y1; y += step)
        for (int x = x0; x <= x1; x += step) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (Touches(cam, cell, p))
                hits.push_back(p);
        }
    if (hits.empty())
        return std::nullopt;
    Vec2 middle(0.0f);
    for (const Vec2 h : hits)
        middle += h;
    middle /= static_cast<float>(hits.size());
    return *std::min_element(hits.begin(), hits.end(), [middle](Vec2 a, Vec2 b) {
        return Math::Distance(a, middle) < Math::Distance(b, middle);
    });
}

// A screen point a finger really reaches on the stack: a tall stack nearer the camera can hide
// most of a short one behind it, as it would from a player. A few points on the top face first,
// then, when a stack hides them all, every pixel of its outline.
std::optional<Vec2> TouchPoint(const Camera& cam, const Cell& cell)
{
    const Vec3 origin = cell.transform().position();
    const float top = origin.y + Unit::ITEM_HEIGHT * static_cast<float>(cell.UnitList().size()) - 0.01f;
    const Vec2 offsets[] = {{0, 0}, {0, 0.3f}, {0, 0.45f}, {0.3f, 0.3f}, {-0.3f, 0.3f}, {0.3f, 0.45f}, {-0.3f, 0.45f}};
    for (const Vec2 o : offsets) {
        const Vec3 screen = cam.WorldToScreenPoint({origin.x + o.x, top, origin.z + o.y});
        if (Touches(cam, cell, {screen.x, screen.y}))
            return Vec2(screen.x, screen.y);
    }
    for (const int step : {2, 1})
        if (const std::optional<Vec2> p = ScanForTouchPoint(cam, cell, top, step))
            return p;
    return std::nullopt;
}

std::string Square(GridPos p)
{
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d)", p.x, p.y);
    return text;
}

const char* DirectionName(eSwipeDirection dir)
{
    switch (dir) {
    case eSwipeDirection::Right: return "Right";
    case eSwipeDirection::Up: return "Up";
    case eSwipeDirection::Left: return "Left";
    case eSwipeDirection::Down: return "Down";
    case eSwipeDirection::None: break;
    }
    return "None";
}

// "(0, 0) 256x2 waffle, (1, 0) 128, ..." : square, sum and, for taller stacks, the unit count.
std::string DescribeBoard(const LevelData& board)
{
    std::string text;
    for (const Ref<Cell>& ref : board.Cells()) {
        const Cell* cell = ref.Get();
        if (!cell || cell->UnitList().empty())
            continue;
        if (!text.empty())
            text += ", ";
        char stack[48];
        std::snprintf(stack, sizeof stack, " %d", cell->WholeNumber());
        text += Square(cell->Position());
        text += stack;
        if (cell->UnitList().size() > 1) {
            std::snprintf(stack, sizeof stack, "x%zu", cell->UnitList().size());
            text += stack;
        }
        if (cell->IsWaffle())
            text += " waffle";
    }
    return text;
}

} // namespace

bool AutoplayBot::Swipe(const Cell& cell, eSwipeDirection dir)
{
    Camera* cam = Camera::Main();
    if (!cam)
        return false;
    const std::optional<Vec2> start = TouchPoint(*cam, cell);
    if (!start)
        return false;
    const Vec3 centre = cell.TopPosition();
    const Vec3 a = cam->WorldToScreenPoint(centre);
    const Vec3 b = cam->WorldToScreenPoint(centre + GridDelta(dir));
    Vec2 screenDir(b.x - a.x, b.y - a.y);
    // Swipes are read on the screen's axes; keep the drag on the axis the neighbour lies along.
    if (std::abs(screenDir.x) >= std::abs(screenDir.y))
        screenDir = {screenDir.x > 0 ? 1.0f : -1.0f, 0.0f};
    else
        screenDir = {0.0f, screenDir.y > 0 ? 1.0f : -1.0f};
    const float travel = std::max(24.0f, Screen::dpi() * 0.1f * 2.5f);
    m_backend.TouchDown(0, *start);
    m_backend.Step();
    m_backend.TouchMove(0, *start + screenDir * (travel * 0.5f));
    m_backend.Step();
    m_backend.TouchMove(0, *start + screenDir * travel);
    m_backend.Step();
    m_backend.TouchUp(0);
    m_backend.Step();
    return true;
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
    const std::string what = "level " + std::to_string(lc->Level()) + ": the move of " + Square(from->Position()) +
                             " " + DirectionName(move.dir);
    // The same move planned again on an unchanged board means the last swipe was refused.
    const Attempt attempt{lc->BoardSerial(), board->Step(), move.from, move.dir};
    m_repeats = attempt == m_lastAttempt ? m_repeats + 1 : 0;
    m_lastAttempt = attempt;
    if (m_repeats >= MAX_REFUSED_SWIPES) {
        error = what + " was refused " + std::to_string(m_repeats) + " times; board: " + DescribeBoard(*board);
        return false;
    }
    if (!Swipe(*from, move.dir)) {
        error = what + " cannot be played: no point of that stack can be touched; board: " + DescribeBoard(*board);
        return false;
    }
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
