// The cost of reporting one event to all four analytics services, with their files on disk.
#if TS_HAS_GAME
#include "content/GameScene.h"
#include "game/GameManager.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdk/AnalyticsFiles.h"
#include "platform/sdk/AttributionSdkService.h"
#include "platform/sdk/EngineAnalyticsService.h"
#include "platform/sdk/MetricsSdkService.h"
#include "platform/sdk/SocialSdkService.h"
#include "services/AnalyticsController.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

namespace {

// Builds the game's services over a temporary directory, steps the scene 60 frames, then times
// only the SendEvent calls. The benchmark library may call this function several times while it
// settles on an iteration count, so each call sets everything up afresh and clears it away.
void BM_AnalyticsSendEventToFiles(benchmark::State& state)
{
    namespace fs = std::filesystem;
    // The process id keeps two benchmark processes running at once out of each other's files.
    const fs::path dir = fs::temp_directory_path() / ("ts-analytics-bench-" + std::to_string(::getpid()));
    // Process ids get reused, so whatever a run that stopped midway left under this name goes
    // first.
    fs::remove_all(dir);
    {
        auto files = std::make_shared<AnalyticsFiles>(dir);
        ScopedService<IEngineAnalytics> engine(std::make_shared<EngineAnalyticsService>(files));
        ScopedService<IMetricsSdk> metrics(std::make_shared<MetricsSdkService>(files));
        ScopedService<IAttributionSdk> attribution(std::make_shared<AttributionSdkService>(files));
        ScopedService<ISocialSdk> social(std::make_shared<SocialSdkService>(files));
        Service<IKeyValueStore>::Install(std::make_shared<MemoryKeyValueStore>());
        Resources::SetAssetRoot(TS_SOURCE_ASSETS_DIR);
        Log::SetMinLevel(eLogLevel::Error);
        Scene scene;
        Scene::SetActive(&scene);
        HeadlessBackend backend(scene);
        scene.CreateObject("GameManager")->AddComponent<GameManager>();
        BuildServices(scene);
        backend.Step(60); // the social SDK is ready: every send reaches three files
        AnalyticsController& analytics = *AnalyticsController::Instance();
        const std::vector<std::string> data = {"12"};
        for (auto _ : state)
            analytics.SendEvent(eAnalyticsEventType::LevelStart, data);
        // One event counts as one item, however many files it reaches.
        state.SetItemsProcessed(state.iterations());
        Log::SetMinLevel(eLogLevel::Info);
        // The scene is a local of this block, so the active pointer is cleared while it still
        // exists.
        Scene::SetActive(nullptr);
    }
    // Waits for the block to end, when the scene and the local handle on the files are gone.
    fs::remove_all(dir);
}
BENCHMARK(BM_AnalyticsSendEventToFiles)->Unit(benchmark::kMicrosecond);

} // namespace
#endif
