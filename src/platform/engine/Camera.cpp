/*
 * Converts between screen pixels and world space and builds the matrices for GL. The pixel size
 * comes from the target texture when there is one, else from the screen, so the results follow the
 * camera's target. The point conversions work directly in camera space, where +z is forward; only
 * ViewMatrix flips z.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

Camera* Camera::Main()
{
    Scene* scene = Scene::Active();
    if (!scene)
        return nullptr;
    std::vector<Camera*> cams;
    scene->FindObjectsOfType(cams);
    for (Camera* c : cams)
        if (c->enabled() && c->gameObject()->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

int Camera::pixelWidth() const { return targetTexture ? targetTexture->width : Screen::width(); }
int Camera::pixelHeight() const { return targetTexture ? targetTexture->height : Screen::height(); }

float Camera::aspect() const
{
    const int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Ray Camera::ScreenPointToRay(Vec3 screenPoint) const
{
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    const float tanHalf = std::tan(fieldOfView * 0.5f * DEG2RAD);
    // Maps pixels to -1..1 across the view: x = 405 on a 540 pixel width gives 0.5. A target
    // without size falls back to the centre.
    const float nx = w > 0 ? 2.0f * screenPoint.x / w - 1.0f : 0.0f;
    const float ny = h > 0 ? 2.0f * screenPoint.y / h - 1.0f : 0.0f;
    const Vec3 local(nx * tanHalf * aspect(), ny * tanHalf, 1.0f);
    const Quat rot = transform().rotation();
    Ray ray;
    ray.direction = glm::normalize(rot * local);
    // local is left unnormalised with z = 1, so scaling it by nearClipPlane puts the origin
    // exactly on the near plane, not at that distance along the ray.
    ray.origin = transform().position() + rot * (local * nearClipPlane);
    return ray;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    const float tanHalf = std::tan(fieldOfView * 0.5f * DEG2RAD);
    // A point in the camera's own plane has no projection and would divide by zero. Points behind
    // the camera do get an x and y, but mirrored, so check that z is positive before using them.
    if (std::fabs(local.z) < 1e-6f)
        return {0, 0, local.z};
    const float nx = local.x / (local.z * tanHalf * aspect());
    const float ny = local.y / (local.z * tanHalf);
    return {(nx + 1.0f) * 0.5f * static_cast<float>(pixelWidth()),
            (ny + 1.0f) * 0.5f * static_cast<float>(pixelHeight()), local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screenPoint) const
{
    const float w = static_cast<float>(pixelWidth()), h = static_cast<float>(pixelHeight());
    const float tanHalf = std::tan(fieldOfView * 0.5f * DEG2RAD);
    const float nx = 2.0f * screenPoint.x / w - 1.0f, ny = 2.0f * screenPoint.y / h - 1.0f;
    // The inverse of WorldToScreenPoint: the view widens in proportion to depth, so x and y are
    // scaled by z as well.
    const Vec3 local(nx * tanHalf * aspect() * screenPoint.z, ny * tanHalf * screenPoint.z, screenPoint.z);
    return transform().position() + transform().rotation() * local;
}

Mat4 Camera::ViewMatrix() const
{
    // Built from position and rotation alone, so the object's scale doesn't distort the view.
    const Mat4 world = glm::translate(Mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // Our cameras look along +z; GL's look along -z.
    return glm::scale(Mat4(1.0f), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix() const
{
    return glm::perspective(fieldOfView * DEG2RAD, aspect(), nearClipPlane, farClipPlane);
}
