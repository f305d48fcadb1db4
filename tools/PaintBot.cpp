#include "PaintBot.h"

#include "game/GameManager.h"
#include "paint/CurlController.h"
#include "paint/PaintBoardManager.h"
#include "paint/PaintCamera.h"
#include "paint/PaintController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessBackend.h"

#include <cmath>

namespace {

constexpr int SECOND = 60; // frames at the fixed step the bot is run with

PaintBoardManager* Board() { return PaintBoardManager::Instance(); }

Vec2 OnScreen(Vec3 world)
{
    const Camera* cam = Camera::Main();
    const Vec3 p = cam ? cam->WorldToScreenPoint(world) : Vec3(0.0f);
    return {p.x, p.y};
}

} // namespace

void PaintBot::Step()
{
    m_backend.Step();
    ++m_frames;
}

bool PaintBot::StepUntil(const std::function<bool()>& done, int maxFrames, const char* phase, std::string& error)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        Step();
    }
    if (done())
        return true;
    error = std::string("the bonus stalled ") + phase;
    return false;
}

void PaintBot::PaintStroke(const std::vector<Vec3>& worldPoints)
{
    const PaintBoardManager* board = Board();
    const PaintController* painter = board ? board->Painter() : nullptr;
    const float offset = painter ? painter->ScreenOffset() : 0.0f;
    for (size_t i = 0; i < worldPoints.size(); ++i) {
        const Vec2 finger = OnScreen(worldPoints[i]) - Vec2(0.0f, offset);
        if (i == 0)
            m_backend.TouchDown(0, finger);
        else
            m_backend.TouchMove(0, finger);
        Step();
    }
    m_backend.TouchUp(0);
    Step();
}

void PaintBot::Drag(const std::vector<Vec3>& worldPoints)
{
    for (size_t i = 0; i < worldPoints.size(); ++i) {
        if (i == 0)
            m_backend.TouchDown(0, OnScreen(worldPoints[i]));
        else
            m_backend.TouchMove(0, OnScreen(worldPoints[i]));
        Step();
    }
    m_backend.TouchUp(0);
    Step();
}

bool PaintBot::WaitForPainting(std::string& error)
{
    return StepUntil(
        [] {
            const PaintBoardManager* board = Board();
            return board && board->Painter() && board->Painter()->IsPainting();
        },
        10 * SECOND, "before the painting started", error);
}

bool PaintBot::PaintUntilCovered(std::string& error)
{
    PaintBoardManager* board = Board();
    if (!board || !board->Coverage()) {
        error = "the game has no paint board";
        return false;
    }
    auto covered = [] {
        const PaintBoardManager* b = Board();
        return !b || !b->Painter() || !b->Painter()->IsPainting();
    };
    // Rows across the canvas, each pass between the last one's rows, until the canvas counts as painted.
    const Transform& t = board->transform();
    const Vec3 centre = t.position(), right = t.right(), up = t.forward();
    constexpr float HALF = 0.4f, ROW = 0.075f, STEP = 0.028f;
    for (int pass = 0; pass < 8 && !covered(); ++pass) {
        const float shift = (pass % 2 == 0 ? 0.0f : ROW * 0.5f);
        std::vector<Vec3> stroke;
        int row = 0;
        for (float y = -HALF + shift; y <= HALF; y += ROW, ++row) {
            const float from = row % 2 == 0 ? -HALF : HALF, to = -from;
            const int steps = static_cast<int>(std::ceil(std::fabs(to - from) / STEP));
            for (int k = 0; k <= steps; ++k)
                stroke.push_back(centre + right * Math::Lerp(from, to, static_cast<float>(k) / steps) + up * y);
        }
        // The stroke is cut short once the painting is over: the rest would only peel the sheet.
        const PaintController* painter = board->Painter();
        const float offset = painter ? painter->ScreenOffset() : 0.0f;
        for (size_t i = 0; i < stroke.size() && !covered(); ++i) {
            const Vec2 finger = OnScreen(stroke[i]) - Vec2(0.0f, offset);
            if (i == 0)
                m_backend.TouchDown(0, finger);
            else
                m_backend.TouchMove(0, finger);
            Step();
        }
        m_backend.TouchUp(0);
        Step();
    }
    if (!covered()) {
        error = "the canvas never counted as painted (" + std::to_string(board->Coverage()->PixelsRemain()) +
                " white pixels left)";
        return false;
    }
    return true;
}

bool PaintBot::WaitForCurl(std::string& error)
{
    return StepUntil(
        [] {
            const PaintBoardManager* b = Board();
            const CurlController* curl = b ? b->Curl() : nullptr;
            return curl && curl->GetState() == CurlController::State::Ready;
        },
        5 * SECOND, "before the sheet could be peeled", error);
}

bool PaintBot::Peel(bool selfPeel, std::string& error)
{
    PaintBoardManager* board = Board();
    CurlController* curl = board ? board->Curl() : nullptr;
    if (!curl || !curl->FrontTransform) {
        error = "the game has no page curl";
        return false;
    }
    bool removed = false;
    const int token = board->OnRemoveEaselEvent.Add([&removed] { removed = true; });
    if (!selfPeel) {
        // Let the corner settle on its rest point, then drag it up and to the right across the sheet.
        Step();
        Step();
        const Vec3 corner = curl->FrontTransform->transform().position();
        const Vec3 right = board->transform().right(), up = board->transform().forward();
        std::vector<Vec3> path;
        for (int k = 0; k <= 14; ++k)
            path.push_back(corner + (right + up) * (0.3f * static_cast<float>(k) / 14.0f));
        Drag(path);
    }
    const bool ok = StepUntil([&removed] { return removed; }, (selfPeel ? 7 : 3) * SECOND,
                              selfPeel ? "waiting for the sheet to peel by itself" : "peeling the sheet", error);
    board->OnRemoveEaselEvent.Remove(token);
    return ok;
}

bool PaintBot::WaitForTapPrompt(std::string& error)
{
    return StepUntil(
        [] {
            const GameManager* gm = GameManager::Instance();
            return gm && gm->State == eState::WaitForTap;
        },
        5 * SECOND, "before the tap to continue", error);
}

void PaintBot::Tap()
{
    const Vec2 middle(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
    m_backend.TouchDown(0, middle);
    Step();
    m_backend.TouchUp(0);
    Step();
}

bool PaintBot::WaitForNextLevelOffer(std::string& error)
{
    GameManager* gm = GameManager::Instance();
    if (!gm) {
        error = "the game has no GameManager";
        return false;
    }
    bool offered = gm->State == eState::FinalAnimationComplete;
    const int token = gm->OnStateChangedEvent.Add([&offered](eState s) {
        if (s == eState::FinalAnimationComplete)
            offered = true;
    });
    // The black hole takes about two seconds and a third of a second per unit of the stack.
    const bool ok = StepUntil([&offered] { return offered; }, 120 * SECOND, "in the celebration", error);
    gm->OnStateChangedEvent.Remove(token);
    return ok;
}

bool PaintBot::FinishLevel(bool selfPeel, std::string& error)
{
    if (!WaitForPainting(error) || !PaintUntilCovered(error) || !WaitForCurl(error) || !Peel(selfPeel, error) ||
        !WaitForTapPrompt(error))
        return false;
    GameManager* gm = GameManager::Instance();
    bool offered = false;
    const int token = gm->OnStateChangedEvent.Add([&offered](eState s) {
        if (s == eState::FinalAnimationComplete)
            offered = true;
    });
    Tap();
    gm->OnStateChangedEvent.Remove(token);
    return offered || WaitForNextLevelOffer(error);
}
