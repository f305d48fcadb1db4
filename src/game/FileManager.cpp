/*
 * Wraps SafeFile's whole-file reads and writes, turning its error texts into log lines and a plain
 * none or false for the caller.
 */
#include "game/FileManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/SafeFile.h"

std::optional<std::string> FileManager::LoadTextFile(const std::string& path)
{
    std::string text, error;
    switch (SafeFile::Read(path, SafeFile::ASSET_LIMIT, text, error)) {
    case SafeFile::eReadResult::Ok: return text;
    case SafeFile::eReadResult::Missing: Log::Error("File doeas not exist: " + path); break;
    case SafeFile::eReadResult::Refused: Log::Error("FILE MANAGER: " + error); break;
    }
    return std::nullopt;
}

bool FileManager::SaveTextFile(const std::string& path, const std::string& content)
{
    std::string error;
    const int fd = SafeFile::OpenForWriting(path, error);
    const bool ok = fd >= 0 && SafeFile::WriteAll(fd, content, path, error);
    // Close runs even after a failed write, so the descriptor is released, but its error is kept
    // only if the write succeeded; the first failure is the one logged.
    std::string closeError;
    if (fd >= 0 && !SafeFile::Close(fd, path, closeError) && ok)
        error = closeError;
    if (!ok || !error.empty()) {
        Log::Error("FILE MANAGER: " + error);
        return false;
    }
    return true;
}
