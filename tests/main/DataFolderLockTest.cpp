/*
 * Takes locks on one scratch folder through separate DataFolderLock objects in a single process,
 * expecting Locked, HeldElsewhere or Unavailable according to who holds the folder and whether it
 * exists.
 */
#include "main/DataFolderLock.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(DataFolderLockTest, OneHolderAtATimeAndFreeOnceItGoes)
{
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "node's file system under the web build has no file locks";
#endif
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("ts-lock-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string error;
    {
        DataFolderLock first;
        ASSERT_EQ(first.Acquire(dir, error), DataFolderLock::eResult::Locked) << error;
        DataFolderLock second; // another open of the file conflicts as another process would
        EXPECT_EQ(second.Acquire(dir, error), DataFolderLock::eResult::HeldElsewhere);
    }
    // The holder's scope has ended, so this succeeds only if its destruction gave up the lock.
    DataFolderLock later;
    EXPECT_EQ(later.Acquire(dir, error), DataFolderLock::eResult::Locked) << error;
    EXPECT_EQ(DataFolderLock().Acquire(dir / "no" / "such", error), DataFolderLock::eResult::Unavailable);
    EXPECT_NE(error.find("tumblestack.lock"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

} // namespace
