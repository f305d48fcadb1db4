#pragma once
// Device facts and requests answered through SDL: web links open in the browser, the screen saver
// is held off while the game asks for it.
#include "platform/engine/Device.h"

class DesktopDevice final : public BasicDevice {
public:
    bool OpenURL(const std::string& url) override;
    void SetKeepScreenOn(bool on) override;
};
