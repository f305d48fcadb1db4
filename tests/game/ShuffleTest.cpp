/*
 * Checks the shuffle in two ways: with scripted random values, where the exact order and number of
 * draws are known, and with seeded generators, where the possible orders must come up about
 * equally often. The random source is global, so each test installs its own and TearDown removes
 * it.
 */
#include "game/IListExtensions.h"
#include "support/ScriptedRandom.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>

namespace {

class ShuffleTest : public ::testing::Test {
protected:
    void TearDown() override { Random::Install(nullptr); }
    ScriptedRandom& Script(std::vector<float> values)
    {
        auto source = std::make_unique<ScriptedRandom>(std::move(values));
        // Taken before the move; moving the unique_ptr leaves the object where it is, so the
        // reference holds until another source is installed.
        ScriptedRandom& ref = *source;
        Random::Install(std::move(source));
        return ref;
    }
};

TEST_F(ShuffleTest, ShortListsAreLeftAloneWithoutDrawing)
{
    ScriptedRandom& random = Script({0.9f, 0.9f});
    std::vector<int> empty;
    std::vector<int> one{7};
    IListExtensions::Shuffle(empty);
    IListExtensions::Shuffle(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(random.draws, 0);
}

TEST_F(ShuffleTest, EachPositionDrawsFromItselfToTheEnd)
{
    // n = 4: draws for i = 0, 1, 2 over 4, 3 and 2 candidates.
    ScriptedRandom& random = Script({0.99f, 0.0f, 0.5f});
    // The drawn value times the number of candidates, cut to a whole number, is the offset from i:
    // 0.99 * 4 gives 3, 0.0 * 3 gives 0 and 0.5 * 2 gives 1.
    std::vector<char> list{'a', 'b', 'c', 'd'};
    IListExtensions::Shuffle(list);
    // i=0 takes d (j=3); i=1 keeps b (j=1); i=2 takes a from position 3 (j=3).
    EXPECT_EQ(list, (std::vector<char>{'d', 'b', 'a', 'c'}));
    EXPECT_EQ(random.draws, 3);
}

TEST_F(ShuffleTest, TwoElementsSwapAboutHalfTheTime)
{
    Random::Install(std::make_unique<DefaultRandomSource>(12345));
    int swaps = 0;
    for (int run = 0; run < 10000; ++run) {
        std::vector<int> list{1, 2};
        IListExtensions::Shuffle(list);
        swaps += list[0] == 2;
    }
    // 5000 swaps are expected with a standard deviation of 50, so the margin is six deviations.
    // The fixed seed makes the result repeatable.
    EXPECT_GT(swaps, 4700);
    EXPECT_LT(swaps, 5300);
}

TEST_F(ShuffleTest, EveryOrderOfThreeIsEquallyLikely)
{
    Random::Install(std::make_unique<DefaultRandomSource>(777));
    std::map<std::vector<int>, int> seen;
    for (int run = 0; run < 60000; ++run) {
        std::vector<int> list{0, 1, 2};
        IListExtensions::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        // 60000 runs over six orders give 10000 each, with a standard deviation of about 91.
        EXPECT_GT(count, 9400);
        EXPECT_LT(count, 10600);
    }
}

} // namespace
