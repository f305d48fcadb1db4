/*
 * Remembers the widget under the pointer at press and logs its name at release if the same one is
 * still under it.
 */
#include "ui/UIClickDetector.h"

#include "platform/engine/Log.h"
#include "platform/engine/UiWidgets.h"
#include "ui/PrimaryPointer.h"

void UIClickDetector::Update()
{
    Vec2 at;
    if (PrimaryPointer::WentDown(at))
        m_pressed = UI::RaycastTarget(at);
    if (!PrimaryPointer::WentUp(at))
        return;
    GameObject* released = UI::RaycastTarget(at);
    if (released && released == m_pressed.Get())
        Log::Info("Clicked: " + released->name());
    m_pressed.Reset();
}
