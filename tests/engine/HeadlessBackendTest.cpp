/*
 * Feeds fake touches, mouse buttons and keys into HeadlessBackend and reads them back through the
 * static Input and Time classes. Input calls only queue events; a test sees them after the next
 * Step(), which plays one frame. The tests therefore alternate between queueing, stepping and
 * checking. The active scene is set for each test and cleared afterwards, since it is shared
 * global state.
 */
#include "platform/headless/HeadlessBackend.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class HeadlessBackendTest : public ::testing::Test {
protected:
    void SetUp() override { Scene::SetActive(&scene); }
    void TearDown() override { Scene::SetActive(nullptr); }

    // This frame's report for a finger, or nullptr.
    static const Touch* Finger(int id)
    {
        const Touch* found = nullptr;
        int reports = 0;
        for (const Touch& t : Input::touches())
            if (t.fingerId == id) {
                found = &t;
                ++reports;
            }
        // Counts the matches instead of stopping at the first, so a second report for one finger
        // in the same frame fails the test.
        EXPECT_LE(reports, 1) << "finger " << id << " reported twice in one frame";
        return found;
    }

    Scene scene;
    HeadlessBackend backend{scene};
};

TEST_F(HeadlessBackendTest, TouchPhasesFollowTheFingerAcrossFrames)
{
    backend.TouchDown(0, {10, 20});
    backend.Step();
    // Stops the test here if there is no report, because the next lines dereference the pointer.
    ASSERT_NE(Finger(0), nullptr);
    EXPECT_EQ(Finger(0)->phase, eTouchPhase::Began);
    EXPECT_EQ(Finger(0)->position, Vec2(10, 20));

    backend.Step();
    // With no new event, a finger that is down is still reported each frame.
    EXPECT_EQ(Finger(0)->phase, eTouchPhase::Stationary);

    backend.TouchMove(0, {15, 40});
    backend.Step();
    EXPECT_EQ(Finger(0)->phase, eTouchPhase::Moved);
    // The delta is measured from the last reported position: (15 - 10, 40 - 20).
    EXPECT_EQ(Finger(0)->deltaPosition, Vec2(5, 20));

    backend.TouchUp(0);
    backend.Step();
    EXPECT_EQ(Finger(0)->phase, eTouchPhase::Ended);
    // TouchUp takes no position, so the last one is kept.
    EXPECT_EQ(Finger(0)->position, Vec2(15, 40));

    backend.Step();
    // The Ended report lasts one frame, then the finger is gone.
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(HeadlessBackendTest, EventsQueuedTogetherAreSpreadOneReportPerFingerPerFrame)
{
    // A whole tap-and-drag queued before one frame plays out over the next frames, in order.
    backend.TouchDown(0, {0, 0});
    backend.TouchMove(0, {5, 0});
    backend.TouchMove(0, {9, 0});
    backend.TouchUp(0);
    backend.TouchDown(1, {100, 100}); // another finger is not held back
    std::vector<eTouchPhase> phases;
    backend.Step();
    EXPECT_EQ(Finger(1)->phase, eTouchPhase::Began);
    phases.push_back(Finger(0)->phase);
    // Finger 0 has four queued events: Began came in the first step, and these three steps bring
    // Moved, Moved and Ended.
    for (int i = 0; i < 3; ++i) {
        backend.Step();
        phases.push_back(Finger(0)->phase);
        EXPECT_EQ(Finger(1)->phase, eTouchPhase::Stationary);
    }
    EXPECT_EQ(phases, (std::vector<eTouchPhase>{eTouchPhase::Began, eTouchPhase::Moved, eTouchPhase::Moved,
                                                eTouchPhase::Ended}));
    EXPECT_EQ(Finger(0)->position, Vec2(9, 0));
    backend.Step();
    EXPECT_EQ(Finger(0), nullptr);
    // Finger 1 was never lifted, so it is the one touch left.
    EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(HeadlessBackendTest, MouseButtonAndKeysLastOneFrame)
{
    backend.MouseDown({30, 40});
    backend.KeyUp(eKey::Z);
    backend.Step();
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_TRUE(Input::GetKeyUp(eKey::Z));
    EXPECT_EQ(Input::mousePosition(), Vec2(30, 40));
    backend.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown());
    // Held state lasts until MouseUp, while the Down edge lasts a single frame.
    EXPECT_TRUE(Input::GetMouseButton());
    EXPECT_FALSE(Input::GetKeyUp(eKey::Z));
    backend.MouseUp();
    backend.Step();
    EXPECT_TRUE(Input::GetMouseButtonUp());
    backend.Step();
    EXPECT_FALSE(Input::GetMouseButtonUp());
    EXPECT_FALSE(Input::GetMouseButton());
}

TEST_F(HeadlessBackendTest, FixedClockDrivesGameTime)
{
    backend.SetFixedDeltaTime(0.5f);
    // Comparing against a starting value keeps the test independent of where the clock stands.
    const float before = Time::time();
    backend.Step(3);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::time() - before, 1.5f);
    EXPECT_EQ(backend.FrameCount(), 3);
    // Three frames have run, so two more reach 5, well within the limit of 10.
    EXPECT_TRUE(backend.StepUntil([&] { return backend.FrameCount() == 5; }, 10));
    // A condition that stays false ends in a false result once the limit is used up.
    EXPECT_FALSE(backend.StepUntil([] { return false; }, 2));
}

} // namespace
