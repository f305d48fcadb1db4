#pragma once
// On the screen-interface canvas: hands the safe area to every notch-aware panel beneath it, at
// start and whenever the safe area changes (rotation, a resized window).
#include "platform/engine/GameObject.h"
#include "ui/IPanelNotchable.h"

#include <vector>

class UICanvasSafeArea final : public UniqueBehaviour<UICanvasSafeArea> {
public:
    void ApplySafeArea(ScreenRect rect);
    ScreenRect LastSafeArea() const { return m_lastSafeArea; }
    // The screen's safe area as the platform reports it.
    static ScreenRect ScreenSafeArea();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    struct Panel {
        Ref<Component> owner;
        IPanelNotchable* panel = nullptr;
    };

    ScreenRect m_lastSafeArea;
    std::vector<Panel> m_panels;
    bool m_collected = false;
};
