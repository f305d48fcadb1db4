/*
 * Checks the conversions between screen pixels, world points and rays against a camera posed by
 * the fixture. SetUp makes its scene the active one, sets a 540 by 960 screen and adds a tagged
 * camera, so the tests can compare results with numbers known in advance. The last test swaps the
 * screen for a render target and then removes the tag that Camera::Main() relies on.
 */
#include "platform/engine/Camera.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-3f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scene::SetActive(&scene);
        Screen::Set(540, 960, 160.0f);
        GameObject* go = scene.CreateObject("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition({0, 12, -6});
        go->transform().SetEulerAngles({75, 20, 0});
        camera = go->AddComponent<Camera>();
        camera->fieldOfView = 40.0f;
    }
    // Drops the global pointer to the scene before the fixture destroys it.
    void TearDown() override { Scene::SetActive(nullptr); }
    Scene scene;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenCentreRayRunsAlongTheViewDirection)
{
    EXPECT_EQ(Camera::Main(), camera);
    const Ray ray = camera->ScreenPointToRay({270, 480, 0});
    ExpectNear(ray.direction, camera->transform().forward());
    // Rays start on the near plane, not at the camera itself.
    ExpectNear(ray.origin, camera->transform().position() + ray.direction * camera->nearClipPlane);
    EXPECT_LT(ray.direction.y, -0.9f); // pitched 75 degrees: looking down
    // The top edge of the screen is half the field of view above the centre.
    const Ray top = camera->ScreenPointToRay({270, 960, 0});
    // The field of view is vertical: 40 / 2 = 20 degrees from the centre to the top edge.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, ray.direction))), 20.0f, 1e-2f);
    EXPECT_GT(top.direction.y, ray.direction.y);
}

TEST_F(CameraTest, WorldToScreenRoundTrips)
{
    const Vec3 points[] = {{0, 0, 0}, {2, 1, 3}, {-3, -0.5f, -2}, {1, 4, 1}};
    for (const Vec3& p : points) {
        const Vec3 screen = camera->WorldToScreenPoint(p);
        // A positive z means the point lies in front of the camera; the same z lets
        // ScreenToWorldPoint recover the depth.
        EXPECT_GT(screen.z, 0.0f);
        ExpectNear(camera->ScreenToWorldPoint(screen), p);
        // The ray through that pixel passes through the point.
        const Ray ray = camera->ScreenPointToRay(screen);
        const Vec3 toPoint = p - ray.origin;
        ExpectNear(glm::normalize(toPoint), ray.direction);
    }
    // Screen y grows upward: a point above the view centre lands in the upper half.
    const Vec3 centre = camera->transform().position() + camera->transform().forward() * 10.0f;
    const Vec3 above = camera->WorldToScreenPoint(centre + camera->transform().up());
    EXPECT_GT(above.y, 480.0f);
    // A point straight ahead lands at half the width, 540 / 2 = 270.
    EXPECT_NEAR(camera->WorldToScreenPoint(centre).x, 270.0f, 1e-2f);
}

TEST_F(CameraTest, RenderTargetDecidesThePixelSize)
{
    camera->targetTexture = std::make_shared<RenderTexture>();
    camera->targetTexture->width = 200;
    camera->targetTexture->height = 100;
    // 200 / 100 = 2, where the screen would give 540 / 960 = 0.5625.
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // The target's far corner at depth 5 goes to the world and back.
    const Vec3 corner = camera->WorldToScreenPoint(camera->ScreenToWorldPoint({200, 100, 5}));
    ExpectNear(corner, {200, 100, 5});
    camera->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
}

} // namespace
