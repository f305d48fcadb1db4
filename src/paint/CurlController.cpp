/*
 * Runs the peel as a small state machine. Show arms Ready, a press on the canvas turns it into
 * Dragging, and AutoScroll flies the corner off and ends in Complete with the event. AutoScroll is
 * reached by dragging far enough or by the AutoCurl timer, which the first touch cancels. Update
 * moves only the corner, FrontTransform; LateUpdate then derives the flap's angle and the fold
 * from where the corner is, so both follow any kind of movement.
 */
#include "paint/CurlController.h"

#include "game/Constants.h"
#include "game/PostLevelUi.h"
#include "game/PrimaryTouch.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"

#include <cmath>

void CurlController::Start() { m_layerMask = Layers::GetMask({Constants::LAYER_EASEL}); }

void CurlController::Show(std::shared_ptr<Sprite> canvasFront, std::shared_ptr<Sprite> canvasBack,
                          std::shared_ptr<Sprite> hole)
{
    (void)canvasBack; // the back face is drawn by the flap, from the front sprite
    m_state = State::Ready;
    gameObject()->SetActive(true);
    m_firstTouchClicked = false;
    // Show can come before Start has run, so the mask is fetched here as well; 0 means not fetched
    // yet.
    if (m_layerMask == 0)
        m_layerMask = Layers::GetMask({Constants::LAYER_EASEL});
    if (SpriteRenderer* front = frontSprite.Get()) {
        front->sprite = canvasFront;
        front->maskInteraction = eSpriteMaskInteraction::VisibleOutsideMask;
        front->sortingLayer = Constants::SORTING_LAYER_CURLEFFECT_FRONT;
        front->sortingOrder = 0;
    }
    if (SpriteRenderer* back = backSprite.Get())
        back->SetEnabled(false);
    if (SpriteMask* m = maskFrontSprite.Get()) {
        m->sprite = hole;
        // The custom range brackets the front sheet: the sheet has order 0 and the mask works from
        // -1 to 1 on the same layer, so it does not cut sprites on other layers.
        m->isCustomRangeActive = true;
        m->backSortingLayer = Constants::SORTING_LAYER_CURLEFFECT_FRONT;
        m->backSortingOrder = -1;
        m->frontSortingLayer = Constants::SORTING_LAYER_CURLEFFECT_FRONT;
        m->frontSortingOrder = 1;
    }
    if (SpriteMask* m = maskGlobalSprite.Get()) {
        m->gameObject()->SetActive(true);
        m->isCustomRangeActive = false;
    }
    if (SpriteRenderer* flap = flapSprite.Get()) {
        flap->sprite = canvasFront;
        flap->maskInteraction = eSpriteMaskInteraction::VisibleOutsideMask;
    }
    if (SpriteMask* m = maskFlapSprite.Get())
        m->sprite = hole;
    if (GameObject* front = FrontTransform.Get()) {
        front->transform().SetLocalPosition(Vec3(0.0f));
        front->transform().SetLocalRotation(Math::Identity());
    }
    // The fold of the last painting must not hide the new sheet before the corner first moves.
    if (GameObject* fold = MaskTransform.Get()) {
        fold->transform().SetLocalPosition(Vec3(0.0f));
        fold->transform().SetLocalRotation(Math::Identity());
    }
    DoWavingCorner();
    // A timer left from an earlier Show must go first, or it would curl the new sheet too early.
    StopAllRoutines();
    m_curlPagePending = true;
    StartRoutine(AutoCurl());
    PostLevelUi::ShowCurlHand();
}

// Waves the rest point, not the corner; the corner follows through MoveCornerToStartPosition. The
// old tween is killed and the position reset first, so repeated calls neither stack endless loops
// nor let the point drift.
void CurlController::DoWavingCorner()
{
    GameObject* rest = startPosition.Get();
    if (!rest)
        return;
    Transform& t = rest->transform();
    Tweens::Kill(t);
    t.SetLocalPosition({1.8f, 1.8f, 0.0f});
    Tweens::Move(t, t.position() + Vec3(0.1f, 0.0f, 0.1f), 0.5f).SetLoops(-1, eLoopType::Yoyo);
}

Routine CurlController::AutoCurl()
{
    co_await WaitSeconds(AUTO_CURL_DELAY);
    m_curlPagePending = false;
    PostLevelUi::HideCurlHand();
    AutoScroll();
}

void CurlController::Hide()
{
    m_state = State::None;
    m_started = false;
    m_firstTouchClicked = false;
    m_curlPagePending = false;
    gameObject()->SetActive(false);
}

// Both coordinates must pass REACH: a corner at local (3.5, 2.0) does not count yet.
bool CurlController::IfReachAutoScroll() const
{
    const GameObject* front = FrontTransform.Get();
    if (!front)
        return false;
    const Vec3 p = front->transform().localPosition();
    return p.x > REACH && p.y > REACH;
}

void CurlController::AutoScroll()
{
    m_state = State::AutoScroll;
    GameObject* front = FrontTransform.Get();
    GameObject* end = endPosition.Get();
    // With nothing to move, the effect completes at once, so whoever waits for the event is not
    // left hanging.
    if (!front || !end) {
        m_state = State::Complete;
        OnCompleteEffectEvent.Raise();
        return;
    }
    // The tween ends half a second later, when the controller may already be gone, so the callback
    // looks it up again.
    Ref<CurlController> self(this);
    Tweens::Move(front->transform(), end->transform().position(), 0.5f).OnComplete([self] {
        if (CurlController* curl = self.Get()) {
            curl->m_state = State::Complete;
            curl->OnCompleteEffectEvent.Raise();
        }
    });
}

// The share of the gap closed per call is the distance from the controller to the rest point,
// capped at 1. At 0.4 each call closes 40 percent of the gap; from 1 upwards the corner lands on
// the rest point at once.
void CurlController::MoveCornerToStartPosition()
{
    GameObject* front = FrontTransform.Get();
    GameObject* rest = startPosition.Get();
    if (!front || !rest)
        return;
    Transform& t = front->transform();
    const Vec3 target = rest->transform().position();
    const float k = Math::Clamp01(Math::Distance(transform().position(), target));
    t.SetPosition(Math::Lerp(t.position(), target, k));
}

// `point` is written only on success. A hit on an easel object without the canvas tag counts as a
// miss.
bool CurlController::RaycastCanvas(Vec3& point) const
{
    const Camera* cam = m_cam.Get();
    if (!cam)
        return false;
    const Vec2 p = PrimaryTouch::Position();
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay({p.x, p.y, 0.0f}), hit, 10.0f, m_layerMask) || !hit.gameObject() ||
        !hit.gameObject()->CompareTag(Constants::TAG_PAINT_CANVAS))
        return false;
    point = hit.point;
    return true;
}

void CurlController::Update()
{
    if (m_state == State::None)
        return;
    if (!m_cam)
        m_cam = Camera::Main();
    if (m_state != State::Ready && m_state != State::Dragging)
        return;
    if (PrimaryTouch::Pressed()) {
        m_started = true;
        // The first press cancels the timer and the hint even when it misses the canvas, and the
        // timer stays off until the next Show.
        if (!m_firstTouchClicked) {
            m_firstTouchClicked = true;
            StopAllRoutines();
            m_curlPagePending = false;
            PostLevelUi::HideCurlHand();
        }
        Vec3 point;
        if (RaycastCanvas(point)) {
            m_state = State::Dragging;
            if (GameObject* rest = startPosition.Get())
                Tweens::Kill(rest->transform());
            m_touchPrevPosition = point;
        }
    }
    Vec3 point;
    if (m_started && PrimaryTouch::Held() && RaycastCanvas(point)) {
        GameObject* front = FrontTransform.Get();
        if (!front)
            return;
        Transform& t = front->transform();
        const Vec3 delta = point - m_touchPrevPosition;
        const Vec3 before = t.position();
        t.SetPosition(before + Vec3(delta.x, 0.0f, delta.z));
        // Suppose the corner is at local x 0.2 and the finger moves it by -0.5: that is refused.
        // When the finger comes back by 0.4, the difference from the kept point is -0.1 and the
        // corner goes to 0.1, so it stays in step with the finger.
        const Vec3 local = t.localPosition();
        // Never past the sheet's left or bottom edge; the refused move is kept for the next one.
        if (local.x < 0.0f || local.y < 0.0f) {
            t.SetPosition(before);
            return;
        }
        m_touchPrevPosition = point;
        if (IfReachAutoScroll())
            AutoScroll();
        return;
    }
    // Reached when the finger is up or off the canvas: the corner goes back towards its rest
    // point, though the state remains Dragging after a drag.
    MoveCornerToStartPosition();
}

void CurlController::LateUpdate()
{
    if (m_state != State::Ready && m_state != State::Dragging && m_state != State::AutoScroll)
        return;
    GameObject* front = FrontTransform.Get();
    GameObject* fold = MaskTransform.Get();
    if (!front)
        return;
    const Vec3 local = front->transform().localPosition();
    theta = std::atan2(local.y, local.x) * 180.0f / 3.1415927f;
    // On or beyond an axis there is no usable fold, so the last angles stay. An unmoved corner at
    // (0, 0) gives 0 and stops here too.
    if (theta <= 0.0f || theta >= 90.0f)
        return;
    // The fold is the perpendicular bisector between the controller and the corner, and the flap
    // turns twice as far as the fold. A corner at (2, 2) gives theta 45, a flap angle of -90 and a
    // fold at -45, square to the corner's direction.
    const float a = (90.0f - theta) * -2.0f;
    front->transform().SetLocalEulerAngles({0.0f, 0.0f, a});
    if (fold) {
        fold->transform().SetPosition((transform().position() + front->transform().position()) * 0.5f);
        fold->transform().SetLocalEulerAngles({0.0f, 0.0f, a * 0.5f});
    }
}
