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
#include "ui/UIButtonSkipLevelAnimator.h"
#include "ui/UIDialogGDPR.h"
#include "ui/UIDialogLevelComplete.h"
#include "ui/UIManager.h"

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

bool Touches(const Camera& cam, const Cell& cell, Vec2 screen)
{
    // The same question the game's swipe input asks: which stack on the cell layer is under the finger.
    RaycastHit hit;
    return Physics::Raycast(cam.ScreenPointToRay({screen, 0.0f}), hit, 100.0f,
                            Layers::GetMask({Constants::LAYER_CELLS})) &&
           hit.gameObject() == cell.gameObject();
}

// A drag from `start` the game takes as a swipe of this stack: the finger lands on the stack and
// the whole drag stays off the interface.
bool Usable(const Camera& cam, const Cell& cell, Vec2 start, Vec2 drag)
{
    // The raycast first: it is the cheaper question, and most pixels of the outline fail it.
    return Touches(cam, cell, start) && !UI::IsPointerOver(start) && !UI::IsPointerOver(start + drag * 0.5f) &&
           !UI::IsPointerOver(start + drag);
}

// Every usable screen pixel in the stack's outline, on a grid of `step` pixels; the one nearest
// their middle, so the drag starts well inside what can be touched.
std::optional<Vec2> ScanForTouchPoint(const Camera& cam, const Cell& cell, float top, Vec2 drag, int step)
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
            if (Usable(cam, cell, p, drag))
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

// A screen point a finger really reaches on the stack, whose drag stays off the interface: a tall
// stack nearer the camera can hide most of a short one behind it, and a button part of the board,
// as they would from a player. A few points on the top face first, then, when those are all
// hidden, every pixel of the stack's outline.
std::optional<Vec2> TouchPoint(const Camera& cam, const Cell& cell, Vec2 drag)
{
    const Vec3 origin = cell.transform().position();
    const float top = origin.y + Unit::ITEM_HEIGHT * static_cast<float>(cell.UnitList().size()) - 0.01f;
    const Vec2 offsets[] = {{0, 0},        {0, 0.3f},      {0, 0.45f},    {0.3f, 0.3f},   {-0.3f, 0.3f},
                            {0.3f, 0.45f}, {-0.3f, 0.45f}, {0.3f, -0.3f}, {-0.3f, -0.3f}, {0, -0.3f}};
    for (const Vec2 o : offsets) {
        const Vec3 screen = cam.WorldToScreenPoint({origin.x + o.x, top, origin.z + o.y});
        if (Usable(cam, cell, {screen.x, screen.y}, drag))
            return Vec2(screen.x, screen.y);
    }
    // Under a full-screen cover (an advertisement) nothing of the board can be touched.
    if (const Scene* scene = Scene::Active(); scene && UI::ScreenCover(*scene))
        return std::nullopt;
    for (const int step : {4, 2})
        if (const std::optional<Vec2> p = ScanForTouchPoint(cam, cell, top, drag, step))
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

// "(0, 0) 512 waffle, (0, 2) 256x9, ...": square, sum and, for taller stacks, the unit count.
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
    const float travel = std::max(24.0f, Screen::dpi() * 0.1f * 2.5f);
    const Vec2 screenDir = DragDirection(*cam, cell.TopPosition(), dir);
    const std::optional<Vec2> start = TouchPoint(*cam, cell, screenDir * travel);
    if (!start)
        return false;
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
