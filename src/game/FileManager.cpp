#include "game/FileManager.h"

#include "platform/engine/Log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

std::optional<std::string> FileManager::LoadTextFile(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("File doeas not exist: " + path);
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in || in.bad()) {
        Log::Error("FILE MANAGER: could not read " + path);
        return std::nullopt;
    }
    return text.str();
}

bool FileManager::SaveTextFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.flush();
    if (!out) {
        Log::Error("FILE MANAGER: could not write " + path);
        return false;
    }
    return true;
}
