#include "content/Art.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

// std::bit_cast is missing from the web toolchain's library.
float FloatFromBits(uint32_t bits)
{
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(ArtTest, ChannelBytesRoundToTheNearestAndClamp)
{
    struct Case {
        float value;
        int byte;
        const char* what;
    };
    const Case cases[] = {
        {0.0f, 0, "black"},
        {1.0f, 255, "full"},
        {0.5f, 128, "a half rounds up, as 127.5 does"},
        {128.0f / 255.0f, 128, "an exact byte stays"},
        // The one channel value whose product with 255 is a hair under one half (0.49999997): adding
        // 0.5 in float rounds the sum to 1.0 and paints it as 1.
        {FloatFromBits(0x3b008080u), 0, "just under half a step"},
        {-0.25f, 0, "below the range"},
        {3.0f, 255, "above the range"},
        {std::numeric_limits<float>::quiet_NaN(), 0, "not a number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(Art::ChannelByte(c.value)), c.byte) << c.what;
}

} // namespace
