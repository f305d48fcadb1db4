#include "game/FileManager.h"

#include "platform/engine/Log.h"

#include "platform/engine/FileBytes.h"

#include <filesystem>

std::optional<std::string> FileManager::LoadTextFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("File doeas not exist: " + path);
        return std::nullopt;
    }
    std::optional<std::string> text = FileBytes::Read(path);
    if (!text)
        Log::Error("FILE MANAGER: could not read " + path);
    return text;
}

bool FileManager::SaveTextFile(const std::string& path, const std::string& content)
{
    if (!FileBytes::Write(path, content)) {
        Log::Error("FILE MANAGER: could not write " + path);
        return false;
    }
    return true;
}
