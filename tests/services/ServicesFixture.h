#pragma once
// The game manager and the advertising and analytics managers as the game scene holds them, on the
// headless backend with its clock at a fixed start, settings of the test's choosing, the store in
// memory, the analytics services recording in memory and the log captured.
#include "content/GameScene.h"
#include "game/GameManager.h"
#include "platform/engine/Device.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/HeadlessDevice.h"
#include "platform/sdk/AnalyticsRecorder.h"
#include "platform/sdk/AttributionSdkService.h"
#include "platform/sdk/EngineAnalyticsService.h"
#include "platform/sdk/MetricsSdkService.h"
#include "platform/sdk/SocialSdkService.h"
#include "services/AdsManager.h"
#include "services/AnalyticsController.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class ServicesTest : public ::testing::Test {
protected:
    static constexpr int64_t START_UTC_MS = 1704067200000; // 2024-01-01T00:00:00Z
    static constexpr const char* SETTINGS = R"({
        "MEDIATION_SDK_KEY": "mediation-key-123456",
        "MEDIATION_ANDROID_INTERSTITIAL_AD_UNIT_ID": "inter-unit",
        "MEDIATION_ANDROID_REWARD_AD_UNIT_ID": "reward-unit",
        "MEDIATION_ANDROID_BANNER_AD_UNIT_ID": "banner-unit",
        "ATTRIBUTION_SDK_KEY": "attribution-key-123456",
        "MEDIATION_INTERSTITIAL_TIME_SPAN": 30
    })";

    ServicesTest()
    {
        Scene::SetActive(&scene);
        store = std::make_shared<MemoryKeyValueStore>();
        Service<IKeyValueStore>::Install(store);
        Service<IDevice>::Install(std::make_shared<HeadlessDevice>(START_UTC_MS));
        m_previousRoot = Resources::AssetRoot();
        Resources::SetAssetRoot(TS_SOURCE_ASSETS_DIR);
        Resources::RegisterText("gamesettings", SETTINGS);
        recorder = std::make_shared<AnalyticsRecorder>();
        m_sink = Log::AddSink([this](eLogLevel level, std::string_view line) {
            log.push_back(std::string(Log::LevelName(level)) + ": " + std::string(line));
        });
    }
    ~ServicesTest() override
    {
        Log::RemoveSink(m_sink);
        Resources::UnregisterText("gamesettings");
        Resources::SetAssetRoot(m_previousRoot);
        Service<IDevice>::Install(nullptr);
        Service<IKeyValueStore>::Install(nullptr);
        Scene::SetActive(nullptr);
    }

    void UseSettings(const std::string& json) { Resources::RegisterText("gamesettings", json); }

    // The analytics stand-ins, recording into `recorder`.
    void RecordAnalytics(bool socialInitFails = false)
    {
        m_engine =
            std::make_unique<ScopedService<IEngineAnalytics>>(std::make_shared<EngineAnalyticsService>(recorder));
        m_metrics = std::make_unique<ScopedService<IMetricsSdk>>(std::make_shared<MetricsSdkService>(recorder));
        m_attribution =
            std::make_unique<ScopedService<IAttributionSdk>>(std::make_shared<AttributionSdkService>(recorder));
        m_social =
            std::make_unique<ScopedService<ISocialSdk>>(std::make_shared<SocialSdkService>(recorder, socialInitFails));
    }

    // The stored level and consent, then the managers in the order the game scene creates them.
    // Nothing has run yet: the first Step starts them.
    void Build(int storedLevel = 5)
    {
        store->SetInt("user_level", storedLevel);
        store->SetInt("user_gdpr_accepted", 1);
        scene.CreateObject("GameManager")->AddComponent<GameManager>();
        BuildServices(scene);
    }

    AdsManager& Ads() { return *AdsManager::Instance(); }
    AnalyticsController& Analytics() { return *AnalyticsController::Instance(); }
    GameManager& Game() { return *GameManager::Instance(); }

    // Whole seconds of game time, one frame each.
    void StepSeconds(int seconds)
    {
        const float dt = backend.FixedDeltaTime();
        backend.SetFixedDeltaTime(1.0f);
        backend.Step(seconds);
        backend.SetFixedDeltaTime(dt);
    }

    int LogCount(const std::string& text) const
    {
        int n = 0;
        for (const std::string& line : log)
            n += line.find(text) != std::string::npos ? 1 : 0;
        return n;
    }
    bool LogHas(const std::string& text) const { return LogCount(text) > 0; }
    // Lines at warning level and above, in order.
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> out;
        for (const std::string& line : log)
            if (line.rfind("INFO: ", 0) != 0)
                out.push_back(line);
        return out;
    }

    Scene scene;
    HeadlessBackend backend{scene};
    std::shared_ptr<MemoryKeyValueStore> store;
    std::shared_ptr<AnalyticsRecorder> recorder;
    std::vector<std::string> log;

private:
    std::filesystem::path m_previousRoot;
    int m_sink = 0;
    std::unique_ptr<ScopedService<IEngineAnalytics>> m_engine;
    std::unique_ptr<ScopedService<IMetricsSdk>> m_metrics;
    std::unique_ptr<ScopedService<IAttributionSdk>> m_attribution;
    std::unique_ptr<ScopedService<ISocialSdk>> m_social;
};
