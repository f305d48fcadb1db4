/*
 * Reads and writes whole files in binary mode, with an owning handle that closes the file on early
 * returns.
 */
#include "platform/engine/FileBytes.h"

#include <cstdio>
#include <memory>

namespace FileBytes {
namespace {
struct Closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;
} // namespace

std::optional<std::string> Read(const std::filesystem::path& path)
{
    File f(std::fopen(path.c_str(), "rb"));
    if (!f)
        return std::nullopt;
    std::string bytes;
    char buffer[16384];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f.get())) > 0)
        bytes.append(buffer, got);
    // fread returns 0 both at the end and on an error, so this check is what keeps a partial read
    // from being returned as the whole file.
    if (std::ferror(f.get()))
        return std::nullopt;
    return bytes;
}

bool Write(const std::filesystem::path& path, std::string_view bytes)
{
    // Opening empties an existing file, so its old content is gone even if the write then fails.
    File f(std::fopen(path.c_str(), "wb"));
    if (!f)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    // fclose flushes: a full disk can show only there.
    return std::fclose(f.release()) == 0 && written;
}
} // namespace FileBytes
