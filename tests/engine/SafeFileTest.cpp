/*
 * Runs SafeFile against real files, links, FIFOs and devices in a scratch directory and checks the
 * result together with the error text. The fixture recreates the directory before a test and
 * removes it afterwards, so nothing on disk carries over. Links are treated differently by
 * direction: Read follows one to a regular file, while OpenForWriting refuses it. A write goes
 * through a descriptor from OpenForWriting, then WriteAll, then Close.
 */
#include "platform/engine/SafeFile.h"

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SafeFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep parallel runs and neighbouring tests apart;
        // clearing first removes leftovers if an id comes round again.
        dir = fs::temp_directory_path() / ("ts_safefile_" + std::to_string(getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SafeFileTest, ReadsOnlyRegularFilesUpToTheCapAndSaysWhy)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node's file system under the web build has no FIFOs or devices";
#endif
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    fs::create_directories(dir / "folder");
    // 101 and 100 bytes straddle the cap passed to Read, so the cap itself is still allowed. The
    // temporary streams close at the end of their statements, which puts the bytes on disk before
    // anything is read.
    std::ofstream(dir / "big") << std::string(101, 'x');
    std::ofstream(dir / "fits") << std::string(100, 'x');
    fs::create_symlink(dir / "fits", dir / "link-to-fits");
    struct Case {
        fs::path path;
        SafeFile::eReadResult result;
        const char* reason;
    };
    const Case cases[] = {
        {dir / "missing", SafeFile::eReadResult::Missing, ""},
        {fifo, SafeFile::eReadResult::Refused, "is a FIFO, not a regular file"}, // would block forever
        {"/dev/zero", SafeFile::eReadResult::Refused, "is a device"},            // would never end
        {dir / "folder", SafeFile::eReadResult::Refused, "is a directory"},      // would read as empty
        {dir / "big", SafeFile::eReadResult::Refused, "is larger than 100 bytes"},
        {dir / "fits", SafeFile::eReadResult::Ok, ""},
        {dir / "link-to-fits", SafeFile::eReadResult::Ok, ""}, // reading through a link is harmless
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        // The stale text proves that a refusal clears the output instead of leaving old contents
        // to be taken for the file's.
        std::string text = "stale", error;
        EXPECT_EQ(SafeFile::Read(c.path, 100, text, error), c.result);
        if (c.result == SafeFile::eReadResult::Refused) {
            EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_TRUE(text.empty());
        }
        if (c.result == SafeFile::eReadResult::Ok) {
            EXPECT_EQ(text, std::string(100, 'x'));
        }
    }
}

TEST_F(SafeFileTest, WritingRefusesLinksAndSpecialFilesAndTruncatesOnlyRegularOnes)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node's file system under the web build has no FIFOs or devices";
#endif
    std::ofstream(dir / "victim") << "precious";
    fs::create_symlink(dir / "victim", dir / "link");
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const fs::path& refused : {dir / "link", fifo, fs::path("/dev/null")}) {
        std::string error;
        EXPECT_EQ(SafeFile::OpenForWriting(refused, error), -1) << refused;
        EXPECT_NE(error.find(refused.string()), std::string::npos) << error;
    }
    // Opening through the link with truncation would have emptied its target, so the target is
    // read back by its own path.
    std::ifstream in(dir / "victim");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "precious");

    std::string error;
    const int fd = SafeFile::OpenForWriting(dir / "victim", error);
    ASSERT_GE(fd, 0) << error;
    EXPECT_TRUE(SafeFile::WriteAll(fd, "new", dir / "victim", error));
    EXPECT_TRUE(SafeFile::Close(fd, dir / "victim", error));
    // "precious" is 8 bytes and "new" is 3; without truncation on open the size would still be 8.
    EXPECT_EQ(fs::file_size(dir / "victim"), 3u);
}

TEST_F(SafeFileTest, AFullDiskIsAFailedWriteNotASuccess)
{
    std::string error;
    // Opened directly because OpenForWriting refuses devices. On Linux a write to this device
    // fails with ENOSPC.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(SafeFile::WriteAll(fd, "anything", "/dev/full", error));
    // The error is read only after closing, so the message of the failed write has to survive
    // Close.
    SafeFile::Close(fd, "/dev/full", error);
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
}

} // namespace
