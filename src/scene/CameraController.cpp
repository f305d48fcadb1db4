#include "scene/CameraController.h"

#include "board/Cell.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>

namespace {
// pi / 360: half a field-of-view degree in radians.
constexpr float HALF_DEG_TO_RAD = 0.008726646f;
const Plane GROUND(Vec3(0, 1, 0), Vec3(0, 0, 0));
// What of a cell is drawn, seen from its centre: the waffle glow and the contact shade reach this
// far. Stacks are framed two pieces high with their numbers; taller ones grow in play, into the margin.
constexpr float CELL_REACH = 0.75f;
constexpr float FRAMED_HEIGHT = 0.45f;
} // namespace

void CameraController::Awake()
{
    m_target = gameObject()->scene().CreateObject("flying_target");
    m_cam = gameObject()->GetComponent<Camera>();
}

float CameraController::TanHalfFov() const
{
    const float fov = m_cam ? m_cam->fieldOfView : 60.0f;
    return std::tan(fov * HALF_DEG_TO_RAD);
}

Vec3 CameraController::CameraPosition() const { return transform().position(); }

Vec3 CameraController::CameraTargetPosition() const { return m_target ? m_target->transform().position() : Vec3(0.0f); }

void CameraController::SetCameraPosition(Vec3 target, Vec3 size)
{
    Transform& t = transform();
    t.SetPosition(m_startPosition);
    float enter = 0.0f;
    const Ray ray{t.position(), t.forward()};
    if (GROUND.Raycast(ray, enter)) {
        const Vec3 p = ray.GetPoint(enter);
        m_lookTargetOnStart = p;
        Log::Info("Target: " + Str(target) + ", v: " + Str(target - p));
    } else {
        Log::Error("CAMERA CONTROLLER: Plane not found!");
    }
    float d = (size.x + 2.5f) * 2.0f / (2.0f * TanHalfFov());
    Log::Info("Camera CONTROLLER: distance: " + Str(d));
    if (d < 11.0f)
        d = 11.0f;
    Log::Info("Camera CONTROLLER: distance 2: " + Str(d));
    m_framing.active = true;
    m_framing.target = target;
    m_framing.size = size;
    m_framing.distance = d;
    ApplyFraming(true);
}

float CameraController::WindowDistance(Vec3 target, Vec3 size, float d) const
{
    const Camera* cam = m_cam.Get();
    if (!cam || cam->pixelWidth() <= 0 || cam->pixelHeight() <= 0)
        return d;
    const auto w = static_cast<float>(cam->pixelWidth()), h = static_cast<float>(cam->pixelHeight());
    const float aspect = w / h;
    // Landscape: the width shows what the height shows in portrait, so a 16:9 window mirrors 9:16.
    const float designed = d / std::max(1.0f, aspect);

    // Each corner of the board's box must project inside the window less its margin. The camera
    // moves along its forward, which changes a corner's depth and nothing else, so each corner
    // gives the least distance at which it fits, in closed form.
    const float margin = FRAME_MARGIN * std::min(w, h);
    const float tanY = TanHalfFov() * (1.0f - 2.0f * margin / h);
    const float tanX = TanHalfFov() * aspect * (1.0f - 2.0f * margin / w);
    const Transform& t = transform();
    const Vec3 right = t.right(), up = t.up(), forward = t.forward();
    const float halfX = size.x * 0.5f + CELL_REACH, halfZ = size.y * 0.5f + CELL_REACH;
    float fit = 0.0f;
    for (const float y : {0.0f, FRAMED_HEIGHT})
        for (const float sx : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f}) {
                const Vec3 corner(sx * halfX, y - target.y, sz * halfZ);
                const float depthOffset = glm::dot(corner, forward);
                fit = std::max({fit, std::fabs(glm::dot(corner, right)) / tanX - depthOffset,
                                std::fabs(glm::dot(corner, up)) / tanY - depthOffset});
            }
    return std::max(designed, fit);
}

void CameraController::ApplyFraming(bool log)
{
    Transform& t = transform();
    const float d = WindowDistance(m_framing.target, m_framing.size, m_framing.distance);
    if (log && std::fabs(d - m_framing.distance) > 1e-4f && m_cam)
        Log::Info("Camera CONTROLLER: distance for a " + Str(m_cam->pixelWidth()) + "x" + Str(m_cam->pixelHeight()) +
                  " window: " + Str(d));
    t.SetPosition(m_framing.target - t.forward() * d);
    m_framing.position = t.position();
    m_framing.width = m_cam ? m_cam->pixelWidth() : 0;
    m_framing.height = m_cam ? m_cam->pixelHeight() : 0;
}

void CameraController::LateUpdate()
{
    const Camera* cam = m_cam.Get();
    if (!m_framing.active || !cam || (cam->pixelWidth() == m_framing.width && cam->pixelHeight() == m_framing.height))
        return;
    // A flight, a reset or anything else that moved the camera owns its pose from then on.
    if (Math::Distance(transform().position(), m_framing.position) > 1e-4f) {
        m_framing.active = false;
        return;
    }
    ApplyFraming(false);
}

void CameraController::Clear()
{
    // A flight still under way would pull the camera off its rest pose again.
    StopAllRoutines();
    Tweens::Kill(transform());
    transform().SetPosition(m_startPosition);
    transform().SetRotation(m_startRotation);
}

void CameraController::LookAtTarget()
{
    if (m_target)
        transform().LookAt(m_target->transform().position());
}

void CameraController::MoveToSandwich(Cell* cellTarget, Callback callback)
{
    StopAllRoutines();
    Camera* cam = m_cam.Get();
    float enter = 0.0f;
    bool hit = false;
    Ray ray;
    if (cam) {
        // The exact centre: on an odd-sized screen it lies between two pixels.
        ray = cam->ScreenPointToRay(
            {static_cast<float>(cam->pixelWidth()) * 0.5f, static_cast<float>(cam->pixelHeight()) * 0.5f, 0.0f});
        hit = GROUND.Raycast(ray, enter);
    }
    if (!hit || !cellTarget) {
        Log::Error("CAMERA CONTROLLER: can't raycast a plane!");
        if (callback)
            callback();
        return;
    }
    StartRoutine(SandwichFlight(ray.GetPoint(enter), cellTarget->transform().position(), std::move(callback)));
}

Routine CameraController::SandwichFlight(Vec3 targetFrom, Vec3 targetTo, Callback callback)
{
    const Vec3 cameraFrom = transform().position();
    cameraTo = targetTo + Vec3(0.0f, 6.0f, -15.0f);
    float p = 0.0f;
    bool finished = false;
    while (true) {
        p += 2.0f * Time::deltaTime();
        if (p >= 1.0f) {
            p = 1.0f;
            finished = true;
        }
        const float s = Smooth(p);
        if (m_target)
            m_target->transform().SetPosition(Math::Lerp(targetFrom, targetTo, s));
        transform().SetPosition(Math::Lerp(cameraFrom, cameraTo, s));
        LookAtTarget();
        co_await NextFrame();
        if (finished) {
            if (callback)
                callback();
            co_return;
        }
    }
}

void CameraController::MoveToBeginPaint(Vec3 topCake, Callback callback)
{
    Tweens::Kill(transform());
    const float d = 2.4f / (2.0f * TanHalfFov());
    Log::Info("Camera CONTROLLER: distance: " + Str(d));
    const Vec3 camEnd = topCake + Vec3(0.0f, d, 0.0f);
    const Vec3 targetEnd(topCake.x, CameraTargetPosition().y, topCake.z);
    StartRoutine(MoveFlight(targetEnd, camEnd, std::move(callback)));
}

void CameraController::MoveToCelebrate(Cell* target, Callback callback)
{
    if (!target) {
        if (callback)
            callback();
        return;
    }
    const Vec3 top = target->TopPosition();
    const float h = top.y;
    const Vec3 camEnd = CameraPosition() + (-transform().up()) * 2.0f + Vec3(0.0f, h * 0.5f, 0.0f);
    const Vec3 targetEnd(top.x, h * 0.5f, top.z);
    StartRoutine(MoveFlight(targetEnd, camEnd, std::move(callback)));
}

Routine CameraController::MoveFlight(Vec3 targetTo, Vec3 camTo, Callback callback)
{
    const Vec3 from = transform().position();
    const Vec3 targetFrom = CameraTargetPosition();
    float p = 0.0f;
    while (true) {
        p += 2.0f * Time::deltaTime();
        if (p >= 1.0f) {
            // The last drawn pose stands; the end pose itself is never applied.
            if (callback)
                callback();
            co_return;
        }
        const float s = Smooth(p);
        if (m_target)
            m_target->transform().SetPosition(Math::Lerp(targetFrom, targetTo, s));
        transform().SetPosition(Math::Lerp(from, camTo, s));
        LookAtTarget();
        co_await NextFrame();
    }
}
