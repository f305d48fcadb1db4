/*
 * Plays the bonus after a won board as a state machine that moves on by one Tick a frame. Begin
 * subscribes to two game events, whose handlers set flags that Tick reads, and Enter unsubscribes
 * when the bonus ends as Done or Failed. Painting and peeling plan a list of screen points, which
 * FollowPath then plays one point a tick. The two static path builders need no running bot, only a
 * paint board.
 */
#include "PaintBot.h"

#include "game/GameManager.h"
#include "paint/CurlController.h"
#include "paint/PaintBoardManager.h"
#include "paint/PaintCamera.h"
#include "paint/PaintController.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int SECOND = 60; // frames at the fixed step the bot is run with
// A pass is 11 rows of 30 points and a lift, 331 ticks, so eight take about 2650. That is inside
// the 3600 frames of the painting budget, so the error with the pixel count comes before the
// stall.
constexpr int MAX_PASSES = 8;

PaintBoardManager* Board() { return PaintBoardManager::Instance(); }

// Without a main camera this gives the screen's origin.
Vec2 OnScreen(Vec3 world)
{
    const Camera* cam = Camera::Main();
    const Vec3 p = cam ? cam->WorldToScreenPoint(world) : Vec3(0.0f);
    return {p.x, p.y};
}

bool Painting()
{
    const PaintBoardManager* b = Board();
    return b && b->Painter() && b->Painter()->IsPainting();
}

// How long each phase may take before the bot calls the bonus stuck.
int Budget(PaintBot::ePhase phase)
{
    // Tick fails once its count exceeds the budget: 5 * SECOND is 300, so the 300th tick of that
    // phase still runs and the 301st fails. Tapping is the phase that falls to the default.
    switch (phase) {
    case PaintBot::ePhase::WaitForPainting: return 10 * SECOND;
    case PaintBot::ePhase::Painting: return 60 * SECOND;
    case PaintBot::ePhase::WaitForCurl: return 5 * SECOND;
    case PaintBot::ePhase::Peeling: return 8 * SECOND;
    case PaintBot::ePhase::WaitForTap: return 5 * SECOND;
    // The black hole takes two seconds and a third of a second per unit; an advertisement more.
    case PaintBot::ePhase::WaitForOffer: return 120 * SECOND;
    default: return 10 * SECOND;
    }
}

// Each phrase finishes the sentence "the bonus stalled ..." in Tick's error.
const char* Name(PaintBot::ePhase phase)
{
    switch (phase) {
    case PaintBot::ePhase::WaitForPainting: return "before the painting started";
    case PaintBot::ePhase::Painting: return "while painting";
    case PaintBot::ePhase::WaitForCurl: return "before the sheet could be peeled";
    case PaintBot::ePhase::Peeling: return "peeling the sheet";
    case PaintBot::ePhase::WaitForTap: return "before the tap to continue";
    case PaintBot::ePhase::Tapping: return "tapping to continue";
    case PaintBot::ePhase::WaitForOffer: return "in the celebration";
    default: return "";
    }
}

} // namespace

// Must be set before the first tick of Peeling, the only one that plans the peel. Cleared later,
// FollowPath would take up whatever is left of the paint strokes.
void PaintBot::SetSelfPeel(bool selfPeel) { m_selfPeel = selfPeel; }

void PaintBot::Abandon()
{
    if (m_fingerDown) {
        m_finger.up();
        m_fingerDown = false;
    }
    if (m_phase != ePhase::Idle && m_phase != ePhase::Done && m_phase != ePhase::Failed)
        Enter(ePhase::Done); // lets go of the game's events
    m_phase = ePhase::Idle;
}

// Call it only when the last bonus has ended or been abandoned: the tokens are overwritten, so
// handlers still subscribed could no longer be removed. The handlers hold this, so the bot must
// stay in place until they are.
void PaintBot::Begin(bool selfPeel)
{
    m_selfPeel = selfPeel;
    m_error.clear();
    m_passes = 0;
    m_offered = m_removed = false;
    m_fingerDown = false;
    m_path.clear();
    // Heard as they happen, even in a frame the bot is not asked about.
    if (GameManager* gm = GameManager::Instance())
        m_offerToken =
            gm->OnStateChangedEvent.Add([this](eState s) { m_offered |= s == eState::FinalAnimationComplete; });
    if (PaintBoardManager* b = Board())
        m_removeToken = b->OnRemoveEaselEvent.Add([this] { m_removed = true; });
    Enter(ePhase::WaitForPainting);
}

// Restarting the count gives each phase its own budget and makes m_frames 1 on the phase's first
// tick, which Peeling relies on.
void PaintBot::Enter(ePhase phase)
{
    m_phase = phase;
    m_frames = 0;
    if (phase == ePhase::Done || phase == ePhase::Failed) {
        if (GameManager* gm = GameManager::Instance())
            gm->OnStateChangedEvent.Remove(m_offerToken);
        if (PaintBoardManager* b = Board())
            b->OnRemoveEaselEvent.Remove(m_removeToken);
    }
}

// Returns false so that Tick can pass it straight on as its own result.
bool PaintBot::Fail(const std::string& why)
{
    m_error = why;
    if (m_fingerDown) {
        m_finger.up();
        m_fingerDown = false;
    }
    Enter(ePhase::Failed);
    return false;
}

namespace {

constexpr float HALF = 0.4f; // of the canvas the strokes cover, either side of its centre
// Each point costs a frame, so smaller values cover the canvas more densely but use up more of the
// painting budget.
constexpr float ROW = 0.075f, STEP = 0.028f;

} // namespace

// Splits the width into equal steps no longer than STEP and includes both ends: 0.8 / 0.028 rounds
// up to 29 steps, so 30 points. The points are projected once, so they fit only while the camera
// and the board stay still.
std::vector<Vec2> PaintBot::StrokeAcross(float row, bool leftToRight)
{
    std::vector<Vec2> path;
    const PaintBoardManager* b = Board();
    if (!b || !b->Painter())
        return path;
    const Transform& t = b->transform();
    const Vec3 centre = t.position(), right = t.right(), up = t.forward();
    // The paint lands this far above the finger on screen, so each point is lowered by the same
    // amount.
    const float offset = b->Painter()->ScreenOffset();
    const float y = std::clamp(row, -1.0f, 1.0f) * HALF;
    const float from = leftToRight ? -HALF : HALF, to = -from;
    const int steps = static_cast<int>(std::ceil(std::fabs(to - from) / STEP));
    for (int k = 0; k <= steps; ++k) {
        const Vec3 point = centre + right * Math::Lerp(from, to, static_cast<float>(k) / steps) + up * y;
        path.push_back(OnScreen(point) - Vec2(0.0f, offset));
    }
    return path;
}

// Gives 15 points, the first on the corner itself and the last 0.3 along both of the board's axes;
// the eighth is at 0.15.
std::vector<Vec2> PaintBot::PeelFromCorner()
{
    // From the corner's rest point up and to the right across the sheet, past the reach.
    std::vector<Vec2> path;
    const PaintBoardManager* b = Board();
    const CurlController* curl = b ? b->Curl() : nullptr;
    const Transform* corner = curl && curl->FrontTransform ? &curl->FrontTransform->transform() : nullptr;
    if (!corner)
        return path;
    const Vec3 diagonal = b->transform().right() + b->transform().forward();
    for (int k = 0; k <= 14; ++k)
        path.push_back(OnScreen(corner->position() + diagonal * (0.3f * static_cast<float>(k) / 14.0f)));
    return path;
}

void PaintBot::PlanStrokes()
{
    // Rows across the canvas, each pass between the last one's rows, turning at each end.
    m_path.clear();
    m_pathAt = 0;
    // Odd passes start half a row further on: the first has rows at -0.4 and -0.325, the second at
    // -0.3625 between them.
    const float shift = m_passes % 2 == 0 ? 0.0f : ROW * 0.5f;
    int row = 0;
    for (float y = -HALF + shift; y <= HALF; y += ROW, ++row) {
        const std::vector<Vec2> stroke = StrokeAcross(y / HALF, row % 2 == 0);
        m_path.insert(m_path.end(), stroke.begin(), stroke.end());
    }
    ++m_passes;
}

void PaintBot::PlanPeel()
{
    m_path = PeelFromCorner();
    m_pathAt = 0;
}

// Gives the finger one action a tick and returns true if it did. The lift takes a tick of its own,
// so 15 points keep it true for 16 ticks.
bool PaintBot::FollowPath()
{
    if (m_pathAt < m_path.size()) {
        if (m_pathAt == 0) {
            m_finger.down(m_path[0]);
            m_fingerDown = true;
        } else {
            m_finger.move(m_path[m_pathAt]);
        }
        ++m_pathAt;
        return true;
    }
    if (m_fingerDown) {
        m_finger.up();
        m_fingerDown = false;
        return true;
    }
    return false; // the path is played out
}

// Where a phase change needs no finger action, Tick calls itself so that the new phase can act in
// the same frame. MAX_PASSES bounds this when strokes are planned again.
bool PaintBot::Tick()
{
    if (m_phase == ePhase::Idle || m_phase == ePhase::Done || m_phase == ePhase::Failed)
        return false;
    if (++m_frames > Budget(m_phase))
        return Fail(std::string("the bonus stalled ") + Name(m_phase));
    PaintBoardManager* b = Board();
    GameManager* gm = GameManager::Instance();
    if (!b || !gm || !b->Painter() || !b->Curl())
        return Fail("the game has no paint board");
    switch (m_phase) {
    case ePhase::WaitForPainting:
        if (Painting()) {
            Enter(ePhase::Painting);
            PlanStrokes();
            return Tick();
        }
        return true;
    case ePhase::Painting:
        if (!Painting()) {
            // The canvas counts as painted: the rest of the stroke would only peel the sheet.
            if (m_fingerDown) {
                m_finger.up();
                m_fingerDown = false;
                return true;
            }
            Enter(ePhase::WaitForCurl);
            return Tick();
        }
        if (FollowPath())
            return true;
        if (m_passes >= MAX_PASSES)
            return Fail("the canvas never counted as painted (" + std::to_string(b->Coverage()->PixelsRemain()) +
                        " white pixels left)");
        PlanStrokes();
        return Tick();
    case ePhase::WaitForCurl:
        // The count is 3 at the earliest here, so two ticks of this phase pass even if the curl is
        // ready at once.
        if (b->Curl()->GetState() == CurlController::State::Ready && m_frames > 2)
            Enter(ePhase::Peeling); // the corner has settled on its rest point
        return true;
    case ePhase::Peeling:
        if (!m_selfPeel) {
            if (m_frames == 1)
                PlanPeel();
            FollowPath();
        }
        // The sheet can be gone before the drag has played out; waiting for the lift keeps the
        // drag from running into the tap.
        if (m_removed && !m_fingerDown)
            Enter(ePhase::WaitForTap);
        return true;
    case ePhase::WaitForTap:
        if (gm->State == eState::WaitForTap) {
            Enter(ePhase::Tapping);
            // Pressed on this tick and lifted on the next, so the tap spans a frame.
            m_finger.down({static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f});
            return true;
        }
        return true;
    case ePhase::Tapping:
        m_finger.up();
        Enter(ePhase::WaitForOffer);
        return true;
    case ePhase::WaitForOffer:
        if (m_offered) {
            Enter(ePhase::Done);
            return false;
        }
        return true;
    default: return false;
    }
}

// Needs Begin first. It steps after the last tick too, so that tick's finger action still reaches
// the game. Asked for a phase already behind it, it plays the bonus to its end and returns false.
bool PaintBot::RunUntil(HeadlessBackend& backend, ePhase phase)
{
    while (m_phase != phase && m_phase != ePhase::Done && m_phase != ePhase::Failed) {
        const bool more = Tick();
        backend.Step(); // the frame this tick's finger action is for
        if (!more)
            break;
    }
    return m_phase != ePhase::Failed && (m_phase == phase || phase == ePhase::Done);
}
