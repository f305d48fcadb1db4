/*
 * Turns the safe area from pixels into fractions of the screen and sets them as the panel's
 * anchors.
 */
#include "ui/UINotchPanel.h"

#include "platform/engine/Input.h"
#include "platform/engine/UiWidgets.h"

void UINotchPanel::ApplySafeArea(ScreenRect rect)
{
    if (!m_rectTransform)
        m_rectTransform = GetComponent<RectTransform>();
    RectTransform* rt = m_rectTransform.Get();
    if (!rt)
        return;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Dividing by a screen size of zero would spoil the anchors, so they stay unchanged.
    if (w <= 0.0f || h <= 0.0f)
        return;
    rt->anchorMin = {rect.x / w, rect.y / h};
    rt->anchorMax = {(rect.x + rect.width) / w, (rect.y + rect.height) / h};
}
