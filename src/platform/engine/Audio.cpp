#include "platform/engine/Audio.h"

namespace {
IAudioDevice* s_device = nullptr;
}

namespace Audio {
IAudioDevice* Device() { return s_device; }
void SetDevice(IAudioDevice* device) { s_device = device; }
} // namespace Audio

void AudioSource::Play()
{
    if (clip && s_device)
        s_device->Play(clip, volume);
}
