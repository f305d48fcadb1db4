#pragma once
// In-place shuffle of a list with the game's random source.
#include "platform/engine/Random.h"

#include <utility>
#include <vector>

struct IListExtensions {
    // Forward Fisher-Yates: position i takes a uniformly drawn element of positions i..n-1.
    template <class T>
    static void Shuffle(std::vector<T>& list)
    {
        const int n = static_cast<int>(list.size());
        for (int i = 0; i + 1 < n; ++i) {
            const int j = Random::Range(i, n);
            if (j != i)
                std::swap(list[i], list[j]);
        }
    }
};
