/*
 * Plays the source's clip on the current audio device, if it has one.
 */
#include "platform/engine/Audio.h"

void AudioSource::Play()
{
    if (clip)
        Service<IAudioDevice>::Get().Play(clip, volume);
}
