/*
 * Checks at which point of a frame a waiting coroutine resumes, and what happens to pending
 * routines when their component is stopped, deactivated or destroyed. Tests hand a Routine to
 * Runner, advance frames with backend.Step and read the order from g_trace, to which hooks,
 * routines and the tracing renderer all append. SetUp runs one frame and clears the trace, so each
 * test begins with Start already behind it. Every frame counts as a quarter second of game time.
 */
#include "platform/engine/RenderBackend.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_trace;

// Traces its own hooks and runs whatever routine the test hands it.
class Runner : public Behaviour<Runner> {
public:
    void Update() override { g_trace.push_back("Update"); }
    void LateUpdate() override { g_trace.push_back("LateUpdate"); }
};

// Both parameters are taken by value so that they live in the coroutine's frame. A reference to
// the temporary string made from a literal would dangle after the first wait.
Routine WaitThen(detail::RoutineAwaiter wait, std::string label)
{
    g_trace.push_back(label + ":begin");
    co_await wait;
    g_trace.push_back(label + ":end");
}

// Records when it is destroyed, so a dropped routine is seen to free its frame.
struct Guard {
    std::shared_ptr<int> alive = std::make_shared<int>(1);
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_trace.clear();
        Scene::SetActive(&scene);
        runner = scene.CreateObject("runner")->AddComponent<Runner>();
        backend.Step(); // past Start
        g_trace.clear();
        backend.SetRenderBackend(&renderer);
    }
    // Marks step 6 in the trace.
    struct TracingRenderer final : IRenderBackend {
        // The scene holds no camera, so the mark is made here, where it appears once per frame,
        // and not in DrawCamera.
        void BeginFrame(Scene&) override { g_trace.push_back("render"); }
        void DrawCamera(Camera&, bool) override {}
        void EndFrame(Scene&) override {}
    } renderer;
    Scene scene;
    // Declared after the renderer and the scene, both of which it refers to, so that it is
    // destroyed before them.
    HeadlessBackend backend{scene, 0.25f};
    Runner* runner = nullptr;
};

TEST_F(RoutineTest, WaitsResumeAtTheirPointsOfTheFrame)
{
    runner->StartRoutine(WaitThen(NextFrame(), "next"));
    runner->StartRoutine(WaitThen(EndOfFrame(), "eof"));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"next:begin", "eof:begin"})); // run at once to the first wait
    g_trace.clear();
    backend.Step();
    // NextFrame resumes between Update and LateUpdate, EndOfFrame after rendering.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"Update", "next:end", "LateUpdate", "render", "eof:end"}));
}

TEST_F(RoutineTest, RoutinesStartedInAFrameWaitFromThere)
{
    // Started from Update, NextFrame skips the rest of this frame; EndOfFrame comes after this frame's render.
    struct Starter : Behaviour<Starter> {
        int frames = 0;
        void Update() override
        {
            // Starts the pair in the first update only, otherwise the second frame's trace would
            // show them beginning again.
            if (frames++ == 0) {
                StartRoutine(WaitThen(NextFrame(), "n"));
                StartRoutine(WaitThen(EndOfFrame(), "e"));
            }
        }
    };
    scene.CreateObject("starter")->AddComponent<Starter>();
    backend.Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"Update", "n:begin", "e:begin", "LateUpdate", "render", "e:end"}));
    g_trace.clear();
    backend.Step();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"Update", "n:end", "LateUpdate", "render"}));
}

TEST_F(RoutineTest, WaitSecondsCountsGameTime)
{
    int resumedOnFrame = -1;
    // The captures live in the lambda object and not in the coroutine's frame, so the lambda must
    // outlive the routine. That is why it is a named local and not called in place.
    auto routine = [&]() -> Routine {
        // Game time reaches 0.25, 0.5 and 0.75, so the wait ends in the third frame.
        co_await WaitSeconds(0.6f);
        resumedOnFrame = backend.FrameCount();
        co_await WaitSeconds(0.0f); // zero still waits a frame
        resumedOnFrame = backend.FrameCount();
    };
    const int start = backend.FrameCount();
    runner->StartRoutine(routine());
    backend.Step(2); // 0.5 s of game time
    EXPECT_EQ(resumedOnFrame, -1);
    backend.Step();                       // 0.75 s
    EXPECT_EQ(resumedOnFrame, start + 2); // FrameCount is read inside the frame, before it is counted
    backend.Step();
    EXPECT_EQ(resumedOnFrame, start + 3);
}

TEST_F(RoutineTest, StopAndDeactivationDropPendingStepsWithoutEndings)
{
    Guard guard;
    std::weak_ptr<int> watch = guard.alive;
    // Captures nothing and takes the guard as a parameter, which places it in the coroutine's own
    // frame.
    auto holding = [](Guard g) -> Routine {
        g_trace.push_back("hold:begin");
        co_await NextFrame();
        g_trace.push_back("hold:end");
    };
    // Moving the guard leaves the test without a strong reference. The watch therefore expires
    // exactly when the coroutine's frame is destroyed.
    runner->StartRoutine(holding(std::move(guard)));
    runner->StartRoutine(WaitThen(WaitSeconds(0.1f), "sec"));
    runner->StopAllRoutines();
    EXPECT_TRUE(watch.expired()); // the frame and its locals are gone at once

    runner->StartRoutine(WaitThen(EndOfFrame(), "eof"));
    // Deactivation drops the routine for good. Switching the object on again does not revive it,
    // though three more frames would be ample for its end.
    runner->gameObject()->SetActive(false);
    runner->gameObject()->SetActive(true);
    g_trace.clear();
    backend.Step(3);
    // Covers all three routines at once: "hold", "sec" and "eof" were each dropped while waiting.
    for (const std::string& line : g_trace)
        EXPECT_EQ(line.find(":end"), std::string::npos) << line;

    // Inactive objects cannot start routines.
    runner->gameObject()->SetActive(false);
    runner->StartRoutine(WaitThen(NextFrame(), "inactive"));
    // On an active object the first part would have run at once, so a missing "begin" shows that
    // the routine never started.
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "inactive:begin"), 0);
}

TEST_F(RoutineTest, RoutineStoppingItsOwnComponentFromInsideIsSafe)
{
    auto selfStopping = [this]() -> Routine {
        g_trace.push_back("a");
        co_await NextFrame();
        // The stop cannot free the frame being executed. The routine runs on to its next co_await,
        // so "b" is recorded, and it is not resumed from there.
        runner->StopAllRoutines(); // stops this very routine while it runs
        g_trace.push_back("b");
        co_await NextFrame();
        g_trace.push_back("never");
    };
    auto restarting = [this]() -> Routine {
        co_await EndOfFrame();
        runner->StopAllRoutines();
        // Begins at the end of the first of the three frames and ends in the second, so it must
        // not be swept away with the routine that started it.
        runner->StartRoutine(WaitThen(NextFrame(), "fresh")); // a new one started after the stop lives on
        co_await EndOfFrame();
        g_trace.push_back("never2");
    };
    runner->StartRoutine(selfStopping());
    backend.Step(3);
    runner->StartRoutine(restarting());
    backend.Step(3);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "a"), 1);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "b"), 1);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "never"), 0);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "never2"), 0);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "fresh:end"), 1);
}

TEST_F(RoutineTest, DestroyingTheOwnerFromInsideItsRoutineIsSafe)
{
    auto doom = [this]() -> Routine {
        co_await NextFrame();
        // Destroys the owner at once, while its routine is still on the call stack. The rest of
        // this step may use the fixture and g_trace but no longer runner, and the next wait is the
        // routine's last.
        scene.DestroyImmediate(runner->gameObject());
        g_trace.push_back("after");
        co_await NextFrame();
        g_trace.push_back("never");
    };
    runner->StartRoutine(doom());
    backend.Step(3);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "after"), 1);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "never"), 0);
}

} // namespace
