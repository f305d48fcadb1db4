/*
 * Maps each property of the saved record to one integer key in the key-value store. Getters go
 * through ReadInt or ReadFlag, which put a missing key's default into the store; setters go
 * through WriteInt or WriteFlag, which save at once. LevelWon is the exception among the getters
 * and reads the store directly.
 */
#include "game/UserProgress.h"

#include "game/Constants.h"
#include "platform/engine/KeyValueStore.h"

namespace {

// A missing key gets its default written (not saved), so the store shows what the game assumed.
int ReadInt(const char* key, int defaultValue)
{
    IKeyValueStore& store = Service<IKeyValueStore>::Get();
    if (!store.HasKey(key))
        store.SetInt(key, defaultValue);
    return store.GetInt(key, defaultValue);
}

// Flags are 0/1 in the store; anything other than 1 counts as off.
bool ReadFlag(const char* key, bool defaultValue) { return ReadInt(key, defaultValue ? 1 : 0) == 1; }

void WriteInt(const char* key, int value)
{
    IKeyValueStore& store = Service<IKeyValueStore>::Get();
    // Saving follows every write here, whereas a default set by ReadInt stays unsaved until some
    // later Save.
    store.SetInt(key, value);
    store.Save();
}

void WriteFlag(const char* key, bool value) { WriteInt(key, value ? 1 : 0); }

} // namespace

int UserProgress::Level() const { return ReadInt(Constants::USER_PROGRESS_KEY_LEVEL, 1); }
void UserProgress::SetLevel(int level) { WriteInt(Constants::USER_PROGRESS_KEY_LEVEL, level); }

bool UserProgress::IsSoundEnabled() const { return ReadFlag(Constants::USER_PROGRESS_KEY_SOUND, true); }
void UserProgress::SetIsSoundEnabled(bool enabled)
{
    // Stored before the event goes out, so a listener that calls IsSoundEnabled already reads the
    // new value.
    WriteFlag(Constants::USER_PROGRESS_KEY_SOUND, enabled);
    OnSoundSwitchEvent.Raise(enabled);
}

bool UserProgress::IsVibrationEnabled() const { return ReadFlag(Constants::USER_PROGRESS_KEY_VIBRO, true); }
void UserProgress::SetIsVibrationEnabled(bool enabled) { WriteFlag(Constants::USER_PROGRESS_KEY_VIBRO, enabled); }

// With no record the answer is false, so acceptance has to be stored explicitly, while sound and
// vibration start switched on.
bool UserProgress::IsGDPRAccepted() const { return ReadFlag(Constants::USER_PROGRESS_KEY_GDPR_ACCEPTED, false); }
void UserProgress::SetIsGDPRAccepted(bool accepted) { WriteFlag(Constants::USER_PROGRESS_KEY_GDPR_ACCEPTED, accepted); }

int UserProgress::BrandID() const { return ReadInt(Constants::USER_PROGRESS_KEY_BRAND_ID, 0); }
void UserProgress::SetBrandID(int brandId) { WriteInt(Constants::USER_PROGRESS_KEY_BRAND_ID, brandId); }

int UserProgress::LevelWon() const
{
    return Service<IKeyValueStore>::Get().GetInt(Constants::USER_PROGRESS_KEY_LEVEL_WON, 0);
}
void UserProgress::SetLevelWon(int level) { WriteInt(Constants::USER_PROGRESS_KEY_LEVEL_WON, level); }
