/*
 * Checks the text that Str makes of numbers, flags and vectors, and how the log hands lines to its
 * sinks according to level and registration.
 */
#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(LogTest, NumbersAndFlagsReadAsTheGameWritesThem)
{
    // At most seven significant digits are shown, without exponent or trailing zeros. 16777217 has
    // no exact float and is stored as 16777216, which then reads 16777220.
    const std::pair<float, const char*> floats[] = {
        {40.0f, "40"},
        {40.5f, "40.5"},
        {0.1f, "0.1"},
        {0.1f + 0.2f, "0.3"},
        {-2.25f, "-2.25"},
        {0.0f, "0"},
        {1.0f / 3.0f, "0.3333333"},
        {123.456f, "123.456"},
        {1e7f, "10000000"},
        {123456789.0f, "123456800"},
        {16777217.0f, "16777220"},
        {0.0000123456f, "0.0000123456"},
    };
    for (const auto& [value, text] : floats)
        EXPECT_EQ(Str(value), text) << value;
    EXPECT_EQ(Str(true), "True");
    EXPECT_EQ(Str(false), "False");
    EXPECT_EQ(Str(-17), "-17");
    EXPECT_EQ(Str(Vec3(1, -2.26f, 0.04f)), "(1.0, -2.3, 0.0)");
    // Only the digits shown carry a sign: what rounds to zero is 0.0.
    EXPECT_EQ(Str(Vec3(-0.0f, -0.04f, -0.05f)), "(0.0, 0.0, -0.1)");
}

TEST(LogTest, SinksSeeLinesAtOrAboveTheLevelAndMayRemoveThemselves)
{
    std::vector<std::string> seen;
    int selfToken = 0;
    const int keep = Log::AddSink([&](eLogLevel level, std::string_view line) {
        seen.push_back(std::string(Log::LevelName(level)) + " " + std::string(line));
    });
    // Captures the token by reference because AddSink returns it only after the lambda is made.
    // The sink removes itself during delivery of "kept", and the other sink must still get its
    // lines.
    selfToken = Log::AddSink([&](eLogLevel, std::string_view) { Log::RemoveSink(selfToken); });
    Log::SetMinLevel(eLogLevel::Warning);
    Log::Info("dropped");
    Log::Warning("kept");
    Log::SetMinLevel(eLogLevel::Info);
    Log::Error("also kept");
    Log::RemoveSink(keep);
    // The level lets Info through again, so only the removal keeps this line out.
    Log::Info("after removal");
    EXPECT_EQ(seen, (std::vector<std::string>{"WARNING kept", "ERROR also kept"}));

    eLogLevel level = eLogLevel::Info;
    EXPECT_TRUE(Log::TryParseLevel("error", level));
    EXPECT_EQ(level, eLogLevel::Error);
    // A failed parse leaves the output as it was, still Error.
    EXPECT_FALSE(Log::TryParseLevel("loud", level));
    EXPECT_EQ(level, eLogLevel::Error);
}

} // namespace
