/*
 * Takes an exclusive flock on a file in the data folder without waiting, and keeps the descriptor
 * open in m_fd because closing it releases the lock.
 */
#include "main/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

DataFolderLock::~DataFolderLock()
{
    if (m_fd >= 0)
        close(m_fd);
}

DataFolderLock::eResult DataFolderLock::Acquire(const std::filesystem::path& folder, std::string& error)
{
    const std::filesystem::path file = folder / "tumblestack.lock";
    // Nothing is ever written to it, but a link at the name is still not ours to open.
    const int fd = open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = "cannot lock " + file.string() + ": " + std::strerror(errno);
        return eResult::Unavailable;
    }
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        // Copied first because close may overwrite errno.
        const int why = errno;
        close(fd);
        if (why == EWOULDBLOCK)
            return eResult::HeldElsewhere;
        error = "cannot lock " + file.string() + ": " + std::strerror(why);
        return eResult::Unavailable;
    }
    // Reached with an older lock only when moving to another folder: flock treats separately
    // opened descriptors as rivals, so the same folder gives HeldElsewhere.
    if (m_fd >= 0)
        close(m_fd);
    m_fd = fd;
    return eResult::Locked;
}
