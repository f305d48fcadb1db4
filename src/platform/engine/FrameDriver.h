#pragma once
// The frame every backend runs, headless, desktop or in a browser: the script's lines for the
// frame go to the backend's input, that input becomes the frame's input state, the scene becomes
// the active one and runs the frame, drawing through the render backend at step 6. A backend calls
// Frame once per frame, from its own loop or from the browser's animation callback; the clock,
// the frame limiter and the window stay with the backend.
#include "platform/engine/InputScript.h"

class IFrameInput;
class IRenderBackend;
class Scene;

class FrameDriver {
public:
    // render may be null: nothing is drawn, and the cameras' post-render hooks still run.
    FrameDriver(Scene& scene, IFrameInput& input, IRenderBackend* render = nullptr);

    // Plays the script's lines at their frames (counted from 1, this driver's first frame), with
    // positions scaled to the screen of that frame.
    void SetScript(InputScript script) { m_script = std::move(script); }
    const InputScript& Script() const { return m_script; }
    void SetRenderBackend(IRenderBackend* render) { m_render = render; }
    IRenderBackend* RenderBackend() const { return m_render; }

    // Runs frame number FrameCount() + 1.
    void Frame(float deltaTime);
    // Frames that have finished.
    int FrameCount() const { return m_frames; }

private:
    void PlayScript(int frame);

    Scene& m_scene;
    IFrameInput& m_input;
    IRenderBackend* m_render;
    InputScript m_script;
    int m_frames = 0;
};
