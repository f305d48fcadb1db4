#pragma once
// What the test-mode mediation SDK puts on screen, drawn by the game's own UI widgets: a
// full-screen "Test advertisement" over everything, with its format, a countdown and a close
// button that appears when the countdown ends; and the banner, a strip at the bottom centre.
#include "platform/engine/Object.h"
#include "platform/sdk/TestAdsConfig.h"

#include <functional>

class GameObject;
class UIText;

class TestAdOverlay {
public:
    static constexpr const char* OVERLAY_NAME = "TestAdOverlay";
    static constexpr const char* CLOSE_BUTTON_NAME = "TestAdCloseButton";
    static constexpr const char* BANNER_NAME = "TestAdBanner";
    // Above every canvas of the game.
    static constexpr int SORTING_ORDER = 30000;

    // Builds the widgets under `host`, hidden. onClose: the close button; onClick: the advertisement.
    void Build(GameObject& host, std::function<void()> onClose, std::function<void()> onClick);
    bool IsBuilt() const { return static_cast<bool>(m_fullScreen); }

    void ShowFullScreen(eTestAdFormat format);
    // secondsLeft of the countdown; at 0 the close button appears.
    void SetCountdown(float secondsLeft, eTestAdFormat format);
    void HideFullScreen();
    bool IsCloseButtonShown() const;

    // heightPixels: the strip's height on the current screen.
    void SetBanner(bool visible, float heightPixels);

private:
    Ref<GameObject> m_fullScreen;
    Ref<GameObject> m_closeButton;
    Ref<UIText> m_format;
    Ref<UIText> m_countdown;
    Ref<GameObject> m_banner;
    Ref<GameObject> m_bannerStrip;
    Ref<UIText> m_bannerText;
};
