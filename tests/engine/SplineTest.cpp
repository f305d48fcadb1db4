/*
 * Checks a Spline through three points and a SplineWalker that carries an object along it. The
 * fixture builds an arch 5 high from z 0 to z -4 and a clock of 0.05 s a frame, so a walk of 1 s
 * takes 20 steps. The walker moves only during backend.Step(), and the tests read the object's
 * transform afterwards.
 */
#include "platform/engine/Spline.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

namespace {

class SplineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scene::SetActive(&scene);
        GameObject* curve = scene.CreateObject("curve");
        // Off the origin on purpose: if the points were taken as local, the curve would be shifted
        // by 5 in x.
        curve->transform().SetPosition({5, 0, 0}); // points are set in world space regardless
        spline = curve->AddComponent<Spline>();
        spline->SetPoint(0, {0, 0, 0});
        spline->SetPoint(1, {0, 5, -2});
        spline->SetPoint(2, {0, 0, -4});
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    Scene scene;
    HeadlessBackend backend{scene, 0.05f};
    Spline* spline = nullptr;
};

TEST_F(SplineTest, CurvePassesThroughItsThreePoints)
{
    auto near = [](Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-3f; };
    EXPECT_TRUE(near(spline->Evaluate(0.0f), {0, 0, 0}));
    EXPECT_TRUE(near(spline->Evaluate(0.5f), {0, 5, -2})); // even legs: the apex mid-way
    EXPECT_TRUE(near(spline->Evaluate(1.0f), {0, 0, -4}));
    EXPECT_TRUE(near(spline->GetPoint(1), {0, 5, -2}));
    EXPECT_GT(spline->Direction(0.0f).y, 0.5f); // leaves upward
    EXPECT_LT(spline->Direction(1.0f).y, -0.5f);
    // A curve cannot be shorter than its chords. Each leg is sqrt(25 + 4), about 5.39, so the
    // bound is about 10.77 less a little for rounding.
    EXPECT_GT(spline->Length(), glm::length(Vec3(0, 5, -2)) * 2 - 1e-3f);
}

TEST_F(SplineTest, WalkerArrivesInItsTravelTimeFacingTheWayItGoes)
{
    GameObject* unit = scene.CreateObject("unit");
    auto* walker = SplineWalker::Attach(*unit, *spline, 1.0f);
    int completions = 0;
    walker->OnComplete.Add([&] { ++completions; });
    backend.Step(); // Start places it at the beginning, the first Update moves it a twentieth along
    // One step of 0.05 s covers a twentieth of the length; over so short a piece the straight
    // distance is close to the distance along the curve.
    EXPECT_NEAR(glm::length(unit->transform().position()), spline->Length() / 20, 0.05f);
    backend.Step(9);
    const Vec3 before = unit->transform().position();
    backend.Step();
    const Vec3 travel = unit->transform().position() - before;
    EXPECT_GT(glm::dot(unit->transform().forward(), glm::normalize(travel)), 0.9f); // tangent vs a short chord
    EXPECT_EQ(completions, 0);

    backend.Step(8); // 19 updates = 0.95 s
    EXPECT_EQ(completions, 0);
    backend.Step();
    EXPECT_EQ(completions, 1);
    EXPECT_LT(glm::length(unit->transform().position() - Vec3(0, 0, -4)), 1e-3f);
    EXPECT_LT(unit->transform().forward().y, -0.5f); // diving into the end point
    // Steps past the end must neither fire OnComplete again nor clear the finished state.
    backend.Step(10);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(walker->IsDone());
}

} // namespace
