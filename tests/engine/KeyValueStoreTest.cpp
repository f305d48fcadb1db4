#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("ts_kvs_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        sink = Log::AddSink([this](eLogLevel level, std::string_view line) {
            if (level == eLogLevel::Warning)
                warnings.emplace_back(line);
            if (level == eLogLevel::Error)
                errors.emplace_back(line);
        });
    }
    void TearDown() override
    {
        Log::RemoveSink(sink);
        fs::remove_all(dir);
    }
    void Write(const std::string& text) const { std::ofstream(dir / "prefs.json", std::ios::binary) << text; }
    std::string Read(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir;
    int sink = 0;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

TEST_F(KeyValueStoreTest, MissingFileGivesDefaultsQuietly)
{
    FileKeyValueStore store(dir / "not-yet");
    EXPECT_FALSE(store.HasKey("Level"));
    EXPECT_EQ(store.GetInt("Level", 1), 1);
    EXPECT_TRUE(warnings.empty());
    store.SetInt("Level", 4);
    store.Save(); // creates the directory on first save
    EXPECT_EQ(FileKeyValueStore(dir / "not-yet").GetInt("Level"), 4);
}

TEST_F(KeyValueStoreTest, UnusableFileIsKeptAsideWithOneWarning)
{
    const std::string cases[] = {"", "{\"Level\": 3", "[1, 2, 3]", "42", "\"text\"", "\xff\xfe garbage"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        warnings.clear();
        fs::remove(dir / "prefs.json.corrupt");
        Write(text);
        FileKeyValueStore store(dir);
        EXPECT_FALSE(store.HasKey("Level"));
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        EXPECT_EQ(Read(dir / "prefs.json.corrupt"), text);
    }
}

TEST_F(KeyValueStoreTest, UnreadableFileIsKeptAside)
{
    fs::create_directories(dir / "prefs.json"); // exists, cannot be read as a file
    FileKeyValueStore store(dir);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "prefs.json.corrupt"));
    store.SetInt("Level", 2);
    store.Save();
    EXPECT_EQ(FileKeyValueStore(dir).GetInt("Level"), 2);
}

TEST_F(KeyValueStoreTest, ValuesThatAreNotIntegersReadAsMissing)
{
    Write(R"({"Level": 7, "Neg": -2147483648, "Real": 1.5, "Text": "9", "Flag": true, "Null": null,
              "Big": 4294967296, "Huge": 18446744073709551615, "List": [1]})");
    FileKeyValueStore store(dir);
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(store.GetInt("Level"), 7);
    EXPECT_EQ(store.GetInt("Neg"), -2147483648);
    for (const char* key : {"Real", "Text", "Flag", "Null", "Big", "Huge", "List"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_EQ(store.GetInt(key, -5), -5) << key;
    }
}

TEST_F(KeyValueStoreTest, EverySaveLeavesACompleteFileAndNoTemporary)
{
    FileKeyValueStore store(dir);
    for (int i = 0; i < 20; ++i) {
        store.SetInt("Key" + std::to_string(i), i * 1000);
        store.Save();
        const nlohmann::json doc = nlohmann::json::parse(Read(dir / "prefs.json"), nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "after save " << i;
        EXPECT_EQ(doc.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(doc["Key" + std::to_string(i)], i * 1000);
        EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
    }
    EXPECT_EQ(store.SaveCount(), 20);
    EXPECT_EQ(FileKeyValueStore(dir).GetInt("Key19"), 19000);
}

TEST_F(KeyValueStoreTest, FailedSaveKeepsThePreviousFile)
{
    FileKeyValueStore store(dir);
    store.SetInt("Level", 1);
    store.Save();
    const std::string before = Read(dir / "prefs.json");
    fs::create_directories(dir / "prefs.json.tmp"); // the temporary cannot be written
    store.SetInt("Level", 2);
    store.Save();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Read(dir / "prefs.json"), before);
}

TEST(KeyValueStoreInstallTest, InstallReplacesTheProcessStore)
{
    auto mem = std::make_unique<MemoryKeyValueStore>();
    MemoryKeyValueStore* raw = mem.get();
    Service<IKeyValueStore>::Install(std::move(mem));
    Service<IKeyValueStore>::Get().SetInt("a", 3);
    EXPECT_EQ(raw->GetInt("a"), 3);
    Service<IKeyValueStore>::Install(nullptr); // back to a fresh in-memory store
    EXPECT_FALSE(Service<IKeyValueStore>::Get().HasKey("a"));
}

} // namespace
