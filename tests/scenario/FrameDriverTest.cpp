// The frame driver is the whole frame: the headless backend and a bare backend of its own (a
// recording render backend and a plain touch queue) play the same script to the same log.
#include "platform/engine/FrameDriver.h"
#include "content/GameScene.h"
#include "platform/engine/Camera.h"
#include "platform/engine/FrameInput.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/RenderBackend.h"
#include "platform/engine/Scene.h"
#include "platform/engine/TouchQueue.h"
#include "platform/headless/HeadlessBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FRAMES = 300;
// A drag across the tutorial board, then R: the level restarts, which the log shows.
constexpr const char* SCRIPT = "120 down 0 0.62 0.45\n"
                               "121 move 0 0.58 0.45\n"
                               "122 move 0 0.50 0.45\n"
                               "123 up 0\n"
                               "200 key R\n";

// Touches and keys only, as a phone's browser would give them.
class TouchOnlyInput final : public IFrameInput {
public:
    void FingerDown(int finger, Vec2 pixel) override { m_touches.Down(finger, pixel); }
    void FingerMove(int finger, Vec2 pixel) override { m_touches.Move(finger, pixel); }
    void FingerUp(int finger) override { m_touches.Up(finger); }
    void FingerCancel(int finger) override { m_touches.Cancel(finger); }
    void KeyUp(eKey key) override { m_keys.push_back(key); }
    void BuildFrame(InputState& state) override
    {
        m_touches.BuildFrame(state.touches);
        state.keysUp = std::move(m_keys);
        m_keys.clear();
    }

private:
    TouchQueue m_touches{false};
    std::vector<eKey> m_keys;
};

// What step 6 asked of the backend, one line per call.
class RecordingRenderer final : public IRenderBackend {
public:
    void BeginFrame(Scene&) override { calls.push_back("begin"); }
    void DrawCamera(Camera& camera, bool readBack) override
    {
        calls.push_back("camera " + camera.gameObject()->name() + (readBack ? " read back" : ""));
    }
    void EndFrame(Scene&) override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

struct GameRun {
    std::vector<std::string> log;
    std::vector<std::string> renderCalls;
};

template <class Play>
GameRun PlayGame(Play play)
{
    GameRun run;
    auto store = std::make_shared<MemoryKeyValueStore>();
    store->SetInt("user_gdpr_accepted", 1);
    // Past the tutorial: R presses the restart button, which levels 1 and 2 do not show.
    store->SetInt("user_level", 3);
    Service<IKeyValueStore>::Install(std::move(store));
    Random::Seed(4242);
    const int sink = Log::AddSink([&](eLogLevel level, std::string_view line) {
        run.log.push_back(std::string(Log::LevelName(level)) + ": " + std::string(line));
    });
    InputScript script;
    std::string error;
    EXPECT_TRUE(script.Parse(SCRIPT, error)) << error;
    {
        Scene scene;
        Scene::SetActive(&scene);
        Screen::Set(540, 960, 160.0f);
        play(scene, std::move(script), run);
        Scene::SetActive(nullptr);
    }
    Log::RemoveSink(sink);
    Service<IKeyValueStore>::Install(nullptr);
    Random::Install(nullptr);
    Input::State() = InputState{};
    return run;
}

int Count(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

TEST(FrameDriver, TwoBackendsPlayingOneScriptLogTheSame)
{
    const GameRun headless = PlayGame([](Scene& scene, InputScript script, GameRun&) {
        HeadlessBackend backend(scene);
        backend.SetScript(std::move(script));
        BuildGameScene(scene);
        backend.Step(FRAMES);
    });
    const GameRun bare = PlayGame([](Scene& scene, InputScript script, GameRun& run) {
        TouchOnlyInput input;
        RecordingRenderer renderer;
        FrameDriver driver(scene, input, &renderer);
        driver.SetScript(std::move(script));
        BuildGameScene(scene);
        for (int i = 0; i < FRAMES; ++i)
            driver.Frame(1.0f / 60.0f);
        EXPECT_EQ(driver.FrameCount(), FRAMES);
        run.renderCalls = std::move(renderer.calls);
    });

    EXPECT_EQ(Count(headless.log, "Camera CONTROLLER: distance:"), 2) << "the scripted R did not restart the level";
    EXPECT_EQ(headless.log, bare.log);
    // Step 6 ran every frame: each frame's cameras between one begin and one end, none read back.
    EXPECT_EQ(Count(bare.renderCalls, "begin"), FRAMES);
    EXPECT_EQ(Count(bare.renderCalls, "end"), FRAMES);
    EXPECT_GE(Count(bare.renderCalls, "camera "), FRAMES);
    EXPECT_EQ(Count(bare.renderCalls, "read back"), 0);
    ASSERT_GE(bare.renderCalls.size(), 3u);
    EXPECT_EQ(bare.renderCalls.front(), "begin");
    EXPECT_EQ(bare.renderCalls.back(), "end");
}

} // namespace
