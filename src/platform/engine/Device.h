#pragma once
// What the game asks of the device and application, and the haptics facility.
#include <cstdint>
#include <memory>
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
    virtual int64_t UtcNowSeconds() const = 0;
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
    int64_t UtcNowSeconds() const override;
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

namespace Device {
IDevice& Get();
void Install(std::unique_ptr<IDevice> device);
} // namespace Device

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Success() = 0;
    virtual void MediumImpact() = 0;
    virtual void Failure() = 0;
};

namespace Haptics {
// None installed: the calls do nothing.
IHaptics* Get();
void Install(std::unique_ptr<IHaptics> haptics);
} // namespace Haptics
