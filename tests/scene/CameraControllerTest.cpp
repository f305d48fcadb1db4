#include "scene/CameraController.h"
#include "GameFixture.h"
#include "platform/engine/Camera.h"

namespace {

class CameraControllerTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Boot(1, /*consent=*/false);
        cam = CameraController::Instance();
        ASSERT_NE(cam, nullptr);
        cam->Clear();
    }
    CameraController* cam = nullptr;
};

TEST_F(CameraControllerTest, RestsHighAndTilted)
{
    EXPECT_EQ(cam->CameraPosition(), Vec3(0, 15, -4));
    const Vec3 f = cam->transform().forward();
    EXPECT_LT(f.y, -0.9f);
    EXPECT_GT(f.z, 0.2f);
    EXPECT_FLOAT_EQ(Camera::Main()->fieldOfView, 60.0f);
}

TEST_F(CameraControllerTest, FramingDistanceFitsTheBoardWidth)
{
    struct Case {
        float width, expected;
    };
    const Case cases[] = {{0.0f, 11.0f}, {6.0f, 8.5f / std::tan(30.0f * DEG2RAD)}, {4.0f, 11.258330f}};
    for (const Case& c : cases) {
        cam->Clear();
        const Vec3 target(0.5f, 0.0f, -1.0f);
        cam->SetCameraPosition(target, {c.width, 3.0f, 1.0f});
        const Vec3 f = cam->transform().forward();
        EXPECT_NEAR(Math::Distance(cam->CameraPosition(), target), c.expected, 1e-3f) << "width " << c.width;
        // Still at the rest tilt and looking at the board's centre.
        EXPECT_NEAR(glm::length(glm::normalize(target - cam->CameraPosition()) - f), 0.0f, 1e-5f);
    }
    EXPECT_TRUE(LogHas("Camera CONTROLLER: distance: 4.330127"));
    EXPECT_TRUE(LogHas("Camera CONTROLLER: distance 2: 11"));
    EXPECT_TRUE(LogHas("Target: (0.5, 0.0, -1.0), v: "));
    // A board centred on the origin sits 0.02 short of where the rest pose looks: no minus zero in the line.
    cam->SetCameraPosition(Vec3(0.0f), {4.0f, 3.0f, 1.0f});
    EXPECT_TRUE(LogHas("Target: (0.0, 0.0, 0.0), v: (0.0, 0.0, 0.0)"));
}

// Boards of every kind on windows from 9:21 portrait to 21:9 landscape, HiDPI sizes among them: each
// cell's square, up to the top of its stack, stays inside the window by the margin; the designed
// distance stands on 9:16; a camera that had to move back did so only as far as needed; landscape
// brings it closer than the designed distance.
TEST_F(CameraControllerTest, EveryBoardFitsEveryWindow)
{
    struct Window {
        int width, height;
    };
    const Window windows[] = {{540, 960},   {1080, 1920}, {450, 1050},  {1080, 2400}, {1080, 2340},
                              {300, 1000},  {340, 900},   {768, 1024},  {800, 800},   {1024, 768},
                              {1920, 1080}, {1200, 600},  {2520, 1080}, {3840, 2160}};
    std::vector<std::unique_ptr<LevelData>> boards;
    boards.push_back(std::make_unique<LevelData>(1, 1));
    boards.push_back(std::make_unique<LevelData>(2, 2));
    for (int i = 0; i < 3; ++i)
        boards.push_back(std::make_unique<LevelData>(2048, -42)); // the three fixed showcase layouts, 5 x 8
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        Random::Seed(seed);
        boards.push_back(std::make_unique<LevelData>(512, 50)); // 22 cells
    }
    Camera* camera = Camera::Main();
    for (const Window& w : windows) {
        backend->SetScreen(w.width, w.height, 160.0f);
        const float margin = CameraController::FRAME_MARGIN * static_cast<float>(std::min(w.width, w.height));
        for (size_t b = 0; b < boards.size(); ++b) {
            const LevelData& board = *boards[b];
            SCOPED_TRACE(testing::Message() << w.width << "x" << w.height << ", board " << b);
            cam->Clear();
            const Vec3 target = board.GetAveragePosition(), size = board.GetFieldWidth();
            cam->SetCameraPosition(target, size);
            const float designed = std::max(11.0f, (size.x + 2.5f) / std::tan(30.0f * DEG2RAD));
            const float distance = Math::Distance(cam->CameraPosition(), target);
            Vec2 lo(1e9f), hi(-1e9f);
            for (const Ref<Cell>& ref : board.Cells()) {
                const Cell& cell = *ref;
                const Vec3 c = cell.transform().position();
                const float top = static_cast<float>(cell.UnitList().size()) * Unit::ITEM_HEIGHT + 0.02f;
                for (const float y : {0.0f, top})
                    for (const float dx : {-0.5f, 0.5f})
                        for (const float dz : {-0.5f, 0.5f}) {
                            const Vec3 s = camera->WorldToScreenPoint({c.x + dx, y, c.z + dz});
                            lo = glm::min(lo, Vec2(s));
                            hi = glm::max(hi, Vec2(s));
                        }
            }
            EXPECT_GE(lo.x, margin);
            EXPECT_GE(lo.y, margin);
            EXPECT_LE(hi.x, static_cast<float>(w.width) - margin);
            EXPECT_LE(hi.y, static_cast<float>(w.height) - margin);
            if (w.width * 16 == w.height * 9) {
                EXPECT_NEAR(distance, designed, 1e-3f);
            }
            if (distance > designed * 1.001f) {
                // Moved back: the board then fills most of the room it has along one side.
                const Vec2 room(static_cast<float>(w.width) - 2 * margin, static_cast<float>(w.height) - 2 * margin);
                const Vec2 used = (hi - lo) / room;
                EXPECT_GT(std::max(used.x, used.y), 0.8f) << "moved back to " << distance;
            }
            if (w.width > w.height) {
                EXPECT_LT(distance, designed);
            }
        }
    }
}

TEST_F(CameraControllerTest, AFramedCameraFollowsTheWindowUntilItFlies)
{
    LevelData board(512, 50);
    backend->SetScreen(540, 960, 160.0f);
    cam->SetCameraPosition(board.GetAveragePosition(), board.GetFieldWidth());
    const Vec3 reference = cam->CameraPosition();
    backend->SetScreen(1080, 2400, 160.0f);
    backend->Step();
    const Vec3 narrow = cam->CameraPosition();
    EXPECT_GT(Math::Distance(narrow, board.GetAveragePosition()),
              Math::Distance(reference, board.GetAveragePosition()));
    backend->SetScreen(540, 960, 160.0f);
    backend->Step();
    EXPECT_NEAR(Math::Distance(cam->CameraPosition(), reference), 0.0f, 1e-4f);

    // Once a flight has moved it, a resize leaves the camera where the flight put it.
    bool arrived = false;
    cam->MoveToBeginPaint({0, 0.3f, 0}, [&arrived] { arrived = true; });
    ASSERT_TRUE(backend->StepUntil([&arrived] { return arrived; }, 40));
    const Vec3 flown = cam->CameraPosition();
    backend->SetScreen(1920, 1080, 160.0f);
    backend->Step();
    EXPECT_EQ(cam->CameraPosition(), flown);
}

TEST_F(CameraControllerTest, BeginPaintFlightEndsAboveTheStack)
{
    bool arrived = false;
    const Vec3 top(1.0f, 0.5f, 2.0f);
    cam->MoveToBeginPaint(top, [&arrived] { arrived = true; });
    EXPECT_TRUE(LogHas("Camera CONTROLLER: distance: 2.078461"));
    ASSERT_TRUE(backend->StepUntil([&arrived] { return arrived; }, 40));
    // The last frame before p reached 1 stands: close to, not exactly at, the end.
    const Vec3 end = top + Vec3(0, 2.0784609f, 0);
    EXPECT_LT(Math::Distance(cam->CameraPosition(), end), 0.05f);
    EXPECT_GT(Math::Distance(cam->CameraPosition(), end), 0.0f);
}

TEST_F(CameraControllerTest, LongFramesEndFlightsAtOnce)
{
    backend->SetFixedDeltaTime(0.6f);
    backend->Step();
    const Vec3 before = cam->CameraPosition();
    bool arrived = false;
    cam->MoveToBeginPaint({0, 0.1f, 0}, [&arrived] { arrived = true; });
    backend->Step();
    EXPECT_TRUE(arrived);
    EXPECT_EQ(cam->CameraPosition(), before); // called back with no movement

    // The sandwich flight jumps to its end pose and calls back one frame later.
    LevelData board(2, 1);
    Cell* cell = board.GetCell({1, 0});
    arrived = false;
    cam->MoveToSandwich(cell, [&arrived] { arrived = true; });
    EXPECT_FALSE(arrived);
    const Vec3 end = cell->transform().position() + Vec3(0, 6, -15);
    EXPECT_NEAR(Math::Distance(cam->CameraPosition(), end), 0.0f, 1e-4f);
    EXPECT_NEAR(Math::Distance(cam->CameraTargetPosition(), cell->transform().position()), 0.0f, 1e-4f);
    backend->Step();
    EXPECT_TRUE(arrived);
}

TEST_F(CameraControllerTest, CelebrateFlightPullsBackAlongCameraDown)
{
    LevelData board(2, 1);
    Cell* cell = board.GetCell({0, 0});
    const Vec3 start = cam->CameraPosition();
    const Vec3 down = -cam->transform().up();
    bool arrived = false;
    cam->MoveToCelebrate(cell, [&arrived] { arrived = true; });
    ASSERT_TRUE(backend->StepUntil([&arrived] { return arrived; }, 40));
    const Vec3 expectedEnd = start + down * 2.0f + Vec3(0, cell->TopPosition().y * 0.5f, 0);
    EXPECT_LT(Math::Distance(cam->CameraPosition(), expectedEnd), 0.05f);
    const Vec3 t = cam->CameraTargetPosition();
    EXPECT_NEAR(t.y, cell->TopPosition().y * 0.5f, 0.01f);
}

TEST_F(CameraControllerTest, SandwichStartsFromTheGroundUnderTheScreenCentre)
{
    // An odd-sized screen: its centre lies between pixels, and a whole-pixel centre is half a pixel off.
    backend->SetScreen(1081, 1921, 160.0f);
    Camera* camera = Camera::Main();
    const Ray centre = camera->ScreenPointToRay({540.5f, 960.5f, 0.0f});
    float enter = 0;
    ASSERT_TRUE(Plane(Vec3(0, 1, 0), Vec3(0)).Raycast(centre, enter));
    LevelData board(2, 1);
    Cell* cell = board.GetCell({0, 0});
    cam->MoveToSandwich(cell, nullptr);
    // The flight's first step has already carried the flying target part of the way to the stack.
    const float s = CameraController::Smooth(2.0f * Time::deltaTime());
    const Vec3 expected = Math::Lerp(centre.GetPoint(enter), cell->transform().position(), s);
    EXPECT_LT(Math::Distance(cam->CameraTargetPosition(), expected), 1e-4f);
    EXPECT_FALSE(LogHas("can't raycast a plane"));
    // Looking up at the sky there is no ground to fly from: the callback runs at once.
    cam->transform().SetEulerAngles({-30, 0, 0});
    bool called = false;
    cam->MoveToSandwich(board.GetCell({0, 0}), [&called] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(LogHas("ERROR: CAMERA CONTROLLER: can't raycast a plane!"));
}

} // namespace
