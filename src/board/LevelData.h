/*
 * Keeps one level's board as a list of cells and builds its starting layout. A procedural board
 * gets two neighbouring waffles through AddWaffle, then CreateBranch grows a chain from each with
 * AddUnit; a dead end clears everything and starts over from m_number. Tutorial and creative
 * boards use the same two calls with fixed squares instead of random ones.
 */
#pragma once
// The board of one level: its cells in creation order, how each was first filled (for
// restarts), the generation area, and the move rule.
#include "board/GridPos.h"
#include "board/SwipeDirection.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include <vector>

class Cell;
class GameObject;
class Unit;

struct LevelTemplate {
    int Number = 0;
    GridPos Position;
};

class LevelData {
public:
    LevelData(int num, int lvl);
    LevelData(const LevelData&) = delete;
    LevelData& operator=(const LevelData&) = delete;

    void AddWaffle(GridPos pos, int number);
    void AddUnit(GridPos pos, int number);
    void AddUnit(int xpos, int ypos, int number) { AddUnit(GridPos(xpos, ypos), number); }
    void FillCells();
    void Restart();
    void ClearOnRestart();
    void Clear();

    GridPos GetPosition(const Cell& from, eSwipeDirection dir) const;
    Cell* GetCell(GridPos pos) const;
    Cell* GetNextCell(const Cell& from, eSwipeDirection dir) const;
    bool OutOfBorder(GridPos pos) const;
    // The move rule on its own, for anything that reasons about boards without cells (the bot).
    static bool CanFlipOnto(int fromSum, int fromCount, bool fromWaffle, int toSum, int toCount, bool toWaffle);

    std::vector<Cell*> GetFilledCells() const;
    int BusyCellsCount() const;
    int Step() const;
    float Progress() const;
    bool IsComplete() const;
    std::vector<Unit*> GetUnitZeroLevel() const;
    Vec3 GetAveragePosition() const;
    Vec3 GetFieldWidth() const;

    void DisableNumbers();
    void EnableNumbers();
    void EnableNumber(GridPos position);
    void EnableGlow();
    void DisableGlow(bool forced);

    const std::vector<Ref<Cell>>& Cells() const { return m_cellList; }
    int Number() const { return m_number; }
    int Level() const { return m_level; }
    static int CreativeCounter() { return m_creative; }

private:
    struct GridBounds {
        int minX, maxX, minY, maxY;
    };
    GridBounds Bounds() const;

    // Generator (LevelGenerator.cpp).
    void CreateSlices(int num);
    // Puts num beside pos and halves until two 1s are down: 4 gives 4, 2, 1, 1, a sum of 8. On
    // false the squares already placed stay, so the caller must Clear.
    bool CreateBranch(GridPos pos, int num);
    // The chance is 3 / (2 * (log2(m_number) + 2)), or 12.5% for 1024; numbers below 3 never fork.
    bool NeedNewBranch(int currentNum) const;
    bool GetFreeNeighbourPosition(GridPos target, GridPos& newpos) const;
    GridPos GetRandomNeighbourPosition(GridPos pos) const;
    void CreateSlicesForTutorial(int lvl);
    void CreateSlicesForCreative();
    void AddCell(GridPos pos, int number, bool waffle);

    std::vector<Ref<Cell>> m_cellList;
    std::vector<LevelTemplate> m_levelTemplate;
    Ref<GameObject> m_dummy;
    GridPos m_leftBottomCorner{-2, -3};
    GridPos m_rightTopCorner{2, 3};
    int m_number;
    int m_level;
    // Shared by all boards and advanced before use, so from 0 the first creative board takes
    // layout 1 (2048), then 64, then 1024.
    static inline int m_creative = 0;
};
