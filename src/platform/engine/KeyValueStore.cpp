#include "platform/engine/KeyValueStore.h"

#include "platform/engine/Log.h"
#include "platform/engine/SafeFile.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

int MemoryKeyValueStore::GetInt(const std::string& key, int defaultValue) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

namespace {

constexpr const char* CORRUPT_SUFFIX = ".corrupt";
// A file full of bad keys gets this many lines and then a count, not a line each.
constexpr size_t MAX_DROPPED_LINES = 20;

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

// Short enough for a log line whatever the file held.
std::string Shown(const nlohmann::json& value)
{
    if (value.is_array())
        return "a list";
    if (value.is_object())
        return "an object";
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return text;
}

} // namespace

FileKeyValueStore::Contents FileKeyValueStore::Parse(std::string_view text)
{
    Contents contents;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return contents;
    contents.isObject = true;
    for (const auto& [key, value] : doc.items()) {
        if (const std::optional<int> v = AsInt(value)) {
            contents.values[key] = *v;
            continue;
        }
        if (contents.dropped.size() < MAX_DROPPED_LINES)
            contents.dropped.push_back("key " + Shown(nlohmann::json(key)) + " holds " + Shown(value) +
                                       ", not a whole number from -2147483648 to 2147483647; dropped");
        else if (contents.dropped.size() == MAX_DROPPED_LINES)
            contents.dropped.push_back("more keys of other kinds; dropped");
    }
    return contents;
}

FileKeyValueStore::FileKeyValueStore(const std::filesystem::path& directory) : m_file(directory / "prefs.json")
{
    Load();
}

std::filesystem::path FileKeyValueStore::CorruptPath() const
{
    std::filesystem::path kept = m_file;
    kept += CORRUPT_SUFFIX;
    return kept;
}

void FileKeyValueStore::Load()
{
    // A save cut short by a crash leaves its temporary; the data folder's lock makes this the one writer.
    SafeFile::RemoveStaleTemporaries(m_file);
    std::string text, error;
    switch (SafeFile::Read(m_file, SafeFile::PREFS_LIMIT, text, error)) {
    case SafeFile::eReadResult::Missing: return; // first run: defaults
    case SafeFile::eReadResult::Refused: MoveAside(error); return;
    case SafeFile::eReadResult::Ok: break;
    }
    Contents contents = Parse(text);
    if (!contents.isObject) {
        MoveAside(m_file.string() + " is not a JSON object of integers");
        return;
    }
    m_values = std::move(contents.values);
    if (contents.dropped.empty())
        return;
    for (const std::string& line : contents.dropped)
        Log::Warning("KEY VALUE STORE: " + m_file.string() + ": " + line);
    // The next save would write the file without those keys: keep what was read first.
    if (SafeFile::Replace(CorruptPath(), text, error)) {
        Log::Info("KEY VALUE STORE: the file as read is kept as " + CorruptPath().filename().string());
    } else {
        m_canSave = false;
        Log::Warning("KEY VALUE STORE: " + error + "; not saving, so " + m_file.filename().string() +
                     " stays as it was read");
    }
}

void FileKeyValueStore::MoveAside(const std::string& why)
{
    const std::filesystem::path kept = CorruptPath();
    std::error_code ec;
    // Only a regular file holds anything a save could lose; a link or FIFO at the name is replaced, not followed.
    const bool holdsData = std::filesystem::symlink_status(m_file, ec).type() == std::filesystem::file_type::regular;
    std::filesystem::rename(m_file, kept, ec);
    m_values.clear();
    if (!ec) {
        Log::Warning("KEY VALUE STORE: " + why + "; kept as " + kept.filename().string() + ", using defaults");
        return;
    }
    if (holdsData) {
        m_canSave = false;
        Log::Warning("KEY VALUE STORE: " + why + "; it could not be kept as " + kept.filename().string() + " (" +
                     ec.message() + "), so the game uses defaults and is not saving over it");
    } else {
        Log::Warning("KEY VALUE STORE: " + why + "; it could not be moved aside as " + kept.filename().string() + " (" +
                     ec.message() + "); using defaults");
    }
}

void FileKeyValueStore::Save()
{
    ++m_saveCount;
    if (!m_canSave) {
        if (!m_refusalLogged)
            Log::Error("KEY VALUE STORE: not saving " + m_file.string() +
                       ": it holds data the game could not read or keep a copy of");
        m_refusalLogged = true;
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(m_file.parent_path(), ec);
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : m_values)
        doc[key] = value;
    std::string error;
    if (!SafeFile::Replace(m_file, doc.dump(2) + "\n", error))
        Log::Error("KEY VALUE STORE: " + error);
}
