/*
 * Checks the rotation convention and how Transform converts between local and world space when
 * objects are parented, moved, turned or searched. Setters take effect at once, so no backend or
 * frame step is needed. Rotations are compared as rotations rather than as angles, since different
 * angles and either sign of a quaternion can describe the same one.
 */
#include "platform/engine/Scene.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float eps = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// q and -q are the same rotation.
void ExpectSameRotation(Quat a, Quat b)
{
    // For unit quaternions the dot product is the cosine of half the angle between them, and fabs
    // accepts either sign. The tolerance of 1e-4 allows a difference of about 1.6 degrees.
    EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f)
        << "angles " << Math::EulerAngles(a).x << "," << Math::EulerAngles(a).y << "," << Math::EulerAngles(a).z;
}

class TransformTest : public ::testing::Test {
protected:
    Scene scene;
};

TEST_F(TransformTest, EulerFollowsTheAxisConvention)
{
    // Positive yaw turns +x toward -z.
    ExpectNear(Math::Euler(0, 90, 0) * Vec3(1, 0, 0), {0, 0, -1});
    // A camera pitched by 75 degrees looks down, still leaning toward +z.
    const Vec3 camForward = Math::Euler(75, 0, 0) * Vec3(0, 0, 1);
    // Traced: (0, 0, 1) becomes (0, -sin 75, cos 75), about (0, -0.97, 0.26).
    EXPECT_LT(camForward.y, -0.9f);
    EXPECT_GT(camForward.z, 0.2f);
    // z is applied first, then x, then y, all about fixed axes.
    const Quat composed =
        Math::AngleAxis(30, {0, 1, 0}) * Math::AngleAxis(40, {1, 0, 0}) * Math::AngleAxis(50, {0, 0, 1});
    // The rightmost factor acts on a vector first. Euler takes its arguments as x, y, z, hence 40,
    // 30, 50 although the product is written y, x, z.
    ExpectSameRotation(Math::Euler(40, 30, 50), composed);
}

TEST_F(TransformTest, EulerAnglesRoundTripsEveryRotation)
{
    // At a pitch of 90 or -90 yaw and roll turn about the same axis, and a pitch of 120 lies
    // outside the usual range. Such angles may come back as different numbers, so the loop
    // compares the rotations they build.
    const Vec3 cases[] = {{0, 0, 0},    {10, 20, 30},    {-45, 170, -90}, {89.9f, 45, 10}, {90, 30, 0},
                          {-90, 0, 60}, {120, 200, 300}, {75, 0, 0},      {0, 359, 1},     {180, 0, 180}};
    for (const Vec3& e : cases) {
        const Quat q = Math::Euler(e);
        const Vec3 back = Math::EulerAngles(q);
        for (int i = 0; i < 3; ++i) {
            // Angles are reported from 0 up to but not including 360, so a pitch of -45 has to
            // come back as 315.
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        ExpectSameRotation(Math::Euler(back), q);
    }
    // With a pitch below 90 and all angles in range only one triple fits, so here the numbers
    // themselves must return.
    ExpectNear(Math::EulerAngles(Math::Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
}

TEST_F(TransformTest, ReparentKeepsWorldPoseUnderRotatedAndScaledParents)
{
    GameObject* a = scene.CreateObject("a");
    a->transform().SetLocalPosition({1, 2, 3});
    a->transform().SetLocalEulerAngles({0, 90, 0});
    // Both parents are scaled uniformly. An uneven scale above a rotated child would shear it,
    // which position, rotation and scale cannot express, and the pose could not be kept.
    a->transform().SetLocalScale(Vec3(2.0f));
    GameObject* b = scene.CreateObject("b");
    b->transform().SetLocalPosition({-4, 0, 5});
    b->transform().SetLocalEulerAngles({30, -20, 10});
    b->transform().SetLocalScale(Vec3(0.5f));

    GameObject* child = scene.CreateObject("child");
    child->transform().SetLocalPosition({3, -1, 2});
    child->transform().SetLocalEulerAngles({10, 20, 30});
    child->transform().SetLocalScale({1, 2, 3});
    const Vec3 pos = child->transform().position();
    const Quat rot = child->transform().rotation();

    // The child goes from a straight to b and then to no parent, against a pose taken once at the
    // start, so errors would add up over the moves.
    for (Transform* parent : {&a->transform(), &b->transform(), static_cast<Transform*>(nullptr)}) {
        child->transform().SetParent(parent);
        ExpectNear(child->transform().position(), pos);
        ExpectSameRotation(child->transform().rotation(), rot);
        ExpectNear(child->transform().lossyScale(), {1, 2, 3});
    }

    // Without keeping the pose, the local values stay and the world pose follows the parent.
    child->transform().SetParent(&a->transform(), false);
    ExpectNear(child->transform().localPosition(), pos);
    ExpectNear(child->transform().position(), a->transform().TransformPoint(pos));
    // The parent scales, then rotates, then translates. Traced with pos (3, -1, 2): doubled it is
    // (6, -2, 4), yawed by 90 it is (4, -2, -6), and adding (1, 2, 3) gives (5, 0, -3).
    ExpectNear(child->transform().position(), Vec3(1, 2, 3) + Math::Euler(0, 90, 0) * (2.0f * pos));
}

TEST_F(TransformTest, ReparentRefusesCycles)
{
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b", &a->transform());
    // Puts a under its own child. The refused call must leave both links as they were, or walking
    // up the parents would never end.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
    a->transform().SetParent(&a->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(TransformTest, WorldSettersAndPointConversionsInvertEachOther)
{
    GameObject* parent = scene.CreateObject("p");
    parent->transform().SetLocalPosition({2, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    parent->transform().SetLocalScale({2, 3, 4});
    GameObject* child = scene.CreateObject("c", &parent->transform());
    // The setter has to undo the parent: (5, 6, 7) less (2, 0, 0) is (3, 6, 7), turned back by 90
    // degrees about z it is (6, -3, 7), and divided by the scale the local position is (3, -1,
    // 1.75).
    child->transform().SetPosition({5, 6, 7});
    ExpectNear(child->transform().position(), {5, 6, 7});
    const Quat world = Math::Euler(15, 25, 35);
    child->transform().SetRotation(world);
    ExpectSameRotation(child->transform().rotation(), world);

    const Vec3 local(0.5f, -1.5f, 2.0f);
    ExpectNear(parent->transform().InverseTransformPoint(parent->transform().TransformPoint(local)), local);
    // A w of 1 makes the matrix apply its translation, so it must agree with TransformPoint.
    const Vec3 viaMatrix = Vec3(parent->transform().localToWorldMatrix() * Vec4(local, 1.0f));
    ExpectNear(viaMatrix, parent->transform().TransformPoint(local));
}

TEST_F(TransformTest, LookAtPointsForwardAndKeepsWorldUp)
{
    GameObject* parent = scene.CreateObject("rig");
    // The rig is yawed so that a LookAt which stored its world rotation as the local one would be
    // 40 degrees off.
    parent->transform().SetLocalEulerAngles({0, 40, 0});
    GameObject* eye = scene.CreateObject("eye", &parent->transform());
    eye->transform().SetPosition({0, 10, -8});
    const Vec3 target(3, 0, 4);
    eye->transform().LookAt(target);
    ExpectNear(eye->transform().forward(), glm::normalize(target - eye->transform().position()));
    EXPECT_NEAR(eye->transform().right().y, 0.0f, 1e-5f); // no roll
    EXPECT_GT(eye->transform().up().y, 0.0f);

    // Straight down has no horizon to roll against; the result still faces the point.
    eye->transform().LookAt(eye->transform().position() - Vec3(0, 5, 0));
    ExpectNear(eye->transform().forward(), {0, -1, 0});
}

TEST_F(TransformTest, FindWalksPathsAndSiblingOrder)
{
    GameObject* root = scene.CreateObject("root");
    GameObject* a = scene.CreateObject("a", &root->transform());
    GameObject* b = scene.CreateObject("b", &root->transform());
    GameObject* deep = scene.CreateObject("deep", &b->transform());
    EXPECT_EQ(root->transform().Find("b/deep"), &deep->transform());
    // Every part of a path must match a direct child of the one before: a exists, but deep is
    // under b.
    EXPECT_EQ(root->transform().Find("a/deep"), nullptr);
    EXPECT_EQ(root->transform().Find("deep"), nullptr); // direct children only
    // Siblings are numbered from 0 in the order they were created under the parent.
    EXPECT_EQ(a->transform().GetSiblingIndex(), 0);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(deep->transform().root(), &root->transform());
    EXPECT_TRUE(deep->transform().IsChildOf(&root->transform()));
}

} // namespace
