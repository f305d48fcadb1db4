#pragma once
// The command line of the game.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct Options {
    bool headless = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> assetsDir;
    int frames = -1;          // quit after this many frames; -1 runs until closed
    float fixedDeltaTime = 0; // 0: headless uses 1/60, desktop the real clock
    std::optional<unsigned long long> seed;
    int autoplayLevels = 0;
    long long monkeyEvents = 0;
    // With autoplay: skip every n-th level (from level 3 on) through the skip button; 0 never.
    int autoplaySkipEvery = 0;
    std::string inputScript;
    std::vector<std::pair<int, std::string>> captures;
    int windowWidth = 540;
    int windowHeight = 960;
    bool fullscreen = false;
    // The screen's safe area in pixels (x, y, width, height from the lower-left), as a notched phone
    // reports it; none: the whole screen.
    std::optional<std::array<float, 4>> safeArea;
    std::string logLevel = "info";
    // Test-mode advertising on top of the settings asset's (see TestAdsConfig.h); empty: as the asset says.
    std::string ads;
    bool offline = false; // the device reports no network: advertisements fail to load
    bool help = false;
    bool version = false;
};

// Returns the options, or an error message for a bad command line.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* UsageText();
