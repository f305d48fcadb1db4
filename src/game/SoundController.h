#pragma once
// The sound effects: the click, the landing, and after a win the spray can and the black hole's
// whoosh. Each play is a short-lived copy of a template audio source, so
// overlapping plays do not cut each other off; turning sound off affects the next play only.
#include "game/Singleton.h"
#include "game/UserProgress.h"
#include "platform/engine/Audio.h"

class SoundController : public Singleton<SoundController> {
public:
    Ref<AudioSource> asClickButton;
    Ref<AudioSource> asTurnSandwich;
    Ref<AudioSource> asSpray;
    Ref<AudioSource> asWhoosh;

    void PlayClickButton();
    void PlayTurnSandwich();
    void PlaySpray();
    void PlayWhoosh();

    void RemapReferences(const CloneMap& map) override;

private:
    void PlayCopy(const Ref<AudioSource>& templ);
    Routine DestroyAfter(Ref<GameObject> copy, float seconds);

    // Reads the saved switch on every play; it holds no state of its own.
    UserProgress m_userProgress;
};
