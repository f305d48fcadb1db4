#pragma once
// The four outside analytics services the game reports to, each reached through its own
// Service<...> slot. Until one is installed, what is sent to it goes nowhere.
#include "platform/engine/Service.h"

#include <functional>
#include <map>
#include <optional>
#include <string>

// Event parameters: text keys to text values.
using AnalyticsParams = std::map<std::string, std::string>;

// The engine's own analytics service: custom events and a few standard ones.
class IEngineAnalytics {
public:
    virtual ~IEngineAnalytics() = default;
    virtual void CustomEvent(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void LevelStart(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void LevelComplete(const std::string& name, const AnalyticsParams& params) = 0;
    virtual void TutorialComplete() = 0;
};

// An app-metrics SDK: named events with parameters.
class IMetricsSdk {
public:
    virtual ~IMetricsSdk() = default;
    virtual void ReportEvent(const std::string& name, const AnalyticsParams& params) = 0;
};

// An attribution SDK: the game only initialises it.
class IAttributionSdk {
public:
    virtual ~IAttributionSdk() = default;
    virtual void SetDeveloperKey(const std::string& key) = 0;
    // callbackObject names the scene object that receives the SDK's callbacks.
    virtual void Init(const std::string& key, const std::string& callbackObject) = 0;
};

// A social network's app-events SDK. It initialises asynchronously; events sent before it is
// initialised are the sender's to drop.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    // onInitComplete runs on the frame thread when initialisation has ended, well or not.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const AnalyticsParams& params) = 0;
};

class NoEngineAnalytics final : public IEngineAnalytics {
public:
    void CustomEvent(const std::string&, const AnalyticsParams&) override {}
    void LevelStart(const std::string&, const AnalyticsParams&) override {}
    void LevelComplete(const std::string&, const AnalyticsParams&) override {}
    void TutorialComplete() override {}
};

class NoMetricsSdk final : public IMetricsSdk {
public:
    void ReportEvent(const std::string&, const AnalyticsParams&) override {}
};

class NoAttributionSdk final : public IAttributionSdk {
public:
    void SetDeveloperKey(const std::string&) override {}
    void Init(const std::string&, const std::string&) override {}
};

// Nothing to initialise: it never reports back, so nothing is ever logged to it.
class NoSocialSdk final : public ISocialSdk {
public:
    bool IsInitialized() const override { return false; }
    void Init(std::function<void()>) override {}
    void ActivateApp() override {}
    void LogAppEvent(const std::string&, std::optional<float>, const AnalyticsParams&) override {}
};

template <>
struct ServiceDefault<IEngineAnalytics> {
    using Type = NoEngineAnalytics;
};
template <>
struct ServiceDefault<IMetricsSdk> {
    using Type = NoMetricsSdk;
};
template <>
struct ServiceDefault<IAttributionSdk> {
    using Type = NoAttributionSdk;
};
template <>
struct ServiceDefault<ISocialSdk> {
    using Type = NoSocialSdk;
};
