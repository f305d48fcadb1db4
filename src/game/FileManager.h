#pragma once
// Whole-file text helpers for tools and debugging; the game itself saves through the key-value store.
#include <optional>
#include <string>

class FileManager {
public:
    // The whole file as UTF-8 text, or none (logged) when there is no such file.
    static std::optional<std::string> LoadTextFile(const std::string& path);
    // Creates or overwrites the file. Returns false (logged) when it could not be written completely.
    static bool SaveTextFile(const std::string& path, const std::string& content);
};
