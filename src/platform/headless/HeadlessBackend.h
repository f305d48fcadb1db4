#pragma once
// The test backend: a fixed clock, scripted input and audio that only remembers what played.
#include "platform/engine/Audio.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/TouchQueue.h"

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

class HeadlessBackend {
public:
    explicit HeadlessBackend(Scene& scene, float fixedDeltaTime = 1.0f / 60.0f);
    ~HeadlessBackend();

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
    void KeyUp(eKey key);

    // Runs one frame with whatever input has been queued since the last one.
    void Step();
    void Step(int frames);
    // Steps until the predicate holds; false if it did not within maxFrames.
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    int FrameCount() const { return m_frames; }

    RecordingAudioDevice& Audio() { return m_audio; }

private:
    void BuildInput();

    Scene& m_scene;
    float m_dt;
    int m_frames = 0;
    TouchQueue m_touches{false};
    Vec2 m_mouse{0.0f};
    bool m_mouseHeld = false;
    bool m_mouseDownQueued = false;
    bool m_mouseUpQueued = false;
    std::vector<eKey> m_keysUp;
    RecordingAudioDevice m_audio;
};
