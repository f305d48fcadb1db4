#pragma once
// Clips, the source component that plays them, and the audio output the backend provides
// (reached through Service<IAudioDevice>; until one is installed the game is silent).
#include "platform/engine/GameObject.h"
#include "platform/engine/Service.h"

#include <memory>
#include <string>
#include <vector>

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples; // mono, -1..1
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // Mixes a new voice of the clip in; overlapping plays each sound on their own.
    virtual void Play(std::shared_ptr<const AudioClip> clip, float volume) = 0;
    virtual void SetMuted(bool muted) = 0;
};

class SilentAudioDevice final : public IAudioDevice {
public:
    void Play(std::shared_ptr<const AudioClip>, float) override {}
    void SetMuted(bool) override {}
};

template <>
struct ServiceDefault<IAudioDevice> {
    using Type = SilentAudioDevice;
};

class AudioSource final : public Behaviour<AudioSource> {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    bool playOnAwake = false;

    void Play();
    void Awake() override
    {
        if (playOnAwake)
            Play();
    }
};
