#pragma once
// The player's saved record. Nothing is cached: every property reads and writes the key-value
// store on each access, so several holders of a UserProgress always agree.
#include "platform/engine/Event.h"

class UserProgress {
public:
    int Level() const;
    void SetLevel(int level);

    bool IsSoundEnabled() const;
    void SetIsSoundEnabled(bool enabled);

    bool IsVibrationEnabled() const;
    void SetIsVibrationEnabled(bool enabled);

    bool IsGDPRAccepted() const;
    void SetIsGDPRAccepted(bool accepted);

    int BrandID() const;
    void SetBrandID(int brandId);

    // The level last won whose next level has not been started yet, 0 when there is none. It lets
    // a win survive the game being closed during the painting, the celebration or the dialog. Read
    // without writing a default: a store that never saw a win keeps the five keys it always had.
    int LevelWon() const;
    void SetLevelWon(int level);

    // Raised after the sound switch has been stored, with the new value.
    Event<bool> OnSoundSwitchEvent;
};
