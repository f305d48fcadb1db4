/*
 * Checks how Random turns a source's floats into ranges, how sources are swapped, and that a seed
 * repeats its sequence. ScriptedSource replays chosen values to hit the range ends exactly. The
 * installed source is shared by all callers, so the fixture replaces it after each test.
 */
#include "platform/engine/Random.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <vector>

namespace {

// Plays back fixed values, so range ends can be hit exactly.
class ScriptedSource final : public IRandomSource {
public:
    explicit ScriptedSource(std::vector<float> values) : m_values(std::move(values)) {}
    // Starts over after the last value. The list must not be empty, as its size is the divisor.
    float Next() override { return m_values[m_index++ % m_values.size()]; }
    // Shares the index with Next, so the script is used up in draw order whichever method is
    // called.
    float NextInclusive() override { return Next(); }

private:
    std::vector<float> m_values;
    size_t m_index = 0;
};

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { Random::Install(nullptr); }
};

TEST_F(RandomTest, IntRangeExcludesMaxAndFloatRangeIncludesBothEnds)
{
    // The largest float below 1. 3 + 4 * 0.99999994 rounds to 7 when summed in float, which is the
    // excluded end, yet the result must be 6.
    const float justBelowOne = 0.99999994f;
    Random::Install(std::make_unique<ScriptedSource>(std::vector<float>{0.0f, justBelowOne, 0.5f}));
    EXPECT_EQ(Random::Range(3, 7), 3);
    EXPECT_EQ(Random::Range(3, 7), 6);
    EXPECT_EQ(Random::Range(3, 7), 5);
    // A range wider than an int can count still lands inside it.
    EXPECT_EQ(Random::Range(-2000000000, 2000000000), -2000000000);
    // The span of 4000000000 does not fit an int. This fifth draw is justBelowOne again, as the
    // three-value script has wrapped.
    EXPECT_GT(Random::Range(-2000000000, 2000000000), 1999990000);
    EXPECT_EQ(Random::Range(4, 4), 4); // empty range gives min

    Random::Install(std::make_unique<ScriptedSource>(std::vector<float>{0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(Random::Range(-1.5f, 2.5f), -1.5f);
    EXPECT_FLOAT_EQ(Random::Range(-1.5f, 2.5f), 2.5f);
}

TEST_F(RandomTest, InstallReturnsThePreviousSource)
{
    auto first = std::make_unique<ScriptedSource>(std::vector<float>{0.25f});
    // Ownership moves into Install, so the plain pointer is kept only to recognise the same object
    // when it comes back.
    IRandomSource* raw = first.get();
    Random::Install(std::move(first));
    EXPECT_FLOAT_EQ(Random::Value(), 0.25f);
    std::unique_ptr<IRandomSource> back = Random::Install(std::make_unique<ScriptedSource>(std::vector<float>{0.75f}));
    EXPECT_EQ(back.get(), raw);
    EXPECT_FLOAT_EQ(Random::Value(), 0.75f);
}

TEST_F(RandomTest, SeededSourceRepeatsAndCoversTheRange)
{
    Random::Seed(1234);
    std::vector<int> first;
    first.reserve(200);
    for (int i = 0; i < 200; ++i)
        first.push_back(Random::Range(0, 6));
    Random::Seed(1234);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int v = Random::Range(0, 6);
        EXPECT_EQ(v, first[static_cast<size_t>(i)]);
        seen.insert(v);
    }
    // All six values turn up within 200 draws, and the excluded 6 does not.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));

    // Separate from the installed source, to test the bounds directly: Next stays below 1, while
    // NextInclusive may reach it.
    DefaultRandomSource source(99);
    for (int i = 0; i < 10000; ++i) {
        const float v = source.Next();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        const float w = source.NextInclusive();
        ASSERT_GE(w, 0.0f);
        ASSERT_LE(w, 1.0f);
    }
    for (int i = 0; i < 100; ++i) {
        EXPECT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-4f);
        EXPECT_LE(glm::length(Random::InsideUnitCircle()), 1.0f);
    }
}

} // namespace
