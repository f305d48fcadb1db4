#pragma once
// The speaker: an SDL audio device mixing every playing clip copy in float, so overlapping plays of
// one sound each sound on their own.
#include "platform/engine/Audio.h"

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

class SdlAudioDevice final : public IAudioDevice {
public:
    SdlAudioDevice() = default;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;
    ~SdlAudioDevice() override;

    // False with the reason when there is no device to play on.
    bool Open(std::string& error);
    void Play(std::shared_ptr<const AudioClip> clip, float volume) override;
    void SetMuted(bool muted) override;
    // Pauses output while the application is in the background.
    void SetPaused(bool paused);

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0; // in clip samples
        double step = 1.0;     // clip samples per output sample
        float volume = 1.0f;
    };
    static void Callback(void* self, Uint8* stream, int length);
    void Mix(float* out, int frames);

    SDL_AudioDeviceID m_device = 0;
    int m_rate = 44100;
    int m_channels = 2;
    bool m_muted = false;
    std::vector<Voice> m_voices;
};
