/*
 * Follows each finger from press to release and raises OnButtonUpEvent once a drag that began on a
 * cell exceeds the swipe threshold. TouchUpdate keeps one m_dict entry per finger, made at Began,
 * used up at Moved and dropped at Ended or Canceled. MouseUpdate does the same for a single
 * pointer with its own drag fields. Both find the start object with CellObjectAt and name the
 * direction with GetSwipeDirection.
 */
#include "board/InputHandler.h"

#include "board/Cell.h"
#include "game/Constants.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"

namespace {
constexpr float RAY_DISTANCE = 100.0f;
}

// At 400 dpi the threshold is 40 pixels, a tenth of an inch. The dot limit of 0.7 lies just under
// the cosine of 45 degrees (about 0.707), which leaves no gap between the four directions.
InputHandler::InputHandler() : m_dotThreshould(0.7f), m_cellLayerMask(Layers::GetMask({Constants::LAYER_CELLS}))
{
    const float dpi = Screen::dpi();
    Log::Info("INPUT HANDLER: dpi: " + Str(dpi));
    m_swipeThreshold = dpi * 0.1f;
    m_isDragging = false;
    Log::Info("INPUT HANDLER: threshold: " + Str(m_swipeThreshold));
}

Camera* InputHandler::GetCamera()
{
    if (!m_cam)
        m_cam = Camera::Main();
    return m_cam.Get();
}

GameObject* InputHandler::CellObjectAt(Camera& cam, Vec2 screenPoint, bool* hitAnything) const
{
    RaycastHit hit;
    const bool hitSomething =
        Physics::Raycast(cam.ScreenPointToRay({screenPoint, 0.0f}), hit, RAY_DISTANCE, m_cellLayerMask);
    // Written before the early return, so a miss reports false instead of leaving the caller's
    // flag as it was.
    if (hitAnything)
        *hitAnything = hitSomething;
    if (!hitSomething)
        return nullptr;
    GameObject* go = hit.gameObject();
    return go && go->CompareTag(Constants::TAG_CELL) ? go : nullptr;
}

void InputHandler::TouchUpdate()
{
    if (Input::touchCount() == 0)
        return;
    for (const Touch& t : Input::touches()) {
        if (Input::IsPointerOverUI(t.fingerId)) {
            Log::Warning("IPUT HANDLER: Touch over GUI!");
            return;
        }
    }
    // A raised event may lead anywhere; walk a copy of this frame's touches.
    const std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        switch (t.phase) {
        case eTouchPhase::Began: {
            Camera* cam = GetCamera();
            if (!cam) {
                Log::Error("Camera is not found! ");
                return;
            }
            bool hitAnything = false;
            GameObject* go = CellObjectAt(*cam, t.position, &hitAnything);
            if (!hitAnything) {
                // A press on empty space must not inherit a cell from an earlier entry with this
                // finger id; the next Moved finds null and erases the entry.
                if (auto it = m_dict.find(t.fingerId); it != m_dict.end())
                    it->second.CellTouched.Reset();
                break;
            }
            if (Cell* cell = go ? go->GetComponent<Cell>() : nullptr)
                m_dict[t.fingerId] = TouchData{t.fingerId, t.position, cell};
            break;
        }
        case eTouchPhase::Moved: {
            auto it = m_dict.find(t.fingerId);
            if (it == m_dict.end())
                break;
            Cell* cell = it->second.CellTouched.Get();
            if (!cell) {
                m_dict.erase(it);
                break;
            }
            const Vec2 start = it->second.StartPosition;
            if (Math::Distance(t.position, start) > m_swipeThreshold) {
                const eSwipeDirection dir = GetSwipeDirection({start, 0.0f}, {t.position, 0.0f});
                // Erased before raising, so one gesture reports one move and the iterator is not
                // used after the handlers have run.
                m_dict.erase(it);
                OnButtonUpEvent.Raise(cell, dir);
            }
            break;
        }
        case eTouchPhase::Stationary: break;
        case eTouchPhase::Ended:
        case eTouchPhase::Canceled: m_dict.erase(t.fingerId); break;
        }
    }
}

eSwipeDirection InputHandler::GetSwipeDirection(Vec3 startPos, Vec3 endPos) const
{
    const float d = Math::Distance(startPos, endPos);
    if (d < m_swipeThreshold) {
        Log::Info("Swipe is too short: " + Str(d));
        return eSwipeDirection::None;
    }
    // With z at 0, the larger of |x| and |y| is at least 0.707, so one of the tests passes. An
    // exact diagonal such as (0.707, 0.707) counts as Right, because x is tested first.
    const Vec3 n = glm::normalize(endPos - startPos);
    if (n.x > m_dotThreshould)
        return eSwipeDirection::Right;
    if (n.x < -m_dotThreshould)
        return eSwipeDirection::Left;
    if (n.y > m_dotThreshould)
        return eSwipeDirection::Up;
    if (n.y < -m_dotThreshould)
        return eSwipeDirection::Down;
    return eSwipeDirection::None;
}

void InputHandler::MouseUpdate()
{
    if (Input::IsPointerOverUI(-1))
        return;
    const Vec3 mouse(Input::mousePosition(), 0.0f);
    if (Input::GetMouseButtonDown() && !m_isDragging) {
        m_distance = 0.0f;
        m_isDragging = true;
        m_startPosition = mouse;
        // Forget the last press, so that a new one which hits no cell cannot drag the old object.
        m_unitTransform.Reset();
        Camera* cam = GetCamera();
        if (!cam) {
            Log::Error("Camera is not found! ");
            return;
        }
        m_unitTransform = CellObjectAt(*cam, Input::mousePosition());
    }
    if (m_isDragging && m_unitTransform) {
        m_distance = Math::Distance(m_startPosition, mouse);
        if (m_distance > m_swipeThreshold) {
            // Ends the drag at the first report; the next one needs a fresh button press.
            m_isDragging = false;
            m_distance = 0.0f;
            const eSwipeDirection dir = GetSwipeDirection(m_startPosition, mouse);
            OnButtonUpEvent.Raise(m_unitTransform->GetComponent<Cell>(), dir);
        }
    }
    if (Input::GetMouseButtonUp()) {
        m_distance = 0.0f;
        m_isDragging = false;
    }
}
