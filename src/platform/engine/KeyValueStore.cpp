#include "platform/engine/KeyValueStore.h"

#include "platform/engine/Log.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

int MemoryKeyValueStore::GetInt(const std::string& key, int defaultValue) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

namespace {
// Integers that fit an int; unsigned values are checked before any signed conversion can wrap them.
std::optional<int> AsInt(const nlohmann::json& value)
{
    if (value.is_number_unsigned()) {
        const auto u = value.get<uint64_t>();
        return u <= static_cast<uint64_t>(INT32_MAX) ? std::optional<int>(static_cast<int>(u)) : std::nullopt;
    }
    if (value.is_number_integer()) {
        const auto i = value.get<int64_t>();
        return i >= INT32_MIN && i <= INT32_MAX ? std::optional<int>(static_cast<int>(i)) : std::nullopt;
    }
    return std::nullopt;
}
} // namespace

FileKeyValueStore::FileKeyValueStore(const std::filesystem::path& directory) : m_file(directory / "prefs.json")
{
    Load();
}

void FileKeyValueStore::Load()
{
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec))
        return; // first run: defaults
    std::ifstream in(m_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in.good() && !in.eof()) {
        // fall through to the corrupt path below
    } else if (!doc.is_discarded() && doc.is_object()) {
        for (const auto& [key, value] : doc.items())
            if (const std::optional<int> v = AsInt(value))
                m_values[key] = *v;
        // Values of any other kind read as missing keys.
        return;
    }
    std::filesystem::path kept = m_file;
    kept += ".corrupt";
    std::filesystem::rename(m_file, kept, ec);
    Log::Warning("KEY VALUE STORE: " + m_file.string() + " is not a JSON object of integers; kept as " +
                 kept.filename().string() + ", using defaults");
    m_values.clear();
}

void FileKeyValueStore::Save()
{
    ++m_saveCount;
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : m_values)
        doc[key] = value;
    const std::string text = doc.dump(2) + "\n";

    std::filesystem::path tmp = m_file;
    tmp += ".tmp";
    FILE* f = std::fopen(tmp.string().c_str(), "wb");
    if (!f) {
        Log::Error("KEY VALUE STORE: cannot write " + tmp.string());
        return;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size() && std::fflush(f) == 0;
#ifndef _WIN32
    const bool synced = written && fsync(fileno(f)) == 0;
#else
    const bool synced = written;
#endif
    std::fclose(f);
    if (!synced) {
        Log::Error("KEY VALUE STORE: cannot write " + tmp.string());
        std::filesystem::remove(tmp, ec);
        return;
    }
    std::filesystem::rename(tmp, m_file, ec);
    if (ec)
        Log::Error("KEY VALUE STORE: cannot replace " + m_file.string() + ": " + ec.message());
}
