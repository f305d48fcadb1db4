/*
 * Runs argument lists through ParseOptions and checks either the refusal message or the parsed
 * fields. Parse turns plain strings into the argc and argv that a main function would receive, so
 * each case lists only its flags.
 */
#include "main/Options.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::optional<Options> Parse(std::vector<std::string> args, std::string& error)
{
    // The program name takes slot 0, as in a real argv. It has to go in before the pointers are
    // collected, since inserting moves the strings and would leave those pointers dangling.
    args.insert(args.begin(), "tumblestack");
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), error);
}

// Flags that used to be taken and then quietly did nothing, or worse.
TEST(OptionsTest, RefusesWhatWouldFailQuietlyWithOneLineSayingWhy)
{
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--data-dir", ""}, "--data-dir"},                                         // saved into the working folder
        {{"--capture", "0:/tmp/a.png"}, "--capture"},                               // frames count from 1
        {{"--capture", "-0:/tmp/a.png"}, "--capture"},                              //
        {{"--frames", "10", "--capture", "11:/tmp/a.png"}, "after the last frame"}, // never written
        {{"--capture", "11:/tmp/a.png", "--frames", "10"}, "after the last frame"}, // in either order
        {{"--headless", "--capture", "1:/tmp/a.png"}, "needs a window"},            // ignored
        {{"--monkey", "100"}, "--headless"},
        {{"--headless", "--monkey", "0"}, "--monkey"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, error)) << c.args[0];
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The message must fit on one line, so even a trailing newline fails the case.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(OptionsTest, TakesTheFlagsItKnows)
{
    std::string error;
    const auto o = Parse({"--frames", "10", "--capture", "10:/tmp/a.png", "--data-dir", "d"}, error);
    ASSERT_TRUE(o) << error;
    ASSERT_EQ(o->captures.size(), 1u);
    // Frame 10 of 10 is still accepted, while the refused cases above ask for frame 11 of 10: the
    // last frame itself can be captured.
    EXPECT_EQ(o->captures[0].first, 10);
    const auto m = Parse({"--headless", "--monkey", "1000000", "--seed", "7"}, error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->monkeyEvents, 1000000);
}

} // namespace
