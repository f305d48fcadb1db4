/*
 * Checks UserProgress as a thin layer over the key-value store, reading the store directly to see
 * what each call left there. Getters fall back to defaults and write them without saving, while
 * setters store and save at once. Since no value is kept in the object, changes made in the store
 * or through another UserProgress are visible immediately. The sound setter also raises an event.
 */
#include "game/UserProgress.h"
#include "ServiceFixture.h"

namespace {

using UserProgressTest = ServiceTest;

TEST_F(UserProgressTest, FirstRunWritesEveryDefaultWithoutSaving)
{
    UserProgress progress;
    EXPECT_EQ(progress.Level(), 1);
    EXPECT_TRUE(progress.IsSoundEnabled());
    EXPECT_TRUE(progress.IsVibrationEnabled());
    EXPECT_FALSE(progress.IsGDPRAccepted());
    EXPECT_EQ(progress.BrandID(), 0);

    // Checked after all five values have been read above, so every key must be present by now.
    const std::pair<const char*, int> expected[] = {
        {"user_level", 1}, {"user_sound", 1}, {"user_vibro", 1}, {"user_gdpr_accepted", 0}, {"user_brand_id", 0}};
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        // -99 is the answer for an absent key and matches no default, so a missing entry cannot
        // pass as a stored 0.
        EXPECT_EQ(store->GetInt(key, -99), value) << key;
    }
    // The defaults are in the store, but no save was asked for, so a mere read costs no write to
    // disk.
    EXPECT_EQ(store->SaveCount(), 0);
}

TEST_F(UserProgressTest, StoredValuesWinOverDefaultsAndOnlyOneIsOn)
{
    UserProgress progress;
    struct Case {
        int stored;
        bool on;
    };
    // A switch counts as on for exactly 1. Treating every non-zero value as true would wrongly
    // turn 2 and -1 on.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        // Written behind the back of progress, which already exists; the getters must still see
        // the new values.
        store->SetInt("user_sound", c.stored);
        store->SetInt("user_vibro", c.stored);
        store->SetInt("user_gdpr_accepted", c.stored);
        EXPECT_EQ(progress.IsSoundEnabled(), c.on) << c.stored;
        EXPECT_EQ(progress.IsVibrationEnabled(), c.on) << c.stored;
        EXPECT_EQ(progress.IsGDPRAccepted(), c.on) << c.stored;
        // Reading never rewrites a value that is present.
        EXPECT_EQ(store->GetInt("user_sound"), c.stored);
    }
    store->SetInt("user_level", 12);
    store->SetInt("user_brand_id", 3);
    EXPECT_EQ(progress.Level(), 12);
    EXPECT_EQ(progress.BrandID(), 3);
}

TEST_F(UserProgressTest, EverySetterStoresAndSavesAtOnce)
{
    UserProgress progress;
    progress.SetLevel(7);
    EXPECT_EQ(store->GetInt("user_level"), 7);
    // The count rises by one with each setter below, so a setter that skips the save or saves
    // twice fails at its own line.
    EXPECT_EQ(store->SaveCount(), 1);
    progress.SetIsSoundEnabled(false);
    // The fallback of -1 separates a stored 0 from a key that was never written.
    EXPECT_EQ(store->GetInt("user_sound", -1), 0);
    EXPECT_EQ(store->SaveCount(), 2);
    progress.SetIsVibrationEnabled(false);
    EXPECT_EQ(store->GetInt("user_vibro", -1), 0);
    EXPECT_EQ(store->SaveCount(), 3);
    progress.SetIsGDPRAccepted(true);
    EXPECT_EQ(store->GetInt("user_gdpr_accepted"), 1);
    EXPECT_EQ(store->SaveCount(), 4);
    progress.SetBrandID(2);
    EXPECT_EQ(store->GetInt("user_brand_id"), 2);
    EXPECT_EQ(store->SaveCount(), 5);

    // A second holder sees the same record: nothing is cached.
    UserProgress other;
    EXPECT_EQ(other.Level(), 7);
    EXPECT_FALSE(other.IsSoundEnabled());
    EXPECT_TRUE(other.IsGDPRAccepted());
}

TEST_F(UserProgressTest, SoundSwitchIsAnnouncedAfterItIsStored)
{
    UserProgress progress;
    std::vector<std::pair<bool, bool>> heard; // value raised, value readable at that moment
    // The handler reads the value back through progress while the event is being raised, so it
    // would record the old setting if the event came before the store.
    progress.OnSoundSwitchEvent.Add([&](bool on) { heard.emplace_back(on, progress.IsSoundEnabled()); });

    progress.SetIsVibrationEnabled(false);
    progress.SetIsGDPRAccepted(true);
    // The other two switches must not raise the sound event.
    EXPECT_TRUE(heard.empty());

    progress.SetIsSoundEnabled(false);
    progress.SetIsSoundEnabled(true);
    // In each pair both halves agree, which shows that the new value was readable by the time
    // listeners were told.
    EXPECT_EQ(heard, (std::vector<std::pair<bool, bool>>{{false, false}, {true, true}}));
}

} // namespace
