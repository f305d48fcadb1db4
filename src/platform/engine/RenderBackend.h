#pragma once
// How a backend draws. The scene calls it at frame step 6: BeginFrame, then DrawCamera for every
// enabled camera in depth order, then EndFrame, which draws the screen-space UI over the cameras'
// picture and closes the frame; then the scene runs the cameras' OnPostRender hooks.
class Camera;
class Scene;

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;

    virtual void BeginFrame(Scene& scene) = 0;
    // Draws what the camera sees into its target texture, or onto the screen when it has none.
    // readBack: the camera asked for its target's pixels this frame; they are in
    // targetTexture->pixels (its version bumped) by the time EndFrame returns. A GPU backend reads
    // them once the whole frame is handed over, so the wait for them is the wait the end of the
    // frame makes anyway. Other frames leave them alone.
    virtual void DrawCamera(Camera& camera, bool readBack) = 0;
    virtual void EndFrame(Scene& scene) = 0;
};
