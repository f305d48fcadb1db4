#pragma once
// The speaker through WebAudio: each clip becomes an AudioBuffer once, and every play is its own
// buffer source, so overlapping plays of one sound each sound on their own. Browsers start audio
// suspended until the player touches the page; the first touch, click or key resumes it.
#include "platform/engine/Audio.h"

#include <map>
#include <memory>

class WebAudioDevice final : public IAudioDevice {
public:
    // False when the browser has no WebAudio: the game then runs silent.
    bool Open();
    void Play(std::shared_ptr<const AudioClip> clip, float volume) override;
    void SetMuted(bool muted) override;
    // Suspends output while the page is hidden.
    void SetPaused(bool paused);

private:
    // Clips live as long as the game's resources; the ids name their buffers on the JS side.
    std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, int>> m_buffers;
    int m_nextId = 1;
    bool m_open = false;
};
