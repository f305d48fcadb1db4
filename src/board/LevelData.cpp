/*
 * Holds the cells of one board, together with a template of the number first placed on each
 * square, and answers questions about moves, progress and extent. AddCell draws a cell from the
 * pool and adds to both lists; Clear returns the cells and empties both. Restart keeps the cells
 * and refills them from the template. For a swipe, GetNextCell finds the neighbour and lets
 * CanFlipOnto judge the pair. GetFilledCells supplies the occupancy on which progress, completion
 * and the falling intro rest.
 */
#include "board/LevelData.h"

#include "board/Cell.h"
#include "game/Constants.h"
#include "game/PoolManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <memory>
#include <optional>

LevelData::LevelData(int num, int lvl) : m_number(num), m_level(lvl)
{
    Log::Info("LEVEL DATA: count: " + std::to_string(num));
    m_dummy = FindObject("dummy");
    Clear();
    if (lvl == Constants::LEVEL_CREATIVE)
        CreateSlicesForCreative();
    else if (lvl > 2)
        CreateSlices(num);
    else
        CreateSlicesForTutorial(lvl);
}

void LevelData::AddCell(GridPos pos, int number, bool waffle)
{
    PoolManager* pool = PoolManager::Instance();
    GameObject* go = pool ? pool->Get(Constants::PREFAB_CELL) : nullptr;
    Cell* cell = go ? go->GetComponent<Cell>() : nullptr;
    if (!cell) {
        Log::Error("LEVEL DATA: cell object is missing!");
        return;
    }
    // A pooled object may still carry the scale of its last use.
    go->transform().SetLocalScale(Vec3(1.0f));
    GameObject* dummy = m_dummy.Get();
    cell->Setup(waffle, pos, dummy ? &dummy->transform() : nullptr);
    cell->AddUnit(std::make_shared<Unit>(number, pos));
    m_cellList.emplace_back(cell);
    m_levelTemplate.push_back({number, pos});
}

void LevelData::AddWaffle(GridPos pos, int number) { AddCell(pos, number, true); }
void LevelData::AddUnit(GridPos pos, int number) { AddCell(pos, number, false); }

// Adds to what a cell already holds, so the cells must be cleared first, as Restart does;
// otherwise a cell would get its starting unit on top of the old ones.
void LevelData::FillCells()
{
    for (const Ref<Cell>& ref : m_cellList) {
        Cell* cell = ref.Get();
        if (!cell)
            continue;
        auto it = std::find_if(m_levelTemplate.begin(), m_levelTemplate.end(),
                               [cell](const LevelTemplate& t) { return t.Position == cell->Position(); });
        if (it != m_levelTemplate.end())
            cell->AddUnit(std::make_shared<Unit>(it->Number, it->Position));
    }
}

void LevelData::Restart()
{
    ClearOnRestart();
    FillCells();
}

void LevelData::ClearOnRestart()
{
    for (const Ref<Cell>& ref : m_cellList)
        if (Cell* cell = ref.Get())
            cell->Clear();
}

void LevelData::Clear()
{
    PoolManager* pool = PoolManager::Instance();
    for (const Ref<Cell>& ref : m_cellList) {
        if (Cell* cell = ref.Get()) {
            cell->Clear();
            if (pool)
                pool->Back(cell->gameObject());
        }
    }
    m_cellList.clear();
    m_levelTemplate.clear();
}

GridPos LevelData::GetPosition(const Cell& from, eSwipeDirection dir) const { return from.Position() + GridStep(dir); }

Cell* LevelData::GetCell(GridPos pos) const
{
    for (const Ref<Cell>& ref : m_cellList)
        if (Cell* cell = ref.Get(); cell && cell->Position() == pos)
            return cell;
    return nullptr;
}

// Equal sums are required, so 4 may go onto 4 but not onto 8. A waffle stack lands only on another
// waffle stack, and not when both hold a single unit: 1 unit onto 2 passes, 1 onto 1 fails. A
// stack that is not a waffle needs equal sums and nothing more.
bool LevelData::CanFlipOnto(int fromSum, int fromCount, bool fromWaffle, int toSum, int toCount, bool toWaffle)
{
    // An emptied square has sum 0 and so never takes a stack.
    if (toSum != fromSum)
        return false;
    if (!fromWaffle)
        return true;
    if (!toWaffle)
        return false;
    return !(fromCount == 1 && toCount == 1);
}

Cell* LevelData::GetNextCell(const Cell& from, eSwipeDirection dir) const
{
    Cell* to = GetCell(GetPosition(from, dir));
    // Past the edge or over a gap there is no cell, and DoSwipe answers the null with a bend.
    if (!to)
        return nullptr;
    const bool legal = CanFlipOnto(from.WholeNumber(), static_cast<int>(from.UnitList().size()), from.IsWaffle(),
                                   to->WholeNumber(), static_cast<int>(to->UnitList().size()), to->IsWaffle());
    return legal ? to : nullptr;
}

bool LevelData::OutOfBorder(GridPos pos) const
{
    return pos.x > m_rightTopCorner.x || pos.x < m_leftBottomCorner.x || pos.y > m_rightTopCorner.y ||
           pos.y < m_leftBottomCorner.y;
}

std::vector<Cell*> LevelData::GetFilledCells() const
{
    std::vector<Cell*> filled;
    for (const Ref<Cell>& ref : m_cellList)
        if (Cell* cell = ref.Get(); cell && !cell->UnitList().empty())
            filled.push_back(cell);
    return filled;
}

int LevelData::BusyCellsCount() const { return static_cast<int>(GetFilledCells().size()); }

// A flip empties one square, so the count of empty squares equals the moves made, less those
// undone.
int LevelData::Step() const { return static_cast<int>(m_cellList.size()) - BusyCellsCount(); }

float LevelData::Progress() const
{
    // A board of one cell (or none) has no moves to count: it is done or it is nothing.
    if (m_cellList.size() < 2)
        return IsComplete() ? 1.0f : 0.0f;
    // A board of n cells needs n - 1 flips to become one stack. With 8 cells and 3 still occupied,
    // Step is 5 and the progress 5 / 7, about 0.71.
    return static_cast<float>(Step()) / (static_cast<float>(m_cellList.size()) - 1.0f);
}

// Exactly one: a cleared board has no filled cell and does not count as won.
bool LevelData::IsComplete() const { return BusyCellsCount() == 1; }

std::vector<Unit*> LevelData::GetUnitZeroLevel() const
{
    std::vector<Unit*> units;
    for (Cell* cell : GetFilledCells())
        units.push_back(cell->UnitList().front().get());
    return units;
}

LevelData::GridBounds LevelData::Bounds() const
{
    // A board with no cells has no extent: starting from the int extremes would overflow the width.
    std::optional<GridBounds> b;
    for (const Ref<Cell>& ref : m_cellList) {
        if (Cell* cell = ref.Get()) {
            const GridPos p = cell->Position();
            if (!b)
                b = GridBounds{p.x, p.x, p.y, p.y};
            b->minX = std::min(b->minX, p.x);
            b->maxX = std::max(b->maxX, p.x);
            b->minY = std::min(b->minY, p.y);
            b->maxY = std::max(b->maxY, p.y);
        }
    }
    return b.value_or(GridBounds{0, 0, 0, 0});
}

// The middle of the bounding box, not the mean of the cells: cells at x 0, 1 and 5 give 2.5, not
// 2. Grid y goes into world z.
Vec3 LevelData::GetAveragePosition() const
{
    const GridBounds b = Bounds();
    return {static_cast<float>(b.minX + b.maxX) * 0.5f, 0.0f, static_cast<float>(b.minY + b.maxY) * 0.5f};
}

// Measured between the outermost cell positions, so columns 0 to 3 give 3 and a single column
// gives 0. Here the grid y extent goes into the y component.
Vec3 LevelData::GetFieldWidth() const
{
    const GridBounds b = Bounds();
    return {static_cast<float>(b.maxX - b.minX), static_cast<float>(b.maxY - b.minY), 1.0f};
}

void LevelData::DisableNumbers()
{
    for (const Ref<Cell>& ref : m_cellList)
        if (Cell* cell = ref.Get())
            cell->DisableNumber();
}

void LevelData::EnableNumbers()
{
    for (const Ref<Cell>& ref : m_cellList)
        if (Cell* cell = ref.Get())
            cell->EnableNumber();
}

void LevelData::EnableNumber(GridPos position)
{
    if (Cell* cell = GetCell(position))
        cell->EnableNumber();
}

void LevelData::EnableGlow()
{
    for (const Ref<Cell>& ref : m_cellList)
        if (Cell* cell = ref.Get())
            cell->EnableGlow();
}

void LevelData::DisableGlow(bool forced)
{
    for (const Ref<Cell>& ref : m_cellList)
        if (Cell* cell = ref.Get())
            cell->DisableGlow(forced);
}
