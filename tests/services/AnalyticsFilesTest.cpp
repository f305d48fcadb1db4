/*
 * Exercises the writer that appends analytics records to one JSON Lines file per service, using a
 * real temporary folder. Tests create the writer on that folder, append records and read the files
 * back from disk. A log sink collects warnings alongside, because failures are meant to show as a
 * single warning and a dropped event, not as an exception.
 */
#include "platform/sdk/AnalyticsFiles.h"
#include "platform/engine/Log.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class AnalyticsFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Process id and test name keep tests running in parallel out of each other's folders.
        dir = fs::temp_directory_path() / ("ts-analytics-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so an earlier run may have left files that would add
        // to the line counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The sink holds a pointer to this fixture and has to be removed in TearDown before the
        // fixture is destroyed. The line is copied into a string, as a view need not outlive the
        // call.
        m_sink = Log::AddSink([this](eLogLevel level, std::string_view line) {
            if (level == eLogLevel::Warning)
                warnings.emplace_back(line);
        });
    }
    void TearDown() override
    {
        Log::RemoveSink(m_sink);
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up cannot turn into a
        // test failure.
        fs::remove_all(dir, ec);
    }

    static AnalyticsRecord Record(const std::string& service, const std::string& event, int64_t ms = 0)
    {
        AnalyticsRecord r;
        r.utcMilliseconds = ms;
        r.service = service;
        r.event = event;
        r.parameters = {{"level", "3"}};
        return r;
    }
    // A file that does not exist gives an empty list, so a missing file shows up as a wrong line
    // count.
    static std::vector<std::string> Lines(const fs::path& file)
    {
        std::vector<std::string> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    fs::path dir;
    std::vector<std::string> warnings;

private:
    int m_sink = 0;
};

TEST_F(AnalyticsFilesTest, EachServiceAppendsOneJsonLinePerEventToItsOwnFile)
{
    {
        // The inner block ends the first writer, so the third metrics line proves that a new one
        // adds to the file instead of truncating it.
        AnalyticsFiles files(dir);
        files.Append(Record("metrics", "level_started", 1704067200000));
        files.Append(Record("social", "level_started"));
        files.Append(Record("metrics", "level_complete", 1704067201500));
    }
    AnalyticsFiles again(dir); // a new run appends
    again.Append(Record("metrics", "level_started"));

    const std::vector<std::string> metrics = Lines(dir / "analytics" / "metrics.jsonl");
    ASSERT_EQ(metrics.size(), 3u);
    EXPECT_EQ(metrics[0], R"({"time":"2024-01-01T00:00:00.000Z","service":"metrics","event":"level_started",)"
                          R"("parameters":{"level":"3"}})");
    EXPECT_EQ(nlohmann::json::parse(metrics[1])["event"], "level_complete");
    EXPECT_EQ(Lines(dir / "analytics" / "social.jsonl").size(), 1u);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(AnalyticsFilesTest, AFileThatWouldPassTheLimitMovesAsideAndStartsAgain)
{
    // The newline counts towards the limit. Exactly three lines still fit, as rotation happens
    // when the limit would be passed, not when it is reached.
    const std::string line = AnalyticsJsonLine(Record("metrics", "e")) + "\n";
    AnalyticsFiles files(dir, line.size() * 3); // three lines fit
    for (int i = 0; i < 7; ++i)
        files.Append(Record("metrics", "e"));
    // 3 rotated away, then 3 more rotated over them, 1 left in the file.
    EXPECT_EQ(Lines(files.FileOf("metrics")).size(), 1u);
    EXPECT_EQ(Lines(files.RotatedFileOf("metrics")).size(), 3u);
    EXPECT_EQ(files.RotatedFileOf("metrics"), dir / "analytics" / "metrics.1.jsonl");
    EXPECT_LE(fs::file_size(files.FileOf("metrics")), line.size() * 3);
}

TEST_F(AnalyticsFilesTest, AnUnwritableFolderIsOneWarningAndTheNextEventTriesAgain)
{
    // A plain file where the folder should be.
    std::ofstream(dir / "analytics") << "in the way";
    AnalyticsFiles files(dir);
    files.Append(Record("metrics", "first"));
    files.Append(Record("metrics", "second"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("ANALYTICS: cannot write"), std::string::npos);

    fs::remove(dir / "analytics");
    // The same writer recovers once the obstacle is gone. The two earlier events are not written
    // late, so "third" is the sole line.
    files.Append(Record("metrics", "third"));
    const std::vector<std::string> lines = Lines(dir / "analytics" / "metrics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "third");
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(AnalyticsFilesTest, AFullDiskDropsTheEventWithOneWarningAndNeverCrashes)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node's file system under the web build has no file size limit to stand in for a full disk";
#endif
    // A full disk: writes past a few bytes fail (for root too, unlike a read-only folder).
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Passing the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write returns an error instead.
    auto* previousHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Lowers the soft limit alone, because an ordinary user could not raise a lowered hard limit
    // again.
    tiny.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &tiny);
    AnalyticsFiles files(dir);
    for (int i = 0; i < 5; ++i)
        files.Append(Record("metrics", "e"));
    // The limit holds for the whole process, so it is lifted before any check prints or another
    // file is written, and before the signal gets its old handler back.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);
    EXPECT_EQ(warnings.size(), 1u);
    files.Append(Record("social", "e")); // other services are not held back
    EXPECT_EQ(Lines(dir / "analytics" / "social.jsonl").size(), 1u);
}

// The writer refuses the link and warns. The target keeps its 8 bytes, the length of "precious",
// so nothing was appended through it.
TEST_F(AnalyticsFilesTest, ALinkAtTheFilesNameIsNotWrittenThrough)
{
    std::ofstream(dir / "victim") << "precious";
    fs::create_directories(dir / "analytics");
    fs::create_symlink(dir / "victim", dir / "analytics" / "metrics.jsonl");
    AnalyticsFiles files(dir);
    files.Append(Record("metrics", "e"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("symbolic link"), std::string::npos) << warnings[0];
    EXPECT_EQ(fs::file_size(dir / "victim"), 8u);
}

} // namespace
