// The level generator: fills a freshly built board. Procedural boards are two neighbouring
// waffles of W with one branch each whose numbers halve along the chain and end in two 1s, so
// folding a branch up from its far end gives a stack of W for its waffle.
#include "board/LevelData.h"

#include "board/TutorialManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

#include <array>
#include <cmath>
#include <vector>

namespace {

struct CreativeLayout {
    int number;
    GridPos firstWaffle;
    std::vector<GridPos> firstBranch;
    GridPos secondWaffle;
    std::vector<GridPos> secondBranch;
};

// Indexed by the rotation counter after it has been advanced: 0, 1, 2.
const std::array<CreativeLayout, 3>& CreativeLayouts()
{
    static const std::array<CreativeLayout, 3> layouts = {{
        {1024,
         {0, 0},
         {{1, 0}, {2, 0}, {2, -1}, {2, -2}, {2, -3}, {1, -3}, {0, -3}, {-1, -3}, {-1, -2}, {-1, -1}, {-1, 0}},
         {0, 1},
         {{1, 1}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {1, 4}, {0, 4}, {-1, 4}, {-1, 3}, {-1, 2}, {-1, 1}}},
        {2048,
         {0, 0},
         {{0, -1},
          {-1, -1},
          {-2, -1},
          {-2, -2},
          {-2, -3},
          {-1, -3},
          {0, -3},
          {1, -3},
          {2, -3},
          {2, -2},
          {2, -1},
          {2, 0}},
         {0, 1},
         {{0, 2}, {1, 2}, {2, 2}, {2, 3}, {2, 4}, {1, 4}, {0, 4}, {-1, 4}, {-2, 4}, {-2, 3}, {-2, 2}, {-2, 1}}},
        {64,
         {0, 0},
         {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {-1, 2}, {0, 2}, {0, 1}},
         {1, 0},
         {{1, 1}, {1, 2}, {2, 2}, {2, 1}, {2, 0}, {2, -1}, {1, -1}}},
    }};
    return layouts;
}

} // namespace

GridPos LevelData::GetRandomNeighbourPosition(GridPos pos) const
{
    static constexpr std::array<GridPos, 4> kSteps = {GridPos(1, 0), GridPos(0, 1), GridPos(-1, 0), GridPos(0, -1)};
    const int index = std::min(3, static_cast<int>(Random::Value() * 4.0f));
    return pos + kSteps[static_cast<size_t>(index)];
}

bool LevelData::GetFreeNeighbourPosition(GridPos target, GridPos& newpos) const
{
    static constexpr std::array<GridPos, 4> kSteps = {GridPos(0, 1), GridPos(1, 0), GridPos(0, -1), GridPos(-1, 0)};
    std::array<GridPos, 4> free{};
    int count = 0;
    for (GridPos step : kSteps) {
        const GridPos p = target + step;
        if (!OutOfBorder(p) && !GetCell(p))
            free[static_cast<size_t>(count++)] = p;
    }
    if (count == 0) {
        newpos = GridPos(0, 0);
        return false;
    }
    const int index = std::min(count - 1, static_cast<int>(Random::Value() * static_cast<float>(count)));
    newpos = free[static_cast<size_t>(index)];
    return true;
}

bool LevelData::NeedNewBranch(int currentNum) const
{
    if (currentNum < 3)
        return false;
    const double forkChance = 3.0 / (2.0 * (std::log2(static_cast<double>(m_number)) + 2.0));
    return Random::Value() < forkChance;
}

bool LevelData::CreateBranch(GridPos pos, int num)
{
    bool oneSeen = false;
    while (true) {
        GridPos p;
        if (!GetFreeNeighbourPosition(pos, p)) {
            Log::Error("LEVEL DATA: Create Branch: can't create branch!");
            return false;
        }
        GridPos q;
        // A fork puts this number beside the path and carries on with half of it, which keeps
        // both the square count and the branch's sum.
        if (NeedNewBranch(num) && GetFreeNeighbourPosition(p, q)) {
            AddUnit(q, num);
            num /= 2;
        }
        AddUnit(p, num);
        int next;
        if (num == 1 && !oneSeen)
            next = 1; // the chain ends in two 1s
        else
            next = num / 2;
        if (num == 1)
            oneSeen = true;
        if (next == 0)
            return true;
        pos = p;
        num = next;
    }
}

void LevelData::CreateSlices(int num)
{
    while (true) {
        AddWaffle(GridPos(0, 0), num);
        const GridPos p1 = GetRandomNeighbourPosition(GridPos(0, 0));
        AddWaffle(p1, num);
        if (CreateBranch(GridPos(0, 0), num / 2) && CreateBranch(p1, num / 2))
            return;
        // A dead end: throw the whole board away and try again from the stored total.
        Clear();
        num = m_number;
    }
}

void LevelData::CreateSlicesForTutorial(int lvl)
{
    const std::vector<GridPos> positions = TutorialManager::GetCellPositions(lvl);
    if (positions.size() < 2) {
        Log::Error("LEVEL DATA: no tutorial board for level " + std::to_string(lvl));
        return;
    }
    const int waffleNumber = lvl == 1 ? 1 : 2;
    AddWaffle(positions[0], waffleNumber);
    AddWaffle(positions[1], waffleNumber);
    if (lvl == 1)
        return;
    for (size_t i = 2; i < positions.size(); ++i)
        AddUnit(positions[i], 1);
}

void LevelData::CreateSlicesForCreative()
{
    m_creative = (m_creative + 1) % 3;
    const CreativeLayout& layout = CreativeLayouts()[static_cast<size_t>(m_creative)];
    auto addBranch = [this, &layout](const std::vector<GridPos>& path) {
        // W/2, W/4, ..., 2, 1, 1 in path order.
        int n = layout.number / 2;
        for (size_t i = 0; i < path.size(); ++i) {
            AddUnit(path[i], n);
            if (n > 1)
                n /= 2;
        }
    };
    AddWaffle(layout.firstWaffle, layout.number);
    addBranch(layout.firstBranch);
    AddWaffle(layout.secondWaffle, layout.number);
    addBranch(layout.secondBranch);
}
