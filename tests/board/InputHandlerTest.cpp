/*
 * Feeds touches to the swipe handler of a running board and checks which stack and direction it
 * reports. Gesture tests queue presses, moves and lifts on the backend, then call Frame() to have
 * them handled, while a listener added in SetUp() collects the reports in swipes. That listener
 * goes in after the board has settled and before it is marked busy. Two tests need no fingers: one
 * passes travel vectors straight to the direction rule, the other checks the total for each level.
 */
#include "GameFixture.h"
#include "platform/engine/Camera.h"

namespace {

class InputHandlerTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        backend->SetScreen(1080, 1920, 400.0f); // threshold 40 pixels
        Boot(3);
        ASSERT_TRUE(WaitIdle());
        Level().GetInputHandler()->OnButtonUpEvent.Add([this](Cell* c, eSwipeDirection d) {
            swipes.push_back({c, d});
        });
        // Keep the board still: swipes are recorded here and the controller sees none.
        Level().State = eLevelState::Busy;
    }
    Vec2 ScreenOf(const Cell& c)
    {
        // Goes through the main camera, so a touch lands on the cell wherever the camera frames
        // the board. The aim is 0.1 above the cell's origin.
        const Vec3 p = Camera::Main()->WorldToScreenPoint(c.transform().position() + Vec3(0, 0.1f, 0));
        return {p.x, p.y};
    }
    // Drives the handler directly, one frame of input at a time.
    void Frame()
    {
        // The backend steps first, so the handler reads the touches queued for this frame.
        backend->Step();
        Level().GetInputHandler()->TouchUpdate();
    }
    std::vector<std::pair<Cell*, eSwipeDirection>> swipes;
};

TEST_F(InputHandlerTest, ThresholdComesFromTheScreenDensity)
{
    EXPECT_FLOAT_EQ(InputHandler().SwipeThreshold(), 40.0f);
    EXPECT_TRUE(LogHas("INPUT HANDLER: dpi: 400"));
    EXPECT_TRUE(LogHas("INPUT HANDLER: threshold: 40"));

    Cell& cell = *Board().Cells()[0];
    const Vec2 start = ScreenOf(cell);
    backend->TouchDown(0, start);
    Frame();
    backend->TouchMove(0, start + Vec2(40.0f, 0.0f));
    Frame();
    EXPECT_TRUE(swipes.empty()) << "exactly the threshold is not a swipe";
    // The finger moved only half a pixel since the last frame, so this passes only if travel is
    // measured from where it went down.
    backend->TouchMove(0, start + Vec2(40.5f, 0.0f));
    Frame();
    ASSERT_EQ(swipes.size(), 1u);
    EXPECT_EQ(swipes[0].first, &cell);
    EXPECT_EQ(swipes[0].second, eSwipeDirection::Right);
    // Reported while the finger is down; the lift adds nothing.
    backend->TouchMove(0, start + Vec2(90.0f, 0.0f));
    Frame();
    backend->TouchUp(0);
    Frame();
    EXPECT_EQ(swipes.size(), 1u);
}

TEST_F(InputHandlerTest, DirectionOfTravel)
{
    const InputHandler handler;
    // At (30, 30) neither axis reaches 40 but the length is about 42.4, so it counts as a swipe,
    // and the tie between the axes goes to the horizontal one.
    const std::pair<Vec2, eSwipeDirection> cases[] = {
        {{30, 30}, eSwipeDirection::Right}, {{-30, 30}, eSwipeDirection::Left}, {{10, 50}, eSwipeDirection::Up},
        {{0, -60}, eSwipeDirection::Down},  {{-80, 1}, eSwipeDirection::Left},  {{0, 10}, eSwipeDirection::None},
    };
    for (const auto& [travel, dir] : cases)
        EXPECT_EQ(handler.GetSwipeDirection({0, 0, 0}, {travel, 0}), dir) << travel.x << "," << travel.y;
    EXPECT_TRUE(LogHas("Swipe is too short: 10"));
}

TEST_F(InputHandlerTest, GesturesOffTheStacksDoNothing)
{
    // Far outside the board: nothing under the finger.
    backend->TouchDown(0, {5, 5});
    Frame();
    backend->TouchMove(0, {200, 5});
    Frame();
    // An emptied square: its hit box is off.
    Cell& cell = *Board().Cells()[0];
    cell.Clear();
    cell.UpdateState();
    const Vec2 start = ScreenOf(cell);
    // Finger 0 is still down from the first gesture, so this one needs a finger of its own.
    backend->TouchDown(1, start);
    Frame();
    backend->TouchMove(1, start + Vec2(0, 100));
    Frame();
    EXPECT_TRUE(swipes.empty());
}

TEST_F(InputHandlerTest, TwoFingersTwoSwipesAndControlsBlockTheFrame)
{
    Cell& a = *Board().Cells()[0];
    Cell& b = *Board().Cells()[1];
    backend->TouchDown(0, ScreenOf(a));
    backend->TouchDown(1, ScreenOf(b));
    Frame();
    backend->TouchMove(0, ScreenOf(a) + Vec2(0, 80));
    backend->TouchMove(1, ScreenOf(b) + Vec2(0, -80));
    Frame();
    ASSERT_EQ(swipes.size(), 2u);
    EXPECT_EQ(swipes[0].second, eSwipeDirection::Up);
    EXPECT_EQ(swipes[1].second, eSwipeDirection::Down);

    // Lifting both fingers ends their gestures, so finger 0 can start a new one below.
    backend->TouchUp(0);
    backend->TouchUp(1);
    Frame();

    // While any finger rests on the controls the whole frame is ignored: finger 0's swipe over a stack
    // goes unreported in the frame finger 1 presses a button.
    backend->TouchDown(0, ScreenOf(a));
    Frame();
    Input::SetPointerOverUIQuery([](int finger) { return finger == 1; });
    backend->TouchDown(1, {10, 10});
    backend->TouchMove(0, ScreenOf(a) + Vec2(0, 80));
    Frame();
    EXPECT_EQ(swipes.size(), 2u) << "a swipe came through in a frame with a finger on the controls";
    EXPECT_TRUE(LogHas("IPUT HANDLER: Touch over GUI!"));
    // The query was set through a static call, not on the fixture, so it is taken out again here.
    Input::SetPointerOverUIQuery(nullptr);
}

TEST_F(InputHandlerTest, GodNumberByLevel)
{
    // Both ends of the wider bands are listed: levels 4 and 5 give 16, 6 to 10 give 32, and from
    // 41 on the total stays at 512.
    const std::pair<int, int> cases[] = {{1, 2},    {2, 4},    {3, 8},    {4, 16},   {5, 16},   {6, 32},
                                         {10, 32},  {11, 64},  {20, 64},  {21, 128}, {30, 128}, {31, 256},
                                         {40, 256}, {41, 512}, {50, 512}, {51, 512}, {400, 512}};
    for (const auto& [level, total] : cases) {
        Game().GetUserProgress().SetLevel(level);
        EXPECT_EQ(Level().CalculateGodNumber(), total) << "level " << level;
    }
    EXPECT_TRUE(LogHas("LEVEL CONTROLLER: level:5, God Number: 16"));
}

} // namespace
