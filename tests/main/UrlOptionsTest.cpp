/*
 * Checks the two steps from a page address to options: ParseQueryString splits and decodes the
 * query into ordered name and value pairs, and ParseUrlOptions fills a UrlOptions from a query or
 * refuses it with an error.
 */
#include "main/UrlOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(UrlOptions, QueryStringsDecodeAsBrowsersEncodeThem)
{
    // Splitting at & gives six pieces, and the empty one between && is dropped, leaving five.
    // Decoding has to follow the splitting: %3D%26 becomes =& inside one value instead of starting
    // another parameter.
    const auto params = ParseQueryString("?a=1&b=x%20y+z&&flag&c=%3D%26&bad=%zz%4");
    ASSERT_EQ(params.size(), 5u);
    EXPECT_EQ(params[0], std::make_pair(std::string("a"), std::string("1")));
    EXPECT_EQ(params[1].second, "x y z");
    EXPECT_EQ(params[2], std::make_pair(std::string("flag"), std::string("")));
    EXPECT_EQ(params[3].second, "=&");
    EXPECT_EQ(params[4].second, "%zz%4"); // broken escapes stay as written
    EXPECT_TRUE(ParseQueryString("").empty());
}

TEST(UrlOptions, TheAddressTakesTheCommandLinesReplayFlags)
{
    UrlOptions url;
    std::string error;
    ASSERT_TRUE(ParseUrlOptions("?seed=42&fixed-dt=0.02&frames=200&capture=150&autoplay=3&log-level=warning"
                                "&input=10%20down%200%200.5%200.5;13%20up%200&offline&utm_source=x",
                                url, error))
        << error;
    EXPECT_EQ(url.options.seed, 42u);
    EXPECT_FLOAT_EQ(url.options.fixedDeltaTime, 0.02f);
    EXPECT_EQ(url.options.frames, 200);
    EXPECT_EQ(url.captureFrame, 150);
    EXPECT_EQ(url.options.autoplayLevels, 3); // no --headless needed: the page always draws
    EXPECT_FALSE(url.options.headless);
    EXPECT_EQ(url.options.logLevel, "warning");
    EXPECT_TRUE(url.options.offline);
    // The semicolon between input entries arrives as a newline, giving one event a line.
    EXPECT_EQ(url.inputText, "10 down 0 0.5 0.5\n13 up 0");
}

TEST(UrlOptions, BadValuesAreRefusedNamingTheParameter)
{
    const struct {
        const char* query;
        const char* named;
    } cases[] = {
        {"?seed=abc", "seed"},
        {"?fixed-dt=fast", "fixed-dt"},
        {"?frames=-3", "frames"},
        {"?capture=0", "capture"},
        {"?capture=12x", "capture"},
        {"?autoplay=0", "autoplay"},
        {"?log-level=loud", "log-level"},
    };
    for (const auto& c : cases) {
        UrlOptions url;
        std::string error;
        EXPECT_FALSE(ParseUrlOptions(c.query, url, error)) << c.query;
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with the parameter's name, not just contain it.
        EXPECT_EQ(error.rfind(c.named, 0), 0u) << c.query << ": " << error;
    }
}

// A parameter the page does not know cannot reach the command line as a flag of its own.
TEST(UrlOptions, UnknownParametersAreLeftAlone)
{
    UrlOptions url;
    std::string error;
    ASSERT_TRUE(ParseUrlOptions("?data-dir=/etc&assets=/&headless&window=10x10", url, error)) << error;
    EXPECT_FALSE(url.options.dataDir);
    EXPECT_FALSE(url.options.assetsDir);
    // The width keeps its default of 540, so window=10x10 had no effect although parsing
    // succeeded.
    EXPECT_EQ(url.options.windowWidth, 540);
}

} // namespace
