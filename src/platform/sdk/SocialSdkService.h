#pragma once
// Stand-in for a social network's app-events SDK: one line per app event in the "social" file.
// It initialises asynchronously, INIT_SECONDS of game time after it is asked to; until then it
// reports itself not initialised.
#include "platform/engine/AnalyticsServices.h"
#include "platform/engine/Object.h"
#include "platform/sdk/AnalyticsStore.h"

#include <functional>
#include <memory>
#include <vector>

class SdkFrameHook;

class SocialSdkService final : public ISocialSdk {
public:
    static constexpr const char* SERVICE = "social";
    static constexpr float INIT_SECONDS = 0.5f;

    explicit SocialSdkService(std::shared_ptr<AnalyticsStore> store, bool initFails = false)
        : m_store(std::move(store)), m_initFails(initFails)
    {}
    ~SocialSdkService() override;
    SocialSdkService(const SocialSdkService&) = delete;
    SocialSdkService& operator=(const SocialSdkService&) = delete;

    bool IsInitialized() const override { return m_initialized; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const AnalyticsParams& params) override;

private:
    void Advance(float deltaTime);
    void Write(const std::string& name, std::optional<float> valueToSum, const AnalyticsParams& params);

    std::shared_ptr<AnalyticsStore> m_store;
    bool m_initFails;
    bool m_initialized = false;
    bool m_initializing = false;
    float m_initLeft = 0.0f;
    std::vector<std::function<void()>> m_callbacks;
    Ref<SdkFrameHook> m_host;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
