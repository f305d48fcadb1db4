/*
 * Queues mouse, touch and key events between frames; BuildFrame hands them over and clears the
 * mouse and key queues.
 */
#include "platform/engine/PointerInput.h"

void PointerInput::MouseDown(Vec2 pixel)
{
    m_mouse = pixel;
    m_mouseDownQueued = true;
    m_buttonDown = true;
    m_touches.Down(0, pixel);
}

void PointerInput::MouseUp(Vec2 pixel)
{
    m_mouse = pixel;
    m_mouseUpQueued = true;
    m_buttonDown = false;
    m_touches.Up(0, pixel);
}

void PointerInput::CancelAll()
{
    m_touches.CancelAll();
    m_buttonDown = false;
    // Without a press, seen or queued, there is nothing to release.
    if (m_mouseHeld || m_mouseDownQueued)
        m_mouseUpQueued = true;
}

void PointerInput::BuildFrame(InputState& in)
{
    m_touches.BuildFrame(in.touches);
    in.mousePosition = m_mouse;
    in.mouseDown = m_mouseDownQueued;
    in.mouseUp = m_mouseUpQueued;
    if (m_mouseDownQueued)
        m_mouseHeld = true;
    // Read between press and release, so a click within one frame still reports held once.
    in.mouseHeld = m_mouseHeld;
    if (m_mouseUpQueued)
        m_mouseHeld = false;
    m_mouseDownQueued = m_mouseUpQueued = false;
    in.keysUp = std::move(m_keysUp);
    m_keysUp.clear();
}
