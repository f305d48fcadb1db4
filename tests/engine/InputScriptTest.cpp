/*
 * Checks the text format of input scripts and the way they are replayed. Parse() turns lines of
 * frame, action and arguments into events sorted by frame, or fails with a message that names the
 * line and the reason. Load() adds the check on the kind of file. ForFrame() then hands out the
 * events of one frame, and the last test makes sure that asking frame by frame stays cheap.
 */
#include "platform/engine/InputScript.h"

#include <gtest/gtest.h>

namespace {

TEST(InputScript, ReadsEveryActionAndOrdersByFrame)
{
    InputScript script;
    std::string error;
    // The input mixes comments, a blank line, a Windows line ending and lines out of order; five
    // events must remain, with frame 10 first.
    ASSERT_TRUE(script.Parse("# a swipe\n"
                             "12 move 0 0.40 0.5\r\n"
                             "10 down 0 0.5 0.5   # press\n"
                             "\n"
                             "13 up 0\n"
                             "14 key F11\n"
                             "15 cancel 1\n",
                             error))
        << error;
    const auto& e = script.Events();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].frame, 10);
    EXPECT_EQ(e[0].kind, InputScriptEvent::eKind::Down);
    EXPECT_FLOAT_EQ(e[0].position.x, 0.5f);
    EXPECT_EQ(e[1].kind, InputScriptEvent::eKind::Move);
    EXPECT_FLOAT_EQ(e[1].position.x, 0.4f);
    EXPECT_EQ(e[2].kind, InputScriptEvent::eKind::Up);
    EXPECT_EQ(e[3].key, eKey::F11);
    EXPECT_EQ(e[4].kind, InputScriptEvent::eKind::Cancel);
    EXPECT_EQ(e[4].finger, 1);
}

TEST(InputScript, RejectsMalformedLinesNamingTheLine)
{
    // Each bad line is paired with a word its error must contain. Frame 0 is among them, so frames
    // count from 1.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"0 down 0 0.5 0.5", "frame"},
        {"x down 0 0.5 0.5", "frame"},
        {"5 down 0 0.5", "fractions"},
        {"5 down 0 1.5 0.5", "fractions"}, // outside the screen
        {"5 down -1 0.5 0.5", "fractions"},
        {"5 up", "finger"},
        {"5 key Q", "key"},
        {"5 tap 0 0.5 0.5", "unknown action"},
        {"5", "missing action"},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        // A valid comment goes first, which makes the bad line number 2 and shows that comments
        // are counted.
        EXPECT_FALSE(script.Parse(std::string("# ok\n") + c.text, error)) << c.text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << c.text << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
        // A failed parse leaves no events behind.
        EXPECT_TRUE(script.Events().empty());
    }
}

TEST(InputScript, LoadsOnlyARegularFileAndSaysWhichAndWhy)
{
    // A folder used to play as an empty script, and /dev/zero read until memory ran out.
    const std::string folder = ::testing::TempDir();
    for (const std::string& path : {folder, std::string("/dev/zero")}) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Load(path, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

// Replay used to scan the whole script every frame: 670k events made 20k frames take minutes.
TEST(InputScript, ReplayWalksForwardAndLooksAtEachEventOnce)
{
    std::string text;
    const int frames = 2000;
    // Odd frames get a down and a move, the following even frame an up: 3 events per pair of
    // frames, 3000 in all.
    for (int f = 1; f <= frames; f += 2)
        text += std::to_string(f) + " down 0 0.5 0.5\n" + std::to_string(f) + " move 0 0.4 0.5\n" +
                std::to_string(f + 1) + " up 0\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, error)) << error;
    const size_t events = script.Events().size();
    size_t delivered = 0;
    for (int f = 1; f <= frames; ++f) {
        int here = 0;
        script.ForFrame(f, [&](const InputScriptEvent& e) {
            EXPECT_EQ(e.frame, f);
            ++here;
        });
        EXPECT_EQ(here, f % 2 == 1 ? 2 : 1) << f;
        delivered += static_cast<size_t>(here);
    }
    EXPECT_EQ(delivered, events);
    // The limit is 6000 looks; scanning the whole script each frame would take 2000 * 3000 = 6
    // million.
    EXPECT_LE(script.EventsExamined(), 2 * events);

    // The same frame twice (two readers in one frame) and a frame from the past still answer.
    int again = 0;
    script.ForFrame(frames, [&](const InputScriptEvent&) { ++again; });
    script.ForFrame(frames, [&](const InputScriptEvent&) { ++again; });
    // Frame 3 holds a down and a move, so it adds 10 twice; an event from another frame would add
    // 100 and spoil the sum.
    script.ForFrame(3, [&](const InputScriptEvent& e) { again += e.frame == 3 ? 10 : 100; });
    EXPECT_EQ(again, 1 + 1 + 20);
}

} // namespace
