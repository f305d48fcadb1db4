#include "platform/engine/Device.h"

#include <chrono>

#ifndef TUMBLESTACK_VERSION
#define TUMBLESTACK_VERSION "0.0"
#endif

std::string BasicDevice::ApplicationVersion() const { return TUMBLESTACK_VERSION; }

bool BasicDevice::IsDebugBuild() const
{
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

int64_t BasicDevice::UtcNowSeconds() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool BasicDevice::IsWebUrl(const std::string& url)
{
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
}

bool BasicDevice::OpenURL(const std::string& url)
{
    if (!IsWebUrl(url))
        return false;
    openedUrls.push_back(url);
    return true;
}

namespace Device {
namespace {
std::unique_ptr<IDevice>& Slot()
{
    static std::unique_ptr<IDevice> device = std::make_unique<BasicDevice>();
    return device;
}
} // namespace
IDevice& Get() { return *Slot(); }
void Install(std::unique_ptr<IDevice> device) { Slot() = device ? std::move(device) : std::make_unique<BasicDevice>(); }
} // namespace Device

namespace Haptics {
namespace {
std::unique_ptr<IHaptics>& Slot()
{
    static std::unique_ptr<IHaptics> haptics;
    return haptics;
}
} // namespace
IHaptics* Get() { return Slot().get(); }
void Install(std::unique_ptr<IHaptics> haptics) { Slot() = std::move(haptics); }
} // namespace Haptics
