#pragma once
// What the game asks of the device and the application. Reached through Service<IDevice>.
#include "platform/engine/Service.h"

#include <cstdint>
#include <string>
#include <vector>

enum class eReachability { NotReachable, ViaCarrier, ViaLocalArea };

class IDevice {
public:
    virtual ~IDevice() = default;
    virtual std::string ApplicationVersion() const = 0;
    virtual bool IsDebugBuild() const = 0;
    virtual bool IsEditor() const { return false; }
    virtual eReachability Reachability() const = 0;
    virtual bool SupportsVibration() const = 0;
    // Milliseconds since 1970-01-01 00:00 UTC.
    virtual int64_t UtcNowMilliseconds() const = 0;
    // http and https only; anything else is refused with false.
    virtual bool OpenURL(const std::string& url) = 0;
    virtual void SetKeepScreenOn(bool on) = 0;
    virtual void SetTargetFrameRate(int fps) = 0;
    virtual int TargetFrameRate() const = 0;
};

// A device with no outside effects: it remembers what it was asked. Backends derive from it.
class BasicDevice : public IDevice {
public:
    std::string ApplicationVersion() const override;
    bool IsDebugBuild() const override;
    eReachability Reachability() const override { return reachability; }
    bool SupportsVibration() const override { return supportsVibration; }
    int64_t UtcNowMilliseconds() const override;
    bool OpenURL(const std::string& url) override;
    void SetKeepScreenOn(bool on) override { keepScreenOn = on; }
    void SetTargetFrameRate(int fps) override { targetFrameRate = fps; }
    int TargetFrameRate() const override { return targetFrameRate; }

    static bool IsWebUrl(const std::string& url);

    eReachability reachability = eReachability::ViaLocalArea;
    bool supportsVibration = false;
    bool keepScreenOn = false;
    int targetFrameRate = -1;
    std::vector<std::string> openedUrls;
};

template <>
struct ServiceDefault<IDevice> {
    using Type = BasicDevice;
};

// "2024-05-01T12:00:00.250Z": a UTC time as the log and the analytics files write it.
std::string UtcDateTimeText(int64_t utcMilliseconds);
