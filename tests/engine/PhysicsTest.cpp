#include "platform/engine/Physics.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scene::SetActive(&scene);
        // The engine knows only "Default"; these are the layers a game would name.
        Layers::Register({{8, "Cells"}, {10, "Paint"}});
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    BoxCollider* Box(const char* name, Vec3 position, int layer = Layers::Default)
    {
        GameObject* go = scene.CreateObject(name);
        go->transform().SetPosition(position);
        go->SetLayer(layer);
        return go->AddComponent<BoxCollider>();
    }
    Scene scene;
};

TEST_F(PhysicsTest, RaycastFindsTheNearestEligibleBox)
{
    const int cells = Layers::NameToLayer("Cells");
    ASSERT_GE(cells, 0);
    BoxCollider* nearDefault = Box("nearDefault", {0, 0, 2});
    BoxCollider* disabled = Box("disabled", {0, 0, 4}, cells);
    BoxCollider* inactive = Box("inactive", {0, 0, 5}, cells);
    BoxCollider* far = Box("far", {0, 0, 8}, cells);
    disabled->SetEnabled(false);
    inactive->gameObject()->SetActive(false);

    const Ray ray{{0, 0, -1}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f));
    EXPECT_EQ(hit.collider, nearDefault);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    ExpectNear(hit.point, {0, 0, 1.5f});
    ExpectNear(hit.normal, {0, 0, -1});

    ASSERT_TRUE(Physics::Raycast(ray, hit, 100.0f, Layers::GetMask({"Cells"})));
    EXPECT_EQ(hit.collider, far);
    EXPECT_EQ(hit.gameObject(), far->gameObject());
    EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);

    // The far box's front face is 8.5 away: a shorter reach misses it.
    EXPECT_FALSE(Physics::Raycast(ray, hit, 8.4f, Layers::GetMask({"Cells"})));
    EXPECT_FALSE(Physics::Raycast(ray, hit, 100.0f, Layers::GetMask({"Paint"})));
    EXPECT_FALSE(Physics::Raycast({{0, 0, -1}, {0, 0, -1}}, hit, 100.0f)); // everything is behind
}

TEST_F(PhysicsTest, RaycastHonoursRotationScaleAndCentre)
{
    BoxCollider* box = Box("box", {0, 0, 0});
    box->center = {0, 1, 0};
    box->size = {2, 2, 2};
    box->transform().SetLocalScale({1, 1, 3});
    box->transform().SetLocalEulerAngles({0, 90, 0}); // local z now lies along world x

    RaycastHit hit;
    // From the left along +x: the box's local z extent (scaled to 3) is what the ray meets.
    ASSERT_TRUE(Physics::Raycast({{-10, 1, 0}, {1, 0, 0}}, hit, 100.0f));
    ExpectNear(hit.point, {-3, 1, 0});
    ExpectNear(hit.normal, {-1, 0, 0});
    // From above: the centre is lifted by one, so the top is at y = 2.
    ASSERT_TRUE(Physics::Raycast({{0.5f, 10, 0.5f}, {0, -1, 0}}, hit, 100.0f));
    ExpectNear(hit.point, {0.5f, 2, 0.5f});
    ExpectNear(hit.normal, {0, 1, 0});
    EXPECT_FALSE(Physics::Raycast({{0, 10, 0}, {0, 1, 0}}, hit, 100.0f));
}

TEST(PlaneTest, RayPlaneIntersection)
{
    const Plane ground({0, 1, 0}, {0, 2, 0});
    float enter = 0.0f;
    const Ray down{{1, 5, 1}, glm::normalize(Vec3(0, -1, 1))};
    ASSERT_TRUE(ground.Raycast(down, enter));
    ExpectNear(down.GetPoint(enter), {1, 2, 4});
    EXPECT_FALSE(ground.Raycast({{0, 5, 0}, {0, 1, 0}}, enter)); // pointing away
    EXPECT_FALSE(ground.Raycast({{0, 5, 0}, {1, 0, 0}}, enter)); // parallel
    // From below the plane still counts: planes are two-sided.
    ASSERT_TRUE(ground.Raycast({{0, -1, 0}, {0, 1, 0}}, enter));
    EXPECT_NEAR(enter, 3.0f, 1e-5f);
}

} // namespace
