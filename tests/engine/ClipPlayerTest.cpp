/*
 * Plays hand-built clips on a small rig and checks the poses and times that come out. The
 * fixture's clip lasts one second, so normalized time equals seconds played at speed 1. Play()
 * applies a pose straight away, and after that each backend step moves the player on by 0.1 s.
 * Tracks find their target by path from the rig, which is why the child's name and the track's
 * path must match.
 */
#include "platform/engine/ClipPlayer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

namespace {

class ClipPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Scene::SetActive(&scene);
        rig = scene.CreateObject("rig");
        child = scene.CreateObject("animatable", &rig->transform());
        auto clip = std::make_shared<Clip>();
        clip->name = "start";
        clip->length = 1.0f;
        ClipTrack track;
        track.path = "animatable";
        // x runs from 0 to 2 over the second, so x is twice the normalized time.
        track.position = {{0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}};
        track.rotation = {{0.0f, Math::Identity()}, {1.0f, Math::Euler(0, 0, 90)}};
        clip->tracks.push_back(track);
        player = rig->AddComponent<ClipPlayer>();
        player->states["start"] = clip;
    }
    void TearDown() override { Scene::SetActive(nullptr); }

    Scene scene;
    // Must be declared after scene, because its initializer refers to it.
    HeadlessBackend backend{scene, 0.1f};
    GameObject* rig = nullptr;
    GameObject* child = nullptr;
    ClipPlayer* player = nullptr;
};

TEST_F(ClipPlayerTest, PlaySamplesPoseAtOnceAndNormalizedTimeFollowsSpeed)
{
    // Starts a quarter of the way in: 0.25 * 2 = 0.5 on x.
    player->Play("start", 0.25f);
    EXPECT_NEAR(child->transform().localPosition().x, 0.5f, 1e-5f); // before any frame
    // Without a start time the state begins again at 0, so four steps give 0.4.
    player->Play("start");
    backend.Step(4);
    auto info = player->GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName("start"));
    EXPECT_NEAR(info.normalizedTime, 0.4f, 1e-4f);
    EXPECT_NEAR(child->transform().localPosition().x, 0.8f, 1e-4f);
    // 0.4 of the 90 degree turn is 36.
    EXPECT_NEAR(child->transform().localEulerAngles().z, 36.0f, 1e-2f); // slerp half-way-ish

    // One-shot: normalized time keeps growing past 1 while the last pose holds.
    backend.Step(8);
    // 4 + 8 steps of 0.1 s make 1.2.
    EXPECT_NEAR(player->GetCurrentStateInfo().normalizedTime, 1.2f, 1e-4f);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(child->transform().localPosition(), Vec3(2, 0, 0));

    player->speed = 1.5f;
    player->Play("start");
    backend.Step(4);
    // Speed scales the step: 4 * 0.1 * 1.5 = 0.6.
    EXPECT_NEAR(player->GetCurrentStateInfo().normalizedTime, 0.6f, 1e-4f);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, LoopingWrapsUnknownStateIsIgnoredInactiveHolds)
{
    // Copies the clip, so setting loop leaves the "start" state a one-shot.
    auto loop = std::make_shared<Clip>(*player->states["start"]);
    loop->loop = true;
    player->states["idle"] = loop;
    player->Play("idle");
    backend.Step(13);
    EXPECT_NEAR(player->GetCurrentStateInfo().normalizedTime, 1.3f, 1e-4f);
    // Normalized time keeps counting to 1.3, but the pose is sampled at the wrapped 0.3, and 0.3 *
    // 2 = 0.6.
    EXPECT_NEAR(child->transform().localPosition().x, 0.6f, 1e-4f);
    EXPECT_TRUE(player->IsPlaying());

    player->Play("missing");
    EXPECT_TRUE(player->GetCurrentStateInfo().IsName("idle"));

    rig->SetActive(false);
    backend.Step(5);
    // Steps taken while the rig is inactive add no time.
    EXPECT_NEAR(player->GetCurrentStateInfo().normalizedTime, 1.3f, 1e-4f);
}

TEST_F(ClipPlayerTest, AnOpacityTrackDrivesTheChildsGroupAndSkipsChildrenWithout)
{
    auto* group = child->AddComponent<CanvasGroup>();
    auto clip = std::make_shared<Clip>();
    clip->length = 1.0f;
    ClipTrack fade;
    fade.path = "animatable";
    fade.alpha = {{0.0f, 0.0f}, {0.5f, 1.0f}};
    ClipTrack none;
    none.path = ""; // the rig itself has no group: nothing happens to it
    none.alpha = {{0.0f, 0.3f}};
    clip->tracks = {fade, none};
    player->states["show"] = clip;
    player->Play("show");
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    backend.Step(); // 0.1 s
    // 0.1 s is a fifth of the way to the key at 0.5 s, so alpha is 0.2.
    EXPECT_NEAR(group->alpha, 0.2f, 1e-5f);
    backend.Step(9);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f); // held after the last key
    EXPECT_EQ(rig->GetComponent<CanvasGroup>(), nullptr);
}

} // namespace
