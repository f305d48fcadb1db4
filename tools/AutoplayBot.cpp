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
#include "platform/engine/Scene.h"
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
    m_swipeStart = *start;
    m_swipeStep = screenDir * (travel * 0.5f);
    m_swipeFrame = 1;
    return true;
}

bool AutoplayBot::Swipe(const Cell& cell, eSwipeDirection dir)
{
    if (!m_backend || !StartSwipe(cell, dir))
        return false;
    while (m_swipeFrame > 0) {
        Tick(0);
        m_backend->Step();
    }
    return true;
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
        if (!StartSwipe(*pair->Start, eSwipeDirection::Left)) {
            error = "level " + std::to_string(lc->Level()) + ": the tutorial's stack cannot be touched";
            return false;
        }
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
    if (!StartSwipe(*from, move.dir)) {
        error = what + " cannot be played: no point of that stack can be touched; board: " + DescribeBoard(*board);
        return false;
    }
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
