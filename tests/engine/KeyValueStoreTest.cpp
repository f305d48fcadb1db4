/*
 * Exercises FileKeyValueStore on a real directory, with prefs.json in good, damaged and hostile
 * states. A test usually plants something at that path, constructs a store, which reads the file
 * there and then, and looks at the warnings it logged. It then sets values, calls Save() and opens
 * a second store on the same directory to prove that the data reached the disk. The rule behind
 * most tests is that a save must not destroy content the store could not fully read. The last test
 * covers swapping the process-wide store.
 */
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and test name keep parallel runs out of each other's directory.
        dir = fs::temp_directory_path() / ("ts_kvs_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Installed before a test builds its store, because loading already logs warnings.
        sink = Log::AddSink([this](eLogLevel level, std::string_view line) {
            if (level == eLogLevel::Warning)
                warnings.emplace_back(line);
            if (level == eLogLevel::Error)
                errors.emplace_back(line);
        });
    }
    void TearDown() override
    {
        // The sink captures this, so it has to go before the fixture does.
        Log::RemoveSink(sink);
        fs::remove_all(dir);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // store opens it. Binary mode keeps the bytes exact for later comparison.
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
    // A new store has to read the value back from disk.
    EXPECT_EQ(FileKeyValueStore(dir / "not-yet").GetInt("Level"), 4);
}

TEST_F(KeyValueStoreTest, UnusableFileIsKeptAsideWithOneWarning)
{
    // An empty file, cut-off JSON, valid JSON whose top level is not an object, and bytes that are
    // not text.
    const std::string cases[] = {"", "{\"Level\": 3", "[1, 2, 3]", "42", "\"text\"", "\xff\xfe garbage"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        warnings.clear();
        // Clears the copy kept by the previous case, which would otherwise satisfy the check
        // below.
        fs::remove(dir / "prefs.json.corrupt");
        Write(text);
        FileKeyValueStore store(dir);
        EXPECT_FALSE(store.HasKey("Level"));
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        // The file is moved aside with its bytes unchanged.
        EXPECT_EQ(Read(dir / "prefs.json.corrupt"), text);
    }
}

TEST_F(KeyValueStoreTest, UnreadableFileIsKeptAside)
{
    fs::create_directories(dir / "prefs.json"); // exists, cannot be read as a file
    FileKeyValueStore store(dir);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "prefs.json.corrupt"));
    // Once the obstacle has been moved, the store can save under the normal name again.
    store.SetInt("Level", 2);
    store.Save();
    EXPECT_EQ(FileKeyValueStore(dir).GetInt("Level"), 2);
}

TEST_F(KeyValueStoreTest, ValuesOfAnotherKindAreDroppedWithAWarningEachAndTheFileIsKept)
{
    // Only whole numbers that fit an int are accepted. Neg is the smallest int and passes; Big is
    // one above the largest, 2147483647, and does not.
    const std::string text = R"({"Level": 7, "Neg": -2147483648, "Real": 5.5, "Text": "5", "Flag": true, "Null": null,
              "Big": 2147483648, "Huge": 18446744073709551615, "List": [1]})";
    Write(text);
    FileKeyValueStore store(dir);
    EXPECT_EQ(store.GetInt("Level"), 7);
    EXPECT_EQ(store.GetInt("Neg"), -2147483648);
    const std::vector<std::string> dropped = {"Real", "Text", "Flag", "Null", "Big", "Huge", "List"};
    for (const std::string& key : dropped) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        // Looks for the key in quotes together with "dropped", so each lost value must be named in
        // its own warning.
        const auto named = std::count_if(warnings.begin(), warnings.end(), [&](const std::string& w) {
            return w.find("\"" + key + "\"") != std::string::npos && w.find("dropped") != std::string::npos;
        });
        EXPECT_EQ(named, 1) << key;
    }
    EXPECT_EQ(warnings.size(), dropped.size());
    // What was read survives the save that writes the file without those keys.
    store.Save();
    // The dropped values survive in the copy, which holds the original text.
    EXPECT_EQ(Read(dir / "prefs.json.corrupt"), text);
    // Level and Neg are the two keys left.
    EXPECT_EQ(nlohmann::json::parse(Read(dir / "prefs.json")).size(), 2u);
}

TEST_F(KeyValueStoreTest, AFileThatCannotBeKeptAsideIsNeverSavedOver)
{
    // A directory at the name the copy would take (a read-only folder fails the same way).
    fs::create_directories(dir / "prefs.json.corrupt" / "older");
    // The first text cannot be parsed at all. The second parses but would lose Sound in a save, so
    // it needs a copy just as much.
    const std::string cases[] = {"{\"Level\": 3", R"({"Level": 3, "Sound": 0.5})"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        warnings.clear();
        errors.clear();
        Write(text);
        FileKeyValueStore store(dir);
        EXPECT_FALSE(store.CanSave());
        ASSERT_FALSE(warnings.empty());
        // No warning may claim a copy was kept when making it failed.
        for (const std::string& w : warnings)
            EXPECT_EQ(w.find("; kept as"), std::string::npos) << w;
        EXPECT_NE(warnings.back().find("prefs.json.corrupt"), std::string::npos) << warnings.back();
        EXPECT_NE(warnings.back().find("not saving"), std::string::npos) << warnings.back();
        store.SetInt("Level", 4);
        // Saves twice, to show that the file stays as it was and the error is not repeated.
        store.Save();
        store.Save();
        EXPECT_EQ(Read(dir / "prefs.json"), text);
        EXPECT_EQ(errors.size(), 1u); // the refusal is said once
    }
}

TEST_F(KeyValueStoreTest, OnlyARegularFileIsReadAndOnlyUpToItsCap)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node's file system under the web build has no FIFOs or devices";
#endif
    struct Case {
        const char* name;
        // Puts the obstacle at the path it is given, which is where the store expects prefs.json.
        std::function<void(const fs::path&)> plant;
        const char* reason;
    };
    // The oversized file is 1048576 + 1 bytes, one byte past the cap.
    const Case cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
        {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "a device"},
        {"directory", [](const fs::path& p) { fs::create_directories(p / "x"); }, "a directory"},
        {"oversized", [](const fs::path& p) { std::ofstream(p) << std::string((1 << 20) + 1, ' '); }, "1 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from an empty directory, so neither the last obstacle nor its kept copy affects
        // this case.
        fs::remove_all(dir);
        fs::create_directories(dir);
        warnings.clear();
        c.plant(dir / "prefs.json");
        FileKeyValueStore store(dir); // returns at once: a FIFO has no writer, /dev/zero no end
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("prefs.json"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];
        store.SetInt("Level", 2);
        store.Save();
        // Whatever stood in the way, the store can still save and be read back.
        EXPECT_EQ(FileKeyValueStore(dir).GetInt("Level"), 2);
    }
}

TEST_F(KeyValueStoreTest, SavesNeverWriteThroughALink)
{
    const fs::path victim = dir / "victim.txt";
    std::ofstream(victim) << "precious";
    // The old fixed temporary name, and the saved file itself, pointing elsewhere.
    fs::create_symlink(victim, dir / "prefs.json.tmp");
    fs::create_symlink(victim, dir / "prefs.json");
    FileKeyValueStore store(dir);
    store.SetInt("Level", 5);
    store.Save();
    // A write that followed either link would have replaced this text.
    EXPECT_EQ(Read(victim), "precious");
    // The link itself gives way to a regular file.
    EXPECT_FALSE(fs::is_symlink(dir / "prefs.json"));
    EXPECT_EQ(FileKeyValueStore(dir).GetInt("Level"), 5);
}

TEST_F(KeyValueStoreTest, TemporariesLeftByACrashAreRemovedAtTheNextStart)
{
    // This name has a suffix of six letters and digits and is cleaned up; the longer one with
    // dashes is left alone.
    std::ofstream(dir / "prefs.json.tmp.a1B2c3") << "{\"Level\": 9";
    std::ofstream(dir / "prefs.json.tmp.keepme-not-ours") << "x";
    FileKeyValueStore store(dir);
    EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp.a1B2c3"));
    EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp.keepme-not-ours"));
}

TEST_F(KeyValueStoreTest, EverySaveLeavesACompleteFileAndNoTemporary)
{
    FileKeyValueStore store(dir);
    for (int i = 0; i < 20; ++i) {
        store.SetInt("Key" + std::to_string(i), i * 1000);
        store.Save();
        // Passing false turns exceptions off, so broken JSON gives a discarded value and fails the
        // is_object check instead of throwing.
        const nlohmann::json doc = nlohmann::json::parse(Read(dir / "prefs.json"), nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "after save " << i;
        EXPECT_EQ(doc.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(doc["Key" + std::to_string(i)], i * 1000);
        // One directory entry means prefs.json alone, with no temporary beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }
    EXPECT_EQ(store.SaveCount(), 20);
    EXPECT_EQ(FileKeyValueStore(dir).GetInt("Key19"), 19000);
}

TEST_F(KeyValueStoreTest, FailedSaveKeepsThePreviousFile)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node's file system under the web build has no file size limit to stand in for a full disk";
#endif
    FileKeyValueStore store(dir);
    store.SetInt("Level", 1);
    store.Save();
    const std::string before = Read(dir / "prefs.json");
    // A full disk: writes past a few bytes fail (this holds for root too, unlike a read-only folder).
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error the store can handle.
    auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit is lowered, so the process may raise it again afterwards. Four bytes are
    // too few even for one key.
    tiny.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &tiny);
    store.SetInt("Level", 2);
    store.Save();
    // The limit covers the whole process, so it is lifted before the checks, whose failure output
    // may go to a file.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Read(dir / "prefs.json"), before);
    // The failed attempt must not leave its temporary behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST(KeyValueStoreInstallTest, InstallReplacesTheProcessStore)
{
    auto mem = std::make_unique<MemoryKeyValueStore>();
    // Taken before the move, so the test can look into the store after handing over ownership.
    MemoryKeyValueStore* raw = mem.get();
    Service<IKeyValueStore>::Install(std::move(mem));
    Service<IKeyValueStore>::Get().SetInt("a", 3);
    EXPECT_EQ(raw->GetInt("a"), 3);
    Service<IKeyValueStore>::Install(nullptr); // back to a fresh in-memory store
    EXPECT_FALSE(Service<IKeyValueStore>::Get().HasKey("a"));
}

} // namespace
