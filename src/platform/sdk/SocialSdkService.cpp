/*
 * Init queues its callback and starts a countdown, and a hook object in the active scene drives
 * Advance each frame until the wait is over. Advance then settles the initialised flag and runs
 * the queued callbacks. Events reach the shared store through Write only while that flag is set.
 */
#include "platform/sdk/SocialSdkService.h"

#include "platform/engine/Device.h"
#include "platform/engine/Scene.h"
#include "platform/sdk/SdkFrameHook.h"

#include <cmath>
#include <cstdio>

SocialSdkService::~SocialSdkService()
{
    // The hook lives in the scene and may be gone already. Its callback is cleared first, so it
    // cannot call into this object while the destruction is carried out.
    if (SdkFrameHook* hook = m_host.Get()) {
        hook->onUpdate = nullptr;
        hook->gameObject()->scene().Destroy(hook->gameObject());
    }
}

void SocialSdkService::Init(std::function<void()> onInitComplete)
{
    if (onInitComplete)
        m_callbacks.push_back(std::move(onInitComplete));
    // m_initialized stays true during this short wait, so events logged meanwhile are still
    // written.
    if (m_initialized) {
        // Already done: the answer still comes on a later frame, as it would from the SDK's thread.
        m_initializing = true;
        m_initLeft = 0.0f;
    } else if (!m_initializing) {
        m_initializing = true;
        m_initLeft = INIT_SECONDS;
    }
    if (!m_host) {
        SdkFrameHook* hook = SdkFrameHook::Create("SocialSdk");
        // Without a scene the request stays pending: nothing counts down until a later Init
        // manages to create the hook.
        if (!hook)
            return;
        std::weak_ptr<int> alive = m_alive;
        hook->onUpdate = [this, alive] {
            if (!alive.expired())
                Advance(Time::deltaTime());
        };
        m_host = hook;
    }
}

void SocialSdkService::Advance(float deltaTime)
{
    // Time is taken off only while a request is pending. With 0.2 s frames, 0.5 goes to 0.3, 0.1,
    // then below zero, so the third frame completes it.
    if (!m_initializing || (m_initLeft -= deltaTime) > 0.0f)
        return;
    m_initializing = false;
    m_initialized = !m_initFails;
    std::vector<std::function<void()>> callbacks;
    // A callback may call Init again, which appends to m_callbacks; looping over a swapped-out
    // list keeps that from invalidating the iteration.
    callbacks.swap(m_callbacks);
    for (auto& callback : callbacks)
        callback();
}

void SocialSdkService::ActivateApp()
{
    if (m_initialized)
        Write("app_activated", std::nullopt, {});
}

void SocialSdkService::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                   const AnalyticsParams& params)
{
    // The real SDK drops what comes before it is ready; the game checks first, so this is a guard.
    if (m_initialized)
        Write(name, valueToSum, params);
}

void SocialSdkService::Write(const std::string& name, std::optional<float> valueToSum, const AnalyticsParams& params)
{
    AnalyticsRecord record;
    record.utcMilliseconds = Service<IDevice>::Get().UtcNowMilliseconds();
    record.service = SERVICE;
    record.event = name;
    record.parameters = params;
    std::string value = "null";
    if (valueToSum && std::isfinite(*valueToSum)) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", *valueToSum); // as a stream writes it
        value = text;
    }
    record.extra.emplace_back("value", value);
    m_store->Append(record);
}
