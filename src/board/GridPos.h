#pragma once
// A board square. Grid x runs along world x, grid y along world z; one world unit per square.
#include <cstdint>
#include <functional>

struct GridPos {
    int32_t x = 0;
    int32_t y = 0;

    constexpr GridPos() = default;
    constexpr GridPos(int32_t px, int32_t py) : x(px), y(py) {}
    constexpr GridPos operator+(GridPos o) const { return {x + o.x, y + o.y}; }
    constexpr bool operator==(const GridPos&) const = default;
};

template <>
struct std::hash<GridPos> {
    size_t operator()(const GridPos& p) const noexcept
    {
        return std::hash<int64_t>()((static_cast<int64_t>(p.x) << 32) ^ static_cast<uint32_t>(p.y));
    }
};
