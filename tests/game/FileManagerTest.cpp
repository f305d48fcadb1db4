/*
 * Checks a save and load round trip through real files in the system temp folder, then both
 * failure paths, with the fixture's captured error lines as evidence.
 */
#include "game/FileManager.h"
#include "ServiceFixture.h"

namespace {

using FileManagerTest = ServiceTest;

TEST_F(FileManagerTest, SavedTextReadsBackWholeAndOverwrites)
{
    const std::string path = (std::filesystem::temp_directory_path() / "ts-file-manager-test.txt").string();
    // The two-byte character and the trailing newlines would expose a load that drops line ends or
    // converts the text.
    const std::string text = "first line\nzweite Zeile \xC3\xA4\n\n";
    ASSERT_TRUE(FileManager::SaveTextFile(path, text));
    EXPECT_EQ(FileManager::LoadTextFile(path), text);
    ASSERT_TRUE(FileManager::SaveTextFile(path, "short"));
    EXPECT_EQ(FileManager::LoadTextFile(path), "short");
    std::filesystem::remove(path);
    EXPECT_TRUE(errors.empty());
}

TEST_F(FileManagerTest, MissingFileIsLoggedAndNone)
{
    const std::string path = (std::filesystem::temp_directory_path() / "ts-file-manager-missing.txt").string();
    // A file left by an earlier run would turn the expected miss into a hit.
    std::filesystem::remove(path);
    EXPECT_EQ(FileManager::LoadTextFile(path), std::nullopt);
    EXPECT_EQ(errors, std::vector<std::string>{"File doeas not exist: " + path});

    errors.clear();
    // The parent folder is absent, so this also shows that saving does not create folders.
    const auto unwritable = std::filesystem::temp_directory_path() / "ts-no-such-dir" / "x.txt";
    EXPECT_FALSE(FileManager::SaveTextFile(unwritable.string(), "x"));
    EXPECT_EQ(errors.size(), 1u);
}

} // namespace
