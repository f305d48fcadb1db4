/*
 * Chooses the asset folder by testing candidates in a fixed order for the marker file.
 */
#include "main/AssetLocator.h"

#include <system_error>

namespace fs = std::filesystem;

namespace {
// Every shipped asset set has it; the loaders read it at boot.
constexpr const char* MARKER_FILE = "gamesettings.json";
} // namespace

bool AssetLocator::HoldsAssets(const fs::path& dir)
{
    // With an error_code, a missing or unreadable path gives false instead of an exception.
    std::error_code ec;
    return fs::is_regular_file(dir / MARKER_FILE, ec);
}

fs::path AssetLocator::Find(const std::optional<fs::path>& named) const
{
    // Returned unchecked, so a mistyped folder is not silently replaced by another.
    if (named)
        return *named;
    const fs::path beside = executableDir / "assets";
    if (HoldsAssets(beside))
        return beside;
    if (!installedRelative.empty()) {
        // Folds "bin/../share" to "share" as text, without resolving symbolic links.
        const fs::path installed = (executableDir / installedRelative).lexically_normal();
        if (HoldsAssets(installed))
            return installed;
    }
    if (sourceDir && HoldsAssets(*sourceDir))
        return *sourceDir;
    return beside;
}
