// A won level from the last flip to the offer of the next level: the post-level sequence, the
// painting bonus, the peel, the celebration, and a win kept across a closed game.
#include "GameFixture.h"
#include "paint/CurlController.h"
#include "paint/CurrencyLabelAnimator.h"
#include "paint/EaselController.h"
#include "paint/PaintBoardManager.h"
#include "paint/PaintCamera.h"
#include "paint/PaintController.h"
#include "platform/engine/Backdrop.h"
#include "platform/engine/Rendering.h"
#include "scene/BackGroundController.h"
#include "scene/FinalAnimationController.h"

namespace {

class WonLevelTest : public GameFixture {
protected:
    PaintBot& Painter() { return bot->Painter(); }
    PaintBoardManager& PaintBoard() { return *PaintBoardManager::Instance(); }

    // Boots on the level and plays its board to the win; the bonus is left to run.
    void WinLevel(int level)
    {
        Boot(level);
        std::string error;
        ASSERT_TRUE(bot->WinBoard(error)) << error;
        ASSERT_EQ(Game().State, eState::LevelComplete);
    }
    void Expect(bool ok, const std::string& error) { ASSERT_TRUE(ok) << error; }
    // Runs the bonus up to the tap to continue.
    void PaintAndPeel(bool selfPeel = false)
    {
        std::string error;
        ASSERT_TRUE(Painter().WaitForPainting(error)) << error;
        ASSERT_TRUE(Painter().PaintUntilCovered(error)) << error;
        ASSERT_TRUE(Painter().WaitForCurl(error)) << error;
        ASSERT_TRUE(Painter().Peel(selfPeel, error)) << error;
        ASSERT_TRUE(Painter().WaitForTapPrompt(error)) << error;
    }
    // Index of the first log line holding the text at or after `from`, or -1.
    int LogLine(const std::string& text, int from = 0) const
    {
        for (size_t i = static_cast<size_t>(from); i < log.size(); ++i)
            if (log[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
};

TEST_F(WonLevelTest, TheSequenceRunsInOrderAndTheTapIsTakenOnlyWhenAwaited)
{
    WinLevel(3);
    std::vector<std::string> events;
    PaintBoard().OnRemoveEaselEvent.Add([&] { events.push_back("easel removed"); });
    PaintBoard().OnCompletePaintingEvent.Add([&] {
        events.push_back("painting complete");
        // The celebration has started by then: the stack sways.
        EXPECT_TRUE(FindObjectOfType<FinalAnimationController>()->SwayHandle().IsActive());
    });
    std::vector<eState> announced;
    Game().OnStateChangedEvent.Add([&](eState s) { announced.push_back(s); });

    std::string error;
    ASSERT_TRUE(Painter().WaitForPainting(error)) << error;
    EXPECT_EQ(Game().State, eState::Painting);
    // A tap while painting is a spray, not a continue.
    Painter().Tap();
    EXPECT_EQ(Game().State, eState::Painting);
    EXPECT_FALSE(LogHas("TAP WAIT FOR TAP"));

    ASSERT_TRUE(Painter().PaintUntilCovered(error)) << error;
    ASSERT_TRUE(Painter().WaitForCurl(error)) << error;
    ASSERT_TRUE(Painter().Peel(false, error)) << error;
    EXPECT_EQ(events, std::vector<std::string>{"easel removed"});
    ASSERT_TRUE(Painter().WaitForTapPrompt(error)) << error;
    EXPECT_EQ(events, (std::vector<std::string>{"easel removed", "painting complete"}));
    EXPECT_TRUE(announced.empty()); // nothing after LevelComplete is announced until the very end

    // The sticker rides on the top unit.
    Cell* cell = Game().TargetCell();
    ASSERT_NE(cell, nullptr);
    GameObject* sticker = PaintBoard().SpriteOnTop();
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->transform().parent(), &cell->UnitList().back()->RootObject()->transform());
    EXPECT_TRUE(sticker->activeInHierarchy());

    // Two taps: the first continues once, the second finds nothing to do.
    Painter().Tap();
    EXPECT_EQ(LogCount("GAME OVER ANIMATOR: TAP WAIT FOR TAP!"), 1);
    EXPECT_EQ(Game().State, eState::None);
    Painter().Tap();
    EXPECT_EQ(LogCount("GAME OVER ANIMATOR: TAP WAIT FOR TAP!"), 1);
    ASSERT_TRUE(Painter().WaitForNextLevelOffer(error)) << error;
    EXPECT_EQ(announced, std::vector<eState>{eState::FinalAnimationComplete});
    EXPECT_EQ(Game().TargetCell(), nullptr);

    const int start = LogLine("PAINT CONTROLLER: Start Paint!");
    const int curl = LogLine("Start Curl!", start);
    const int easel = LogLine("Remove Easel!", curl);
    const int tap = LogLine("GAME OVER ANIMATOR: TAP WAIT FOR TAP!", easel);
    EXPECT_TRUE(start >= 0 && curl > start && easel > curl && tap > easel) << start << " " << curl << " " << easel;
}

} // namespace
