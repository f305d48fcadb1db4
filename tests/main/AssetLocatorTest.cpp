#include "main/AssetLocator.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A scratch prefix laid out like an install (bin/, share/tumblestack/) plus a build folder and a
// source tree; each case says which of them hold assets.
class AssetLocatorTest : public ::testing::Test {
protected:
    AssetLocatorTest()
    {
        m_root = fs::temp_directory_path() /
                 ("ts-asset-locator-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_root);
        fs::create_directories(m_root / "prefix" / "bin");
        locator.executableDir = m_root / "prefix" / "bin";
        locator.installedRelative = "../share/tumblestack";
        locator.sourceDir = m_root / "source" / "assets";
    }
    ~AssetLocatorTest() override { fs::remove_all(m_root); }

    fs::path Beside() const { return m_root / "prefix" / "bin" / "assets"; }
    fs::path Installed() const { return m_root / "prefix" / "share" / "tumblestack"; }
    fs::path Source() const { return m_root / "source" / "assets"; }

    static void Fill(const fs::path& dir)
    {
        fs::create_directories(dir);
        std::ofstream(dir / "gamesettings.json") << "{}";
    }

    AssetLocator locator;

private:
    fs::path m_root;
};

TEST_F(AssetLocatorTest, TakesTheFirstFolderThatHoldsAssets)
{
    struct Case {
        bool beside, installed, source;
        int expected; // 0 beside, 1 installed, 2 source
    };
    const Case cases[] = {
        {true, true, true, 0},    // a build folder beside an install still plays its own copy
        {false, true, true, 1},   // the installed game ignores the source tree it was built from
        {false, false, true, 2},  // a build that did not copy its assets
        {false, false, false, 0}, // nothing anywhere: the loaders report the beside folder missing
    };
    for (const Case& c : cases) {
        for (const fs::path& dir : {Beside(), Installed(), Source()})
            fs::remove_all(dir);
        if (c.beside)
            Fill(Beside());
        if (c.installed)
            Fill(Installed());
        if (c.source)
            Fill(Source());
        const fs::path expected[] = {Beside(), Installed(), Source()};
        EXPECT_EQ(locator.Find(std::nullopt), expected[c.expected])
            << "beside " << c.beside << ", installed " << c.installed << ", source " << c.source;
    }
}

TEST_F(AssetLocatorTest, NamedFolderWinsEvenWhenEmpty)
{
    Fill(Beside());
    EXPECT_EQ(locator.Find(fs::path("/somewhere/else")), fs::path("/somewhere/else"));
}

TEST_F(AssetLocatorTest, FolderWithoutTheSettingsFileIsPassedOver)
{
    // A prefix of ~/.local puts the saved-data folder where the installed assets would be: that
    // folder alone (prefs.json, a log) is not an asset folder.
    fs::create_directories(Installed());
    std::ofstream(Installed() / "prefs.json") << "{}";
    fs::create_directories(Beside());
    Fill(Source());
    EXPECT_EQ(locator.Find(std::nullopt), Source());
}

} // namespace
