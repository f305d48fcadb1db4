/*
 * Collects the notch-aware components beneath it in Awake, sends them the safe area in Start, then
 * compares it each frame and sends it again on a difference.
 */
#include "ui/UICanvasSafeArea.h"

#include "platform/engine/Input.h"

ScreenRect UICanvasSafeArea::ScreenSafeArea()
{
    const SafeArea area = Screen::safeArea();
    return {area.x, area.y, area.width, area.height};
}

void UICanvasSafeArea::Awake()
{
    std::vector<Component*> all;
    gameObject()->GetComponentsInChildren<Component>(all, true);
    // Owner and panel point at the same object; the Ref reveals when it has been destroyed, which
    // the raw interface pointer cannot.
    for (Component* c : all)
        if (auto* panel = dynamic_cast<IPanelNotchable*>(c))
            m_panels.push_back({Ref<Component>(c), panel});
    m_collected = true;
}

void UICanvasSafeArea::Start() { ApplySafeArea(ScreenSafeArea()); }

void UICanvasSafeArea::Update()
{
    const ScreenRect area = ScreenSafeArea();
    if (!(area == m_lastSafeArea))
        ApplySafeArea(area);
}

void UICanvasSafeArea::ApplySafeArea(ScreenRect rect)
{
    m_lastSafeArea = rect;
    if (!m_collected)
        return;
    for (const Panel& p : m_panels)
        if (p.owner)
            p.panel->ApplySafeArea(rect);
}
