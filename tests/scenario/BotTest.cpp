#include "GameFixture.h"
#include "platform/engine/Physics.h"

namespace {

// The board seeds 0, 7 and 11 all reach: the only move that wins starts from a one-piece stack
// standing behind a nine-high one, and most of it is hidden from the camera.
class BotTest : public GameFixture {
protected:
    void BuildHiddenStackBoard()
    {
        Boot(49);
        ASSERT_TRUE(WaitIdle());
        // The level-49 board as generated, so the camera frames it as the game does...
        Board().Clear();
        Board().AddWaffle(GridPos(0, 0), 512);
        Board().AddWaffle(GridPos(0, 1), 512);
        const std::pair<GridPos, int> branches[] = {{{1, -1}, 256}, {{0, -1}, 128}, {{-1, -1}, 64}, {{-1, -2}, 32},
                                                    {{-2, -1}, 16}, {{-2, -2}, 8},  {{-2, -3}, 4},  {{-1, -3}, 2},
                                                    {{0, -3}, 1},   {{0, -2}, 1},   {{0, 3}, 256},  {{0, 2}, 128},
                                                    {{1, 2}, 64},   {{2, 2}, 32},   {{2, 1}, 16},   {{2, 0}, 8},
                                                    {{2, -1}, 4},   {{2, -2}, 2},   {{1, -2}, 1},   {{1, -3}, 1}};
        for (const auto& [pos, number] : branches)
            Board().AddUnit(pos, number);
        Level().PrepareCamera();
        // ...then folded up to where the bot used to stop: every branch gathered but the last piece.
        for (const Ref<Cell>& cell : Board().Cells()) {
            cell->Clear();
            cell->UpdateState();
        }
        Stack(GridPos(0, 0), {512});
        Stack(GridPos(0, 1), {512});
        Stack(GridPos(0, -1), {256, 128, 64, 32, 16, 8, 4, 2, 1, 1});
        Stack(GridPos(0, 3), {256});
        Stack(GridPos(0, 2), {128, 64, 32, 16, 8, 4, 2, 1, 1});
        backend->Step();
    }
    void Stack(GridPos pos, std::initializer_list<int> numbers)
    {
        Cell* cell = Board().GetCell(pos);
        for (const int number : numbers)
            cell->UnitList().push_back(std::make_shared<Unit>(number, pos));
        cell->UpdateState();
    }
};

TEST_F(BotTest, FindsAPointAFingerReachesOnAStackHiddenBehindATallOne)
{
    BuildHiddenStackBoard();
    const AutoplayBot::Result result = bot->Play(1, 600);
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(Level().State, eLevelState::LevelComplete);
}

TEST_F(BotTest, AMoveThatCannotBePlayedNamesTheLevelTheMoveAndTheBoard)
{
    BuildHiddenStackBoard();
    // Nothing of the short stack can be touched any more.
    Board().GetCell(GridPos(0, 3))->GetComponent<BoxCollider>()->SetEnabled(false);
    const int frames = backend->FrameCount();
    const AutoplayBot::Result result = bot->Play(1, 600);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("level 49"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("(0, 3) Down"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("(0, 2) 256x9"), std::string::npos) << result.error;
    EXPECT_LT(backend->FrameCount() - frames, 60); // said at once, not after the idle limit
}

} // namespace
