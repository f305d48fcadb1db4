#pragma once
// Reading and writing the files the game owns without being led astray by what sits at their
// names: only regular files are read, and only up to a size the file's kind can plausibly have;
// nothing written follows a symbolic link, and a replaced file is never seen half written.
// Every failure comes back as one sentence that names the file and says why.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace SafeFile {

// Size caps by kind of file.
constexpr size_t PREFS_LIMIT = size_t{1} << 20;  // the saved settings
constexpr size_t ASSET_LIMIT = size_t{16} << 20; // data assets and input scripts

enum class eReadResult { Ok, Missing, Refused };

// Reads a whole regular file into out. Missing when nothing is at the path; Refused (with the
// reason in error) for a directory, FIFO, device or socket, a file larger than limit, or a read
// error. Never blocks on a FIFO and never reads more than limit + 1 bytes.
eReadResult Read(const std::filesystem::path& path, size_t limit, std::string& out, std::string& error);

// Writes text to a new file with a unique name in the folder of path, flushes it to the disk and
// renames it over path: a reader sees the old file or the new one, never a torn one, and a
// symbolic link at path is replaced, not followed.
bool Replace(const std::filesystem::path& path, std::string_view text, std::string& error);

// Removes what Replace leaves behind when the process dies between creating its temporary and
// renaming it. Only for the one process that owns the folder.
void RemoveStaleTemporaries(const std::filesystem::path& path);

// Opens path for writing from the start, creating it if needed, as a file descriptor (-1 with the
// reason in error). Refuses a symbolic link, FIFO, device or directory at path; a regular file is
// truncated only after that check.
int OpenForWriting(const std::filesystem::path& path, std::string& error);

// The same for adding to the end of the file: nothing is truncated.
int OpenForAppending(const std::filesystem::path& path, std::string& error);

// Writes all of text to fd. False with the reason in error (a full disk, an I/O error).
bool WriteAll(int fd, std::string_view text, const std::filesystem::path& path, std::string& error);

// Closes fd and reports a failed close as a failed write (NFS and some disks report errors only here).
bool Close(int fd, const std::filesystem::path& path, std::string& error);

} // namespace SafeFile
