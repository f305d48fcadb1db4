/*
 * Collects mouse, touch and key events between frames; BuildFrame hands them over and empties the
 * queues.
 */
#include "platform/desktop/DesktopInput.h"

void DesktopInput::MouseDown(Vec2 pixel)
{
    m_mouse = pixel;
    m_mouseDownQueued = true;
    m_touches.Down(0, pixel);
}

void DesktopInput::MouseUp(Vec2 pixel)
{
    m_mouse = pixel;
    m_mouseUpQueued = true;
    m_touches.Up(0, pixel);
}

void DesktopInput::CancelAll()
{
    m_touches.CancelAll();
    if (m_mouseHeld)
        m_mouseUpQueued = true;
}

void DesktopInput::BuildFrame(InputState& in)
{
    m_touches.BuildFrame(in.touches);
    in.mousePosition = m_mouse;
    in.mouseDown = m_mouseDownQueued;
    in.mouseUp = m_mouseUpQueued;
    // Set before mouseHeld is copied and cleared after it, so a click within one frame still shows
    // as held for that frame.
    if (m_mouseDownQueued)
        m_mouseHeld = true;
    in.mouseHeld = m_mouseHeld;
    if (m_mouseUpQueued)
        m_mouseHeld = false;
    m_mouseDownQueued = m_mouseUpQueued = false;
    in.keysUp = std::move(m_keysUp);
    m_keysUp.clear();
}
