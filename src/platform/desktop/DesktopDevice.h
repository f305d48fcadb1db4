#pragma once
// Device facts and requests answered through SDL and the OS: web links open in the browser, the
// screen saver is held off while the game asks for it, and the network counts as reachable while
// any interface other than loopback is up (unless the player asked to play offline).
#include "platform/engine/Device.h"

class DesktopDevice final : public BasicDevice {
public:
    explicit DesktopDevice(bool forceOffline = false) : m_forceOffline(forceOffline) {}

    eReachability Reachability() const override;
    bool OpenURL(const std::string& url) override;
    void SetKeepScreenOn(bool on) override;

private:
    bool m_forceOffline;
};
