#pragma once
// A camera looks along its +z. Screen points are in pixels, origin bottom-left.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

#include <memory>

class Camera final : public Behaviour<Camera> {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rgba backgroundColor{1, 1, 1, 1};
    bool clearColor = true; // false: draw over what is there (depth and stencil still cleared)
    // With clearColor false, false keeps depth and stencil too: for a camera whose picture only
    // grows by sprites laid over its own earlier one, where clearing a big target every frame
    // would cost more than the sprites. A target the renderer has just created is cleared whole.
    bool clearDepth = true;
    int depth = 0;        // cameras draw in increasing depth
    int cullingMask = ~0; // layers this camera draws
    // When set, the camera draws into it instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    // Asks for the target's pixels this frame: when the camera's OnPostRender hooks run,
    // targetTexture->pixels holds them. Reading back waits for the GPU, so only frames that ask
    // pay for it. Ask before frame step 6 (Update, LateUpdate); asked from OnPostRender it counts
    // for the next frame.
    void RequestReadBack() { m_readBackRequested = true; }
    bool ReadBackRequested() const { return m_readBackRequested; }

    // The first enabled camera on an object tagged "MainCamera".
    static Camera* Main();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Ray ScreenPointToRay(Vec3 screenPoint) const;
    // x, y in pixels; z is the distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // x, y in pixels, z the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screenPoint) const;

    // For renderers: GL conventions (right-handed view space looking down -z).
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

private:
    friend class Scene; // takes the request at step 6
    bool m_readBackRequested = false;
};
