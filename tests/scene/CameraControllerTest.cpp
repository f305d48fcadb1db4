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
