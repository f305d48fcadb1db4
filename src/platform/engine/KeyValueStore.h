#pragma once
// Saved settings: string keys to integers. Reached through Service<IKeyValueStore>; until a
// store is installed, one in memory keeps them for the run.
#include "platform/engine/Service.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class IKeyValueStore {
public:
    virtual ~IKeyValueStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void Save() = 0;
};

class MemoryKeyValueStore : public IKeyValueStore {
public:
    bool HasKey(const std::string& key) const override { return m_values.count(key) > 0; }
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override { m_values[key] = value; }
    void Save() override { ++m_saveCount; }
    int SaveCount() const { return m_saveCount; }

protected:
    std::map<std::string, int> m_values;
    int m_saveCount = 0;
};

// One JSON object of key -> integer in <dir>/prefs.json. Saving writes a uniquely named temporary
// file, flushes it and renames it over the old one, so a crash never leaves a torn file. Whatever
// was read and could not be used is kept as prefs.json.corrupt before a save can lose it; when
// even that fails the store keeps to memory rather than overwrite the only copy.
class FileKeyValueStore final : public MemoryKeyValueStore {
public:
    // What a prefs file's text holds: the integer keys, and one line per key of another kind.
    struct Contents {
        bool isObject = false;
        std::map<std::string, int> values;
        std::vector<std::string> dropped;
    };
    static Contents Parse(std::string_view text);

    explicit FileKeyValueStore(const std::filesystem::path& directory);
    void Save() override;
    const std::filesystem::path& FilePath() const { return m_file; }
    // False once saving would destroy a file the store could neither read nor keep aside.
    bool CanSave() const { return m_canSave; }

private:
    void Load();
    void MoveAside(const std::string& why);
    std::filesystem::path CorruptPath() const;

    std::filesystem::path m_file;
    bool m_canSave = true;
    bool m_refusalLogged = false;
};

template <>
struct ServiceDefault<IKeyValueStore> {
    using Type = MemoryKeyValueStore;
};
