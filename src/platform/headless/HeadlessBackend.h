#pragma once
// The test backend: a fixed clock, scripted input, audio that only remembers what played, and a
// software fill of the render targets cameras read back.
#include "platform/engine/Audio.h"
#include "platform/engine/FrameDriver.h"
#include "platform/engine/FrameInput.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/TouchQueue.h"
#include "platform/headless/SoftwareRenderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Scene;

class RecordingAudioDevice final : public IAudioDevice {
public:
    struct Play {
        std::string clip;
        float volume;
    };
    void Play(std::shared_ptr<const AudioClip> clip, float volume) override
    {
        if (!m_muted)
            plays.push_back({clip->name, volume});
    }
    void SetMuted(bool muted) override { m_muted = muted; }
    std::vector<struct Play> plays;

private:
    bool m_muted = false;
};

class HeadlessBackend final : private IFrameInput {
public:
    explicit HeadlessBackend(Scene& scene, float fixedDeltaTime = 1.0f / 60.0f);
    ~HeadlessBackend() override;

    void SetScreen(int width, int height, float dpi);
    float FixedDeltaTime() const { return m_dt; }
    void SetFixedDeltaTime(float dt) { m_dt = dt; }

    // Input for the next frame. Fingers keep their position until they move or lift; a finger
    // that does nothing in a frame reports Stationary.
    void TouchDown(int finger, Vec2 pixel);
    void TouchMove(int finger, Vec2 pixel);
    void TouchUp(int finger);
    void TouchCancel(int finger);
    void MouseMove(Vec2 pixel);
    void MouseDown(Vec2 pixel);
    void MouseUp();
    void KeyUp(eKey key) override;
    // Lines play at their frames (from 1, this backend's first), as if the input calls above were made.
    void SetScript(InputScript script) { m_driver.SetScript(std::move(script)); }

    // From now on every touch is also written down as an input script line for the frame it lands
    // in, and its position rounded to what the script can say, so that the script replays this
    // run exactly in another backend of the same screen size.
    void RecordTouches() { m_recording = true; }
    const std::vector<std::string>& RecordedScript() const { return m_script; }

    // Draws step 6; the software renderer unless replaced (null draws nothing).
    void SetRenderBackend(IRenderBackend* render) { m_driver.SetRenderBackend(render); }
    SoftwareRenderer& Software() { return m_software; }

    // Runs one frame with whatever input has been queued since the last one.
    void Step();
    void Step(int frames);
    // Steps until the predicate holds; false if it did not within maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    int FrameCount() const { return m_driver.FrameCount(); }

    RecordingAudioDevice& Audio() { return m_audio; }

private:
    // What the frame driver feeds: the script's lines, then the frame's input state.
    void FingerDown(int finger, Vec2 pixel) override { TouchDown(finger, pixel); }
    void FingerMove(int finger, Vec2 pixel) override { TouchMove(finger, pixel); }
    void FingerUp(int finger) override { TouchUp(finger); }
    void FingerCancel(int finger) override { TouchCancel(finger); }
    void BuildFrame(InputState& in) override;
    Vec2 Record(const char* action, int finger, const Vec2* pixel);

    float m_dt;
    SoftwareRenderer m_software;
    FrameDriver m_driver;
    TouchQueue m_touches{false};
    Vec2 m_mouse{0.0f};
    bool m_mouseHeld = false;
    bool m_mouseDownQueued = false;
    bool m_mouseUpQueued = false;
    std::vector<eKey> m_keysUp;
    RecordingAudioDevice m_audio;
    bool m_recording = false;
    std::vector<std::string> m_script;
};
