// Board generation and the per-frame cost of a board waiting for the player.
#if TS_HAS_GAME
#include "board/LevelController.h"
#include "board/LevelData.h"
#include "content/GameScene.h"
#include "game/GameManager.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "platform/headless/HeadlessBackend.h"
#include "ui/UIManager.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <numeric>
#include <optional>
#include <vector>

namespace {

// The game scene with the log turned down. Without a level the consent dialog waits and no level runs,
// so boards can be built on their own; with one, a player who has consented is on that level.
struct QuietGame {
    explicit QuietGame(std::optional<int> level = std::nullopt)
    {
        auto store = std::make_unique<MemoryKeyValueStore>();
        if (level) {
            store->SetInt("user_gdpr_accepted", 1);
            store->SetInt("user_level", *level);
        }
        Service<IKeyValueStore>::Install(std::move(store));
        Log::SetMinLevel(eLogLevel::Error);
        Scene::SetActive(&scene);
        BuildGameScene(scene);
        backend.Step();
    }
    ~QuietGame()
    {
        Log::SetMinLevel(eLogLevel::Info);
        Scene::SetActive(nullptr);
    }
    Scene scene;
    HeadlessBackend backend{scene};
};

double Percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
    return values[index];
}

void BM_GenerateBoard(benchmark::State& state)
{
    QuietGame game;
    const int total = static_cast<int>(state.range(0));
    int failures = 0;
    // Every dead end is logged once; counting the lines counts the attempts thrown away.
    const int sink = Log::AddSink([&failures](eLogLevel, std::string_view line) {
        if (line.find("can't create branch") != std::string_view::npos)
            ++failures;
    });
    std::vector<double> attempts;
    std::vector<double> micros;
    for (auto _ : state) {
        const int before = failures;
        const auto t0 = std::chrono::steady_clock::now();
        LevelData board(total, 3);
        const auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(board.Cells().size());
        state.PauseTiming();
        board.Clear();
        attempts.push_back(1.0 + (failures - before));
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        state.ResumeTiming();
    }
    Log::RemoveSink(sink);
    state.SetItemsProcessed(state.iterations());
    state.counters["attempts_mean"] =
        std::accumulate(attempts.begin(), attempts.end(), 0.0) / static_cast<double>(attempts.size());
    state.counters["attempts_p99"] = Percentile(attempts, 0.99);
    state.counters["board_us_p99"] = Percentile(micros, 0.99);
}
BENCHMARK(BM_GenerateBoard)->RangeMultiplier(2)->Range(8, 512)->Unit(benchmark::kMicrosecond);

void BM_TurnLoopFrame(benchmark::State& state)
{
    QuietGame game(41); // a 22-cell board
    HeadlessBackend& backend = game.backend;
    backend.StepUntil(
        [] {
            LevelController* lc = GameManager::Instance()->GetLevelController();
            return lc->State == eLevelState::WaitingForUser;
        },
        2000);
    backend.Step(300); // numbers out, glows pulsing
    const size_t cells = GameManager::Instance()->GetLevelController()->Board()->Cells().size();
    for (auto _ : state)
        backend.Step();
    state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_TurnLoopFrame)->Unit(benchmark::kMicrosecond);

// The screen interface's own share of a frame during play: the per-frame hooks of every interface
// component (level progress, skip tab timer and wiggle, options outside-touch check, safe-area watch,
// dead-end check, ...) and the touch-to-click pass, on level 5 with every button up.
void BM_InterfaceFrame(benchmark::State& state)
{
    QuietGame game(5);
    HeadlessBackend& backend = game.backend;
    backend.StepUntil(
        [] { return GameManager::Instance()->GetLevelController()->State == eLevelState::WaitingForUser; }, 2000);
    backend.Step(120);
    std::vector<Component*> parts;
    for (Canvas* canvas : UI::ActiveCanvases(game.scene))
        canvas->gameObject()->GetComponentsInChildren<Component>(parts, false);
    UiSystem& clicks = game.scene.System<UiSystem>();
    for (auto _ : state) {
        for (Component* c : parts)
            if (c->isActiveAndEnabled())
                c->Update();
        clicks.Advance(1.0f / 60.0f);
    }
    state.counters["components"] = static_cast<double>(parts.size());
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

} // namespace
#endif
