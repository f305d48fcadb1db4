#include "game/IListExtensions.h"

#include <algorithm>
#include <array>
#include <deque>
#include <gtest/gtest.h>
#include <map>

namespace {

// Hands out scripted values and counts the draws.
class ScriptedRandom final : public IRandomSource {
public:
    explicit ScriptedRandom(std::deque<float> values) : m_values(std::move(values)) {}
    float Next() override
    {
        ++draws;
        if (m_values.empty())
            return 0.0f;
        const float v = m_values.front();
        m_values.pop_front();
        return v;
    }
    float NextInclusive() override { return Next(); }
    int draws = 0;

private:
    std::deque<float> m_values;
};

class ShuffleTest : public ::testing::Test {
protected:
    ~ShuffleTest() override { Random::Install(std::move(m_previous)); }
    ScriptedRandom& Script(std::deque<float> values)
    {
        auto source = std::make_unique<ScriptedRandom>(std::move(values));
        ScriptedRandom& ref = *source;
        Install(std::move(source));
        return ref;
    }
    void Install(std::unique_ptr<IRandomSource> source)
    {
        auto previous = Random::Install(std::move(source));
        if (!m_previous)
            m_previous = std::move(previous);
    }

private:
    std::unique_ptr<IRandomSource> m_previous;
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
    std::vector<char> list{'a', 'b', 'c', 'd'};
    IListExtensions::Shuffle(list);
    // i=0 takes d (j=3); i=1 keeps b (j=1); i=2 takes a from position 3 (j=3).
    EXPECT_EQ(list, (std::vector<char>{'d', 'b', 'a', 'c'}));
    EXPECT_EQ(random.draws, 3);
}

TEST_F(ShuffleTest, TwoElementsSwapAboutHalfTheTime)
{
    Install(std::make_unique<DefaultRandomSource>(12345));
    int swaps = 0;
    for (int run = 0; run < 10000; ++run) {
        std::vector<int> list{1, 2};
        IListExtensions::Shuffle(list);
        swaps += list[0] == 2;
    }
    EXPECT_GT(swaps, 4700);
    EXPECT_LT(swaps, 5300);
}

TEST_F(ShuffleTest, EveryOrderOfThreeIsEquallyLikely)
{
    Install(std::make_unique<DefaultRandomSource>(777));
    std::map<std::vector<int>, int> seen;
    for (int run = 0; run < 60000; ++run) {
        std::vector<int> list{0, 1, 2};
        IListExtensions::Shuffle(list);
        ++seen[list];
    }
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        EXPECT_GT(count, 9400);
        EXPECT_LT(count, 10600);
    }
}

} // namespace
