#pragma once
// Installs the stand-ins for every outside SDK the game talks to: the test-mode ad mediation SDK,
// the four analytics services and the haptics log. The entry point calls this once; tests install
// the stand-ins they need one by one.
#include "platform/sdk/TestAdsConfig.h"

#include <filesystem>
#include <memory>
#include <optional>

class AnalyticsStore;

struct SdkStandInOptions {
    // Analytics files go to <dataDir>/analytics/; without a folder they stay in memory.
    std::optional<std::filesystem::path> dataDir;
    TestAdsConfig ads;
};

// Returns the store the analytics services write to.
std::shared_ptr<AnalyticsStore> InstallSdkStandIns(const SdkStandInOptions& options);
