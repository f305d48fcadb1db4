#pragma once
// A random source for tests: plays back given values, then repeats the last one, and counts the draws.
#include "platform/engine/Random.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

class ScriptedRandom final : public IRandomSource {
public:
    explicit ScriptedRandom(std::vector<float> values) : m_values(std::move(values)) {}
    float Next() override { return Take(); }
    float NextInclusive() override { return Take(); }
    int draws = 0;

private:
    float Take()
    {
        ++draws;
        if (m_values.empty())
            return 0.0f;
        const float v = m_values[std::min(m_index, m_values.size() - 1)];
        ++m_index;
        return v;
    }
    std::vector<float> m_values;
    size_t m_index = 0;
};
