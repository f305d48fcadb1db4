#pragma once
// Device facts and requests answered by the browser: links open in a new tab, the screen is kept
// awake through the Wake Lock API where the browser offers it, the network state comes from
// navigator.onLine (unless the player asked to play offline) and vibration is supported where navigator.vibrate exists.
#include "platform/engine/Device.h"

class WebDevice final : public BasicDevice {
public:
    explicit WebDevice(bool forceOffline = false);
    eReachability Reachability() const override;
    bool OpenURL(const std::string& url) override;
    void SetKeepScreenOn(bool on) override;
    // A wake lock ends when the page is hidden; the backend asks again when it comes back.
    void OnPageShown();

private:
    bool m_forceOffline;
};
