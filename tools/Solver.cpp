/*
 * Backtracking search that folds stacks onto neighbouring ones until a single stack is left.
 * SnapshotBoard copies a LevelData into plain cells, Solve gives a Search its own copy of them,
 * and the search plays and takes back moves on that copy. The moves returned index the caller's
 * cell list, so they must be replayed through ApplyMove in order, from the same snapshot.
 */
#include "Solver.h"

#include "board/Cell.h"
#include "board/LevelData.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

class Search {
public:
    explicit Search(std::vector<SolverCell> cells) : m_cells(std::move(cells))
    {
        // The index must be complete before the neighbour pass, which looks cells up ahead of as
        // well as behind the current one.
        for (size_t i = 0; i < m_cells.size(); ++i)
            m_index[m_cells[i].position] = static_cast<int>(i);
        m_neighbours.resize(m_cells.size());
        for (size_t i = 0; i < m_cells.size(); ++i)
            for (const eSwipeDirection dir : SWIPE_DIRECTIONS)
                if (auto it = m_index.find(m_cells[i].position + GridStep(dir)); it != m_index.end())
                    m_neighbours[i].push_back({it->second, dir});
    }

    bool Run()
    {
        int filled = 0;
        for (const SolverCell& c : m_cells)
            filled += c.count > 0 ? 1 : 0;
        return Dfs(filled);
    }

    std::vector<SolverMove> path;

private:
    // Position and waffle never change during a search, so sums and counts alone identify a state.
    // The separators keep numbers apart: sum 3 with count 2 gives "3:2,".
    std::string Key() const
    {
        std::string key;
        key.reserve(m_cells.size() * 3);
        for (const SolverCell& c : m_cells) {
            key.append(std::to_string(c.sum));
            key.push_back(':');
            key.append(std::to_string(c.count));
            key.push_back(',');
        }
        return key;
    }

    // The argument must equal the number of non-empty cells. Each move empties its source, so the
    // next level gets one less, which relies on moves landing on occupied cells.
    bool Dfs(int filled)
    {
        if (filled == 1)
            return true;
        // A state met before has already failed, since a success ends the whole search at once.
        if (filled == 0 || !m_seen.insert(Key()).second)
            return false;
        // Small stacks first: folding branches up from their far ends is how boards resolve.
        std::vector<SolverMove> moves;
        for (size_t i = 0; i < m_cells.size(); ++i) {
            const SolverCell& from = m_cells[i];
            if (from.count == 0)
                continue;
            for (const auto& [j, dir] : m_neighbours[i]) {
                const SolverCell& to = m_cells[static_cast<size_t>(j)];
                if (LevelData::CanFlipOnto(from.sum, from.count, from.waffle, to.sum, to.count, to.waffle))
                    moves.push_back({static_cast<int>(i), j, dir});
            }
        }
        // Sorted before any move is tried, while the sums still describe this state; equal sums
        // keep cell order.
        std::stable_sort(moves.begin(), moves.end(), [this](const SolverMove& a, const SolverMove& b) {
            return m_cells[static_cast<size_t>(a.from)].sum < m_cells[static_cast<size_t>(b.from)].sum;
        });
        for (const SolverMove& m : moves) {
            const SolverCell savedFrom = m_cells[static_cast<size_t>(m.from)];
            const SolverCell savedTo = m_cells[static_cast<size_t>(m.to)];
            ApplyMove(m_cells, m);
            path.push_back(m);
            // Success returns without undoing, which leaves the full winning order in the path.
            if (Dfs(filled - 1))
                return true;
            path.pop_back();
            m_cells[static_cast<size_t>(m.from)] = savedFrom;
            m_cells[static_cast<size_t>(m.to)] = savedTo;
        }
        return false;
    }

    std::vector<SolverCell> m_cells;
    std::unordered_map<GridPos, int> m_index;
    std::vector<std::vector<std::pair<int, eSwipeDirection>>> m_neighbours;
    std::unordered_set<std::string> m_seen;
};

} // namespace

std::vector<SolverCell> SnapshotBoard(const LevelData& board)
{
    std::vector<SolverCell> cells;
    for (const Ref<Cell>& ref : board.Cells())
        if (const Cell* c = ref.Get())
            cells.push_back({c->Position(), c->IsWaffle(), c->WholeNumber(), static_cast<int>(c->UnitList().size())});
    return cells;
}

void ApplyMove(std::vector<SolverCell>& cells, const SolverMove& move)
{
    SolverCell& from = cells[static_cast<size_t>(move.from)];
    SolverCell& to = cells[static_cast<size_t>(move.to)];
    to.sum += from.sum;
    to.count += from.count;
    from.sum = 0;
    from.count = 0;
}

// A board already down to one stack gives an empty list, not nullopt.
std::optional<std::vector<SolverMove>> Solve(const std::vector<SolverCell>& cells)
{
    Search search(cells);
    if (!search.Run())
        return std::nullopt;
    return search.path;
}
