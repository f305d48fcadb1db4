/*
 * Plays each effect by copying a template audio source and destroying the copy once its clip has
 * run. The four play methods read the saved sound switch at call time and pass their template to
 * PlayCopy, which starts the DestroyAfter routine to clean up.
 */
#include "game/SoundController.h"

void SoundController::PlayClickButton()
{
    if (m_userProgress.IsSoundEnabled())
        PlayCopy(asClickButton);
}

void SoundController::PlayTurnSandwich()
{
    if (m_userProgress.IsSoundEnabled())
        PlayCopy(asTurnSandwich);
}

void SoundController::PlaySpray()
{
    if (m_userProgress.IsSoundEnabled())
        PlayCopy(asSpray);
}

void SoundController::PlayWhoosh()
{
    if (m_userProgress.IsSoundEnabled())
        PlayCopy(asWhoosh);
}

void SoundController::PlayCopy(const Ref<AudioSource>& templ)
{
    if (!templ)
        return;
    AudioSource* copy = Instantiate(*templ.Get());
    if (!copy)
        return;
    // Templates are set to play on awake; one that is not still has to sound when asked.
    if (!copy->playOnAwake)
        copy->Play();
    // A copy with no clip gets length 0, so it does not linger in the scene.
    const float length = copy->clip ? copy->clip->length() : 0.0f;
    StartRoutine(DestroyAfter(Ref<GameObject>(copy->gameObject()), length));
}

Routine SoundController::DestroyAfter(Ref<GameObject> copy, float seconds)
{
    // The copy may be destroyed by something else during the wait, so the reference is tested
    // again afterwards.
    co_await WaitSeconds(seconds);
    if (copy)
        Destroy(copy.Get());
}

void SoundController::RemapReferences(const CloneMap& map)
{
    map.Remap(asClickButton);
    map.Remap(asTurnSandwich);
    map.Remap(asSpray);
    map.Remap(asWhoosh);
}
