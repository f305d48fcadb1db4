#pragma once
// Finds a winning order of moves for a board, by depth-first search over stack states.
#include "board/GridPos.h"
#include "board/SwipeDirection.h"

#include <optional>
#include <vector>

class LevelData;

struct SolverCell {
    GridPos position;
    bool waffle = false;
    int sum = 0;
    int count = 0;
};

struct SolverMove {
    int from = 0; // indices into the cell list
    int to = 0;
    eSwipeDirection dir = eSwipeDirection::None;
};

std::vector<SolverCell> SnapshotBoard(const LevelData& board);
// Every move from the first to the win; none when the board cannot be won from here.
std::optional<std::vector<SolverMove>> Solve(const std::vector<SolverCell>& cells);
// Applies a move to a snapshot (for tests and replays).
void ApplyMove(std::vector<SolverCell>& cells, const SolverMove& move);
