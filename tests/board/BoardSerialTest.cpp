/*
 * Checks that each newly built board brings a larger serial and that the tiles of the base are
 * laid out again to match its cells. Two helpers reduce the cells and the tiles to sorted grid
 * squares, so they compare equal whatever their order. Serials are read straight after a call,
 * tiles only after a step or a wait for idle.
 */
#include "GameFixture.h"
#include "content/BoardBase.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using Square = std::pair<int, int>;

class BoardSerialTest : public GameFixture {
protected:
    std::vector<Square> CellSquares()
    {
        std::vector<Square> out;
        for (const Ref<Cell>& c : Board().Cells())
            out.push_back({c->Position().x, c->Position().y});
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<Square> TileSquares()
    {
        std::vector<Square> out;
        BoardBase* base = scene->FindObjectOfType<BoardBase>();
        if (!base)
            return out;
        // Inactive children are left out, so only tiles in use count.
        for (Transform* t : base->transform().children())
            if (t->gameObject()->activeSelf()) {
                const Vec3 p = t->position();
                // Rounding absorbs float error: 1.9999 becomes 2, where a bare cast would give 1.
                out.push_back({static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.z))});
            }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(BoardSerialTest, EveryNewBoardGetsItsOwnSerialAndTheBaseFollowsIt)
{
    Boot(3);
    ASSERT_TRUE(WaitIdle());
    const uint64_t first = Level().BoardSerial();
    EXPECT_NE(first, 0u);
    EXPECT_EQ(TileSquares(), CellSquares());

    Level().RestartLevel(false); // same board, refilled
    EXPECT_EQ(Level().BoardSerial(), first);
    ASSERT_TRUE(WaitIdle());

    // The base tells boards apart by serial and cell count, so each rebuilt board must bring a new serial.
    uint64_t last = first;
    for (int i = 0; i < 3; ++i) {
        Level().StartLevel(&Game(), 3, false);
        EXPECT_GT(Level().BoardSerial(), last);
        last = Level().BoardSerial();
        backend->Step();
        EXPECT_EQ(TileSquares(), CellSquares()) << "board " << i;
    }

    Level().RestartLevel(true); // a new random board
    EXPECT_GT(Level().BoardSerial(), last);

    Level().Clear();
    // Zero stands for no board, which is why the first serial has to differ from it.
    EXPECT_EQ(Level().BoardSerial(), 0u);
    backend->Step();
    EXPECT_TRUE(TileSquares().empty());
}

} // namespace
