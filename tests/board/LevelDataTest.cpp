/*
 * Checks how boards are built, which moves they allow, and how they measure and restore
 * themselves. Boards are made directly from a total and a level, inside a booted scene where no
 * level is running. The level picks the kind of board: levels 1 and 2 have fixed tutorial squares,
 * the creative level rotates through set layouts, and the other levels tested draw from Random,
 * which is seeded or scripted first to make the result repeatable. Describe() copies a board into
 * plain values, so it can still be compared after its cells have changed.
 */
#include "GameFixture.h"
#include "Solver.h"

#include <set>

namespace {

class LevelDataTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Boot(1, /*consent=*/false); // the scene without a running level
    }
    // Holds values and no cell pointers, so a list taken before Restart() stays valid after it.
    struct Made {
        GridPos pos;
        int number;
        bool waffle;
    };
    static std::vector<Made> Describe(const LevelData& board)
    {
        std::vector<Made> out;
        for (const Ref<Cell>& c : board.Cells())
            out.push_back({c->Position(), c->WholeNumber(), c->IsWaffle()});
        return out;
    }
};

TEST_F(LevelDataTest, EveryDrawZeroGivesTheKnownEightBoard)
{
    Random::Install(std::make_unique<ScriptedRandom>(std::vector<float>{0.0f}));
    LevelData board(8, 3);
    // Order matters here: the two waffles of 8 come first, then two runs of 4, 2, 1, 1, each
    // adding up to 8.
    const std::vector<Made> expected = {
        {{0, 0}, 8, true},  {{1, 0}, 8, true},  {{0, 2}, 4, false}, {{0, 1}, 2, false},  {{1, 1}, 1, false},
        {{1, 2}, 1, false}, {{2, 1}, 4, false}, {{2, 0}, 2, false}, {{2, -1}, 1, false}, {{2, -2}, 1, false},
    };
    const std::vector<Made> made = Describe(board);
    ASSERT_EQ(made.size(), expected.size());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(made[i].pos, expected[i].pos) << "cell " << i;
        EXPECT_EQ(made[i].number, expected[i].number) << "cell " << i;
        EXPECT_EQ(made[i].waffle, expected[i].waffle) << "cell " << i;
    }
    EXPECT_TRUE(LogHas("LEVEL DATA: count: 8"));
}

TEST_F(LevelDataTest, GeneratedBoardsHaveTheirShapeForEveryTotal)
{
    for (int k = 1; k <= 9; ++k) {
        const int w = 1 << k;
        for (int seed = 0; seed < 20; ++seed) {
            // Since k stays below 31, no two pairs of k and seed share a generator seed, and a
            // failing board can be rebuilt from the trace text.
            Random::Seed(static_cast<uint64_t>(seed) * 31 + static_cast<uint64_t>(k));
            LevelData board(w, 3);
            SCOPED_TRACE("W=" + std::to_string(w) + " seed=" + std::to_string(seed));
            const auto& cells = board.Cells();
            // For W = 8, k is 3 and the board has 10 cells: two waffles and two runs of k + 1
            // plain stacks.
            ASSERT_EQ(cells.size(), static_cast<size_t>(2 * k + 4));
            std::set<std::pair<int, int>> squares;
            int total = 0;
            for (const Ref<Cell>& c : cells) {
                EXPECT_FALSE(board.OutOfBorder(c->Position()));
                squares.insert({c->Position().x, c->Position().y});
                total += c->WholeNumber();
                EXPECT_EQ(c->UnitList().size(), 1u);
            }
            EXPECT_EQ(squares.size(), cells.size()) << "two cells share a square";
            // The waffles hold 2W and the plain stacks another 2W, so W = 8 gives 32.
            EXPECT_EQ(total, 4 * w);
            // The two waffles come first, hold W each and are neighbours.
            ASSERT_TRUE(cells[0]->IsWaffle() && cells[1]->IsWaffle());
            EXPECT_EQ(cells[0]->WholeNumber(), w);
            EXPECT_EQ(cells[1]->WholeNumber(), w);
            const GridPos a = cells[0]->Position(), b = cells[1]->Position();
            EXPECT_EQ(std::abs(a.x - b.x) + std::abs(a.y - b.y), 1);
            EXPECT_TRUE(Solve(SnapshotBoard(board)).has_value());
        }
    }
}

TEST_F(LevelDataTest, TutorialBoards)
{
    LevelData one(2, 1);
    const auto a = Describe(one);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].pos, GridPos(0, 0));
    EXPECT_EQ(a[1].pos, GridPos(1, 0));
    EXPECT_TRUE(a[0].waffle && a[1].waffle);
    EXPECT_EQ(a[0].number + a[1].number, 2);
    one.Clear();

    LevelData two(4, 2);
    // On this board the first argument is not what a waffle holds, unlike on the generated ones: 4
    // gives two waffles of 2 and four plain 1s.
    const auto b = Describe(two);
    ASSERT_EQ(b.size(), 6u);
    const std::vector<GridPos> squares = {{0, 0}, {1, 0}, {0, -2}, {0, -1}, {2, 1}, {1, 1}};
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i].pos, squares[i]);
        EXPECT_EQ(b[i].waffle, i < 2);
        EXPECT_EQ(b[i].number, i < 2 ? 2 : 1);
    }
}

TEST_F(LevelDataTest, CreativeLayoutsRotate)
{
    // The counter lives for the process; read where it stands before asking for boards.
    const int before = LevelData::CreativeCounter();
    // Keyed by the counter modulo 3, giving the waffle's number and the cell count. The counts
    // follow the 2k + 4 of generated boards: 2048 is 2 to the 11th, hence 26 cells.
    const std::map<int, std::pair<int, size_t>> layouts = {{1, {2048, 26}}, {2, {64, 16}}, {0, {1024, 24}}};
    for (int i = 1; i <= 4; ++i) {
        // Each board advances the counter before its layout is picked. From a counter of 0, the
        // four boards hold 2048, 64, 1024 and 2048 again, so the fourth shows the wrap. The 8
        // passed here does not affect the layout.
        LevelData board(8, Constants::LEVEL_CREATIVE);
        const auto& [w, cells] = layouts.at((before + i) % 3);
        EXPECT_EQ(board.Cells().size(), cells);
        EXPECT_EQ(board.Cells()[0]->WholeNumber(), w);
        int total = 0;
        for (const Ref<Cell>& c : board.Cells())
            total += c->WholeNumber();
        EXPECT_EQ(total, 4 * w);
        EXPECT_TRUE(Solve(SnapshotBoard(board)).has_value());
        board.Clear();
    }
}

TEST_F(LevelDataTest, MoveRule)
{
    // Count is the number of units piled in a stack and sum is what they add up to. Both are
    // needed, because two waffles with equal sums may still not be joined.
    struct Case {
        int fromSum, fromCount;
        bool fromWaffle;
        int toSum, toCount;
        bool toWaffle;
        bool legal;
        const char* what;
    };
    // The two waffles start as neighbours with equal sums, so without the single-unit case they
    // could be joined on the first move.
    const Case cases[] = {
        {4, 1, false, 4, 1, false, true, "equal plain stacks"},
        {4, 1, false, 2, 1, false, false, "different sums"},
        {4, 1, false, 0, 0, false, false, "an emptied square takes nothing"},
        {4, 1, true, 4, 1, false, false, "a waffle never goes onto a plain stack"},
        {4, 1, false, 4, 1, true, true, "a plain stack may go onto a waffle"},
        {8, 1, true, 8, 1, true, false, "two single-unit waffles"},
        {16, 2, true, 16, 1, true, true, "waffles once one has taken a stack"},
        {16, 2, true, 16, 3, true, true, "waffles with several units each"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelData::CanFlipOnto(c.fromSum, c.fromCount, c.fromWaffle, c.toSum, c.toCount, c.toWaffle), c.legal)
            << c.what;
}

TEST_F(LevelDataTest, NextCellLooksOnlyAtTheAdjacentSquare)
{
    LevelData board(4, 2); // waffles of 2 at (0,0),(1,0); plain 1s at (0,-2),(0,-1),(2,1),(1,1)
    Cell* w0 = board.GetCell({0, 0});
    Cell* w1 = board.GetCell({1, 0});
    // The waffles are adjacent and equal, but each is a single unit, so the move rule refuses them
    // both ways.
    EXPECT_EQ(board.GetNextCell(*w0, eSwipeDirection::Right), nullptr);
    EXPECT_EQ(board.GetNextCell(*w1, eSwipeDirection::Left), nullptr);
    EXPECT_EQ(board.GetNextCell(*board.GetCell({2, 1}), eSwipeDirection::Left), board.GetCell({1, 1}));
    EXPECT_EQ(board.GetNextCell(*board.GetCell({0, -2}), eSwipeDirection::Up), board.GetCell({0, -1}));
    EXPECT_EQ(board.GetNextCell(*board.GetCell({1, 1}), eSwipeDirection::Down), nullptr);  // 1 onto 2
    EXPECT_EQ(board.GetNextCell(*board.GetCell({0, -2}), eSwipeDirection::Down), nullptr); // off the board
    // A stack never jumps a gap: once the square between two plain 1s is emptied, neither reaches the other.
    board.AddUnit(GridPos(-1, -2), 1);
    // The row y = -2 now holds plain 1s at x = -2, -1 and 0.
    board.AddUnit(GridPos(-2, -2), 1);
    Cell* gap = board.GetCell({-1, -2});
    EXPECT_EQ(board.GetNextCell(*board.GetCell({-2, -2}), eSwipeDirection::Right), gap); // while it is filled
    gap->Clear();
    gap->UpdateState();
    EXPECT_EQ(board.GetNextCell(*board.GetCell({-2, -2}), eSwipeDirection::Right), nullptr);
    EXPECT_EQ(board.GetNextCell(*board.GetCell({0, -2}), eSwipeDirection::Left), nullptr);
    EXPECT_EQ(board.GetPosition(*w0, eSwipeDirection::None), GridPos(0, 0));
}

TEST_F(LevelDataTest, GeometryAndCounting)
{
    LevelData board(2, 1);
    board.AddUnit(GridPos(-1, -3), 1);
    board.AddUnit(2, 1, 1);
    // This is the middle of the extent, not the mean of the cells: y runs from -3 to 1, whose
    // middle is -1, while the mean would be -0.5. Grid y lands in the world's z.
    EXPECT_EQ(board.GetAveragePosition(), Vec3(0.5f, 0.0f, -1.0f));
    // Measured between the outermost squares without adding one: 2 - (-1) = 3 and 1 - (-3) = 4.
    // Here grid y is the second component, and the third is 1 even on an empty board.
    EXPECT_EQ(board.GetFieldWidth(), Vec3(3.0f, 4.0f, 1.0f));
    EXPECT_EQ(board.Step(), 0);
    EXPECT_FLOAT_EQ(board.Progress(), 0.0f);
    EXPECT_FALSE(board.IsComplete());
    EXPECT_EQ(board.GetUnitZeroLevel().size(), 4u);

    // Emptying cells raises the step; one filled cell is a win.
    for (int i = 1; i < 4; ++i)
        board.Cells()[static_cast<size_t>(i)]->Clear();
    for (int i = 1; i < 4; ++i)
        board.Cells()[static_cast<size_t>(i)]->UpdateState();
    EXPECT_EQ(board.Step(), 3);
    // Three emptied cells out of four already count as full progress, because the last filled cell
    // is the goal.
    EXPECT_FLOAT_EQ(board.Progress(), 1.0f);
    EXPECT_TRUE(board.IsComplete());
    EXPECT_EQ(board.GetFilledCells().front(), board.Cells()[0].Get());
}

TEST_F(LevelDataTest, AnEmptyBoardHasNoExtentAndNoProgress)
{
    LevelData board(1, 0); // no tutorial board for level 0: nothing is built
    ASSERT_TRUE(board.Cells().empty());
    EXPECT_EQ(board.GetFieldWidth(), Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(board.GetAveragePosition(), Vec3(0.0f));
    // With no cells there is nothing to divide by, so progress must come out as plain zero.
    EXPECT_EQ(board.Progress(), 0.0f);
}

TEST_F(LevelDataTest, RestartGivesBackTheFirstBuiltBoard)
{
    Random::Seed(7);
    LevelData board(32, 7);
    std::vector<Made> first = Describe(board);
    // Pile some stacks up by hand, then restart.
    Cell* a = board.Cells()[2].Get();
    Cell* b = board.Cells()[3].Get();
    // Cell 3 now has two units. The unit count checked at the end catches a pile that was left
    // standing.
    b->UnitList().push_back(std::make_shared<Unit>(1, b->Position()));
    b->UpdateState();
    a->Clear();
    a->UpdateState();
    // The pointers a and b are not used past this point; the cells are read afresh from the board.
    board.Restart();
    const std::vector<Made> again = Describe(board);
    ASSERT_EQ(again.size(), first.size());
    for (size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(again[i].pos, first[i].pos);
        EXPECT_EQ(again[i].number, first[i].number);
        EXPECT_EQ(again[i].waffle, first[i].waffle);
        EXPECT_EQ(board.Cells()[i]->UnitList().size(), 1u);
    }
}

} // namespace
