#pragma once
// Where the game's data assets live when no --assets folder is named.
#include <filesystem>
#include <optional>

struct AssetLocator {
    std::filesystem::path executableDir;
    // The install's data folder as seen from its bin folder ("../share/tumblestack" for the usual layout).
    std::filesystem::path installedRelative;
    // The source tree's assets, for a build that has not copied them next to itself.
    std::optional<std::filesystem::path> sourceDir;

    // The named folder wins. Otherwise the first of: "assets" beside the executable (the build
    // puts them there), the install's data folder, the source tree's; a folder counts only when it
    // holds the game's settings file, so an unrelated folder of the same name is passed over.
    // With none of them present the answer is the beside folder, and the loaders report what is missing.
    std::filesystem::path Find(const std::optional<std::filesystem::path>& named) const;

    static bool HoldsAssets(const std::filesystem::path& dir);
};
