#pragma once
// The game with its screen interface, driven through the real widgets and touches: a scripted
// ad-mediation SDK, recorded analytics and a device the test can take offline.
#include "GameFixture.h"
#include "ScriptedMediationSdk.h"
#include "Solver.h"
#include "platform/engine/AnalyticsServices.h"
#include "platform/engine/Device.h"
#include "platform/engine/Service.h"
#include "platform/engine/UiWidgets.h"
#include "services/AdsManager.h"
#include "ui/UIManager.h"

#include <memory>
#include <string>
#include <vector>

class RecordingMetrics final : public IMetricsSdk {
public:
    // "name key=value key=value", keys in order.
    std::vector<std::string> events;
    void ReportEvent(const std::string& name, const AnalyticsParams& params) override
    {
        std::string line = name;
        for (const auto& [k, v] : params)
            line += " " + k + "=" + v;
        events.push_back(line);
    }
};

class InterfaceFixture : public GameFixture {
protected:
    static constexpr const char* STORE_URL = "https://store.example.com/apps/tumble-stack-test";

    void SetUp() override
    {
        GameFixture::SetUp();
        UseSettings(STORE_URL);
    }

    // The settings asset the game reads, with test keys and this store page.
    static void UseSettings(const std::string& storeUrl)
    {
        Resources::RegisterText("gamesettings",
                                std::string("{\"urlStoreGameAndroid\": \"") + storeUrl +
                                    "\", \"urlStoreDeveloperAndroid\": \"https://store.example.com/dev\","
                                    " \"MEDIATION_SDK_KEY\": \"key\","
                                    " \"MEDIATION_ANDROID_REWARD_AD_UNIT_ID\": \"reward\"}");
    }

    UIManager& Ui() { return *UIManager::Instance(); }
    // The device the game is running on (the fixture's headless one), to take it offline or give it
    // a vibration motor.
    static BasicDevice& Device() { return static_cast<BasicDevice&>(Service<IDevice>::Get()); }
    // A finger tap on the button, as a player would; false when a finger there would not press it.
    bool Tap(UIButton* button) { return button && bot->Tap(*button); }
    static bool Shown(const Ref<UIButton>& b) { return b && b->gameObject()->activeInHierarchy(); }
    int Count(const std::string& event) const
    {
        int n = 0;
        for (const std::string& e : metrics->events)
            n += e == event ? 1 : 0;
        return n;
    }
    // The solver's next move, swiped, and the board left to settle.
    void PlayMove()
    {
        const auto plan = Solve(SnapshotBoard(Board()));
        ASSERT_TRUE(plan && !plan->empty());
        Swipe(*Board().Cells()[static_cast<size_t>(plan->front().from)], plan->front().dir);
        ASSERT_TRUE(WaitIdle());
    }
    void StepSeconds(float seconds) { backend->Step(static_cast<int>(seconds / backend->FixedDeltaTime() + 0.5f)); }

    std::shared_ptr<ScriptedMediationSdk> sdk = std::make_shared<ScriptedMediationSdk>();
    ScopedService<IMediationSdk> sdkSlot{sdk};
    std::shared_ptr<RecordingMetrics> metrics = std::make_shared<RecordingMetrics>();
    ScopedService<IMetricsSdk> metricsSlot{metrics};
};
