#pragma once
// Whole-file reads and writes through C stdio: the web build leaves the iostream and locale
// machinery out of the download, and nothing here needs formatting.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace FileBytes {
// The file's bytes; none when it cannot be opened or read.
std::optional<std::string> Read(const std::filesystem::path& path);
// Replaces the file's content; false when it cannot be written in full.
bool Write(const std::filesystem::path& path, std::string_view bytes);
} // namespace FileBytes
