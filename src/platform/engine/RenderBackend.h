#pragma once
// How a backend draws. The scene calls it at frame step 6: BeginFrame, then DrawCamera for every
// enabled camera in depth order (the scene runs that camera's OnPostRender hooks right after it),
// then EndFrame, which draws the screen-space UI over the cameras' picture and closes the frame.
class Camera;
class Scene;

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    virtual void BeginFrame(Scene& scene) = 0;
    // Draws what the camera sees into its target texture, or onto the screen when it has none.
    // readBack: the camera asked for its target's pixels this frame; they are in
    // targetTexture->pixels (its version bumped) when this returns. Other frames leave them alone.
    virtual void DrawCamera(Camera& camera, bool readBack) = 0;
    virtual void EndFrame(Scene& scene) = 0;
};
