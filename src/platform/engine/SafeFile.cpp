/*
 * Reads, writes and replaces files through POSIX descriptors, checking what was actually opened
 * before using its contents. Read does its whole job in one call. For direct writing,
 * OpenForWriting or OpenForAppending yields a descriptor that the caller passes to WriteAll and
 * must finally give to Close. Replace instead writes a temporary file and renames it over the
 * target; RemoveStaleTemporaries recognises leftovers by the same naming pattern. Error messages
 * are built before any cleanup call, since that call could change errno.
 */
#include "platform/engine/SafeFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace SafeFile {
namespace {

constexpr const char* TEMPORARY_MARK = ".tmp.";
constexpr size_t TEMPORARY_SUFFIX = 6; // mkstemp's XXXXXX

std::string Reason(int error) { return std::strerror(error); }

const char* KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISLNK(mode))
        return "a symbolic link";
    return "not a regular file";
}

// Whole multiples of 2^20 are shown in MB, so 16777216 reads "16 MB", while 1500 reads "1500
// bytes".
std::string SizeText(size_t bytes)
{
    return bytes % (size_t{1} << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

} // namespace

eReadResult Read(const std::filesystem::path& path, size_t limit, std::string& out, std::string& error)
{
    out.clear();
    // Non-blocking, so a FIFO at the name cannot hang the game waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Only ENOENT counts as missing, and error is then left untouched. A link whose target
        // does not exist also ends up here, because this open follows links.
        if (errno == ENOENT)
            return eReadResult::Missing;
        error = "cannot open " + path.string() + ": " + Reason(errno);
        return eReadResult::Refused;
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the file checked is the one read
    // even if the name is switched meanwhile.
    if (::fstat(fd, &st) != 0) {
        error = "cannot read " + path.string() + ": " + Reason(errno);
        ::close(fd);
        return eReadResult::Refused;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path.string() + " is " + KindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return eReadResult::Refused;
    }
    if (static_cast<unsigned long long>(st.st_size) > limit) {
        error = path.string() + " is larger than " + SizeText(limit);
        ::close(fd);
        return eReadResult::Refused;
    }
    // The size can change while we read: read at most one byte past the cap to notice.
    std::vector<char> buffer(64 * 1024);
    while (true) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            // A signal interrupted the read before any data arrived; trying again loses nothing.
            if (errno == EINTR)
                continue;
            error = "cannot read " + path.string() + ": " + Reason(errno);
            ::close(fd);
            // Drops the part already read, so a refused file never leaves partial text in out.
            out.clear();
            return eReadResult::Refused;
        }
        if (n == 0)
            break;
        out.append(buffer.data(), static_cast<size_t>(n));
        if (out.size() > limit) {
            error = path.string() + " is larger than " + SizeText(limit);
            ::close(fd);
            out.clear();
            return eReadResult::Refused;
        }
    }
    ::close(fd);
    return eReadResult::Ok;
}

namespace {

// Opens or creates the file, verifies that it is a regular one and returns a descriptor the caller
// owns. mode carries extra open flags such as O_APPEND, not permissions; those are the 0644.
int OpenChecked(const std::filesystem::path& path, int mode, std::string& error)
{
    // O_NOFOLLOW refuses a link at the name; O_NONBLOCK keeps a FIFO from hanging the open.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | mode, 0644);
    if (fd < 0) {
        error = errno == ELOOP ? path.string() + " is a symbolic link; the game does not write through links"
                               : "cannot write " + path.string() + ": " + Reason(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path.string() + " is " + KindOf(st.st_mode) + ", not a regular file";
        ::close(fd);
        return -1;
    }
    // O_NONBLOCK was wanted only for the open. Clearing that single bit keeps the other status
    // flags, O_APPEND among them.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        error = "cannot write " + path.string() + ": " + Reason(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

int OpenForWriting(const std::filesystem::path& path, std::string& error)
{
    // Truncation waits for the check, so nothing but a regular file is ever emptied.
    const int fd = OpenChecked(path, 0, error);
    if (fd >= 0 && ::ftruncate(fd, 0) != 0) {
        error = "cannot write " + path.string() + ": " + Reason(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

int OpenForAppending(const std::filesystem::path& path, std::string& error)
{
    // With O_APPEND the system moves to the end of the file before each write, so existing content
    // is kept.
    return OpenChecked(path, O_APPEND, error);
}

bool WriteAll(int fd, std::string_view text, const std::filesystem::path& path, std::string& error)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = "cannot write " + path.string() + ": " + Reason(errno);
            return false;
        }
        // write may accept only part of the data: if 4 of 10 bytes go through, the next round
        // offers the remaining 6 from offset 4. On failure the descriptor stays open for the
        // caller to close.
        done += static_cast<size_t>(n);
    }
    return true;
}

bool Close(int fd, const std::filesystem::path& path, std::string& error)
{
    if (::close(fd) != 0) {
        error = "cannot write " + path.string() + ": " + Reason(errno);
        return false;
    }
    return true;
}

bool Replace(const std::filesystem::path& path, std::string_view text, std::string& error)
{
    // mkstemp creates the name exclusively: a link or file planted under a guessed name is never used.
    std::string pattern = path.string() + TEMPORARY_MARK + std::string(TEMPORARY_SUFFIX, 'X');
    // Fills in the X's inside pattern itself, turning prefs.json.tmp.XXXXXX into the real name, so
    // the path is copied from it only afterwards. Sitting beside the target keeps both names in
    // one folder, as the rename needs.
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = "cannot create a temporary file beside " + path.string() + ": " + Reason(errno);
        return false;
    }
    const std::filesystem::path temporary = pattern;
    bool ok = WriteAll(fd, text, temporary, error);
    // The data must reach the disk before the rename, or a crash could leave the new name pointing
    // at incomplete contents.
    if (ok && ::fsync(fd) != 0) {
        error = "cannot write " + temporary.string() + ": " + Reason(errno);
        ok = false;
    }
    std::string closeError;
    // Close runs even after a failed write, so the descriptor is not leaked, but the earlier error
    // is the one reported.
    if (!Close(fd, temporary, closeError) && ok) {
        error = closeError;
        ok = false;
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path.string() + ": " + Reason(errno);
        ok = false;
    }
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

void RemoveStaleTemporaries(const std::filesystem::path& path)
{
    const std::string prefix = path.filename().string() + TEMPORARY_MARK;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ec;
    // With an error code given, a folder that cannot be opened yields an empty iteration instead
    // of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // For prefs.json the prefix has 15 characters, so only names of exactly 21 that start with
        // it match.
        if (name.size() != prefix.size() + TEMPORARY_SUFFIX || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // A link under such a name goes, not what it points at.
        const auto type = entry.symlink_status(ec).type();
        if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink)
            std::filesystem::remove(entry.path(), ec);
    }
}

} // namespace SafeFile
