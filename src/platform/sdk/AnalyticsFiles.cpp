/*
 * Appends each record to its service's file, which is opened at the first event and then kept open
 * with a running count of its size. Append checks that count to rotate the file before a write and
 * to cut it back after a failed one. Any failure leaves the entry without an open file, so the
 * next event for that service starts again with Open.
 */
#include "platform/sdk/AnalyticsFiles.h"

#include "platform/engine/Log.h"
#include "platform/engine/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

AnalyticsFiles::AnalyticsFiles(const fs::path& dataDir, uintmax_t rotateBytes)
    : m_folder(dataDir / "analytics"), m_rotateBytes(rotateBytes)
{}

AnalyticsFiles::~AnalyticsFiles() { CloseAll(); }

void AnalyticsFiles::CloseAll()
{
    for (auto& [service, open] : m_files)
        if (open.file)
            std::fclose(open.file);
    m_files.clear();
}

fs::path AnalyticsFiles::FileOf(const std::string& service) const { return m_folder / (service + ".jsonl"); }
fs::path AnalyticsFiles::RotatedFileOf(const std::string& service) const { return m_folder / (service + ".1.jsonl"); }

bool AnalyticsFiles::Open(const std::string& service, OpenFile& out, std::string& error)
{
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    if (ec) {
        error = "cannot create the folder: " + ec.message();
        return false;
    }
    const fs::path path = FileOf(service);
    // Never through a link planted at the name: that would append to whatever it points at.
    const int fd = SafeFile::OpenForAppending(path, error);
    std::FILE* file = fd >= 0 ? fdopen(fd, "ab") : nullptr;
    if (!file) {
        if (fd >= 0) {
            // The error is read before close, which may change errno. The descriptor is still ours
            // to close, as fdopen takes it over only on success.
            error = std::strerror(errno);
            close(fd);
        }
        return false;
    }
    // The file may hold lines from an earlier run, and these count towards the limit.
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    out.file = file;
    out.size = size > 0 ? static_cast<uintmax_t>(size) : 0;
    return true;
}

void AnalyticsFiles::Fail(const fs::path& path, const std::string& error)
{
    // One flag serves all services: a run of failures warns once, until a write to any of them
    // succeeds.
    if (m_failing)
        return;
    m_failing = true;
    Log::Warning("ANALYTICS: cannot write " + path.string() + " (" + error +
                 "); events are dropped until it can be written again");
}

void AnalyticsFiles::Append(const AnalyticsRecord& record)
{
    const std::string line = AnalyticsJsonLine(record) + "\n";
    const fs::path path = FileOf(record.service);
    std::string error;
    OpenFile& open = m_files[record.service];
    if (!open.file && !Open(record.service, open, error)) {
        Fail(path, error);
        return;
    }
    // With a limit of 100 and 90 bytes written, a line of 10 still fits and one of 20 rotates. An
    // empty file takes a line of any length, since rotating would gain nothing.
    if (open.size > 0 && open.size + line.size() > m_rotateBytes) {
        std::fclose(open.file);
        // Cleared before the rename, so that if it fails the next event reopens the file instead
        // of using a closed handle.
        open.file = nullptr;
        std::error_code ec;
        fs::rename(path, RotatedFileOf(record.service), ec);
        if (ec) {
            Fail(path, "cannot rotate it: " + ec.message());
            return;
        }
        if (!Open(record.service, open, error)) {
            Fail(path, error);
            return;
        }
    }
    // Keeps an older error from being reported; EIO stands in when the failed call sets none.
    errno = 0;
    const size_t written = std::fwrite(line.data(), 1, line.size(), open.file);
    if (written != line.size() || std::fflush(open.file) != 0) {
        error = std::strerror(errno ? errno : EIO);
        // Take back a part-written line, so the file stays one whole record per line.
        std::clearerr(open.file);
        if (ftruncate(fileno(open.file), static_cast<off_t>(open.size)) != 0)
            error += " (and a part of the line may be left)";
        std::fclose(open.file);
        open.file = nullptr;
        Fail(path, error);
        return;
    }
    // Counted only after the flush, so the size marks the end of the last whole line.
    open.size += line.size();
    m_failing = false;
}
