#pragma once
// One game per data folder: two writing the same prefs.json and log would trip over each other's
// saves. The lock is an flock on <folder>/tumblestack.lock, held for as long as this object lives
// (the kernel drops it when the process ends, however it ends).
#include <filesystem>
#include <string>

class DataFolderLock {
public:
    enum class eResult { Locked, HeldElsewhere, Unavailable };

    DataFolderLock() = default;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

    // Unavailable (reason in error) when the lock file cannot be made, a read-only folder say:
    // the game still runs, since nothing it saves there could collide either.
    eResult Acquire(const std::filesystem::path& folder, std::string& error);

private:
    int m_fd = -1;
};
