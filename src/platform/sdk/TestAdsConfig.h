#pragma once
// How the test-mode mediation SDK behaves: what share of loads fill, how long a load takes, and
// scripted failures, so a player and a test can reproduce no-fill, slow fill and broken shows.
// Written as a short text, the same in the settings asset (field TEST_MEDIATION_SDK) and on the
// command line (--ads):
//     fill=0.5,delay=3,fail=reward:2,showfail=interstitial:1,seed=7
//   fill=F          share of loads that succeed, 0 to 1 (default 1)
//   delay=S         seconds of game time a load takes (default 1.5)
//   fail=FORMAT:N   the next N loads of FORMAT fail (interstitial, reward or banner)
//   showfail=FORMAT:N  the next N shows of FORMAT fail to display (interstitial or reward)
//   seed=N          seed of the fill draws (default 1), so a run can be replayed
//   off             no SDK at all: nothing ever loads
// Entries apply left to right; a later one replaces an earlier one.
#include <cstdint>
#include <string>

enum class eTestAdFormat { Interstitial = 0, Rewarded = 1, Banner = 2 };

struct TestAdsConfig {
    static constexpr int FORMAT_COUNT = 3;

    float fillRate = 1.0f;
    float loadDelay = 1.5f;
    int loadFailures[FORMAT_COUNT] = {0, 0, 0};
    int displayFailures[FORMAT_COUNT] = {0, 0, 0};
    uint64_t seed = 1;
    bool off = false;

    // Applies the comma-separated `entries` on top of this; false with a one-line reason, leaving this as it was.
    bool Apply(const std::string& entries, std::string& error);

    // The TEST_MEDIATION_SDK field of the settings asset's JSON text, on top of the defaults. A field
    // that is not text or does not parse is one error line naming `source` and the field; the
    // defaults then apply. A missing field is not an error.
    static TestAdsConfig FromSettings(const std::string& jsonText, const std::string& source);

    static const char* FormatName(eTestAdFormat format);
};
