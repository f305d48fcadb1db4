#include "platform/desktop/DesktopInput.h"

#include <algorithm>

void DesktopInput::FingerDown(int finger, Vec2 pixel) { m_pending.push_back({Pending::eKind::Down, finger, pixel}); }

void DesktopInput::FingerMove(int finger, Vec2 pixel)
{
    // Motion events arrive many per frame; only the latest position after the last press matters.
    for (auto it = m_pending.rbegin(); it != m_pending.rend(); ++it) {
        if (it->finger != finger)
            continue;
        if (it->kind == Pending::eKind::Move) {
            it->position = pixel;
            return;
        }
        break;
    }
    m_pending.push_back({Pending::eKind::Move, finger, pixel});
}

void DesktopInput::FingerUp(int finger, Vec2 pixel)
{
    FingerMove(finger, pixel);
    m_pending.push_back({Pending::eKind::Up, finger, pixel});
}

void DesktopInput::FingerUp(int finger) { m_pending.push_back({Pending::eKind::Up, finger, {}}); }

void DesktopInput::FingerCancel(int finger) { m_pending.push_back({Pending::eKind::Cancel, finger, {}}); }

void DesktopInput::MouseDown(Vec2 pixel)
{
    m_mouse = pixel;
    m_mouseDownQueued = true;
    FingerDown(0, pixel);
}

void DesktopInput::MouseUp(Vec2 pixel)
{
    m_mouse = pixel;
    m_mouseUpQueued = true;
    FingerUp(0, pixel);
}

void DesktopInput::CancelAll()
{
    for (const Finger& f : m_fingers)
        FingerCancel(f.id);
    if (m_mouseHeld)
        m_mouseUpQueued = true;
}

bool DesktopInput::IsFingerDown(int finger) const
{
    return std::any_of(m_fingers.begin(), m_fingers.end(), [finger](const Finger& f) { return f.id == finger; });
}

void DesktopInput::BuildFrame(InputState& in)
{
    in.touches.clear();
    std::vector<int> reported;
    std::vector<Pending> later;
    for (const Pending& p : m_pending) {
        if (std::find(reported.begin(), reported.end(), p.finger) != reported.end()) {
            later.push_back(p);
            continue;
        }
        auto it = std::find_if(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.id == p.finger; });
        Touch t;
        t.fingerId = p.finger;
        switch (p.kind) {
        case Pending::eKind::Down:
            if (it != m_fingers.end())
                continue;
            m_fingers.push_back({p.finger, p.position, p.position});
            t.phase = eTouchPhase::Began;
            t.position = p.position;
            break;
        case Pending::eKind::Move:
            if (it == m_fingers.end())
                continue;
            if (p.position == it->lastReported)
                continue; // no motion: it reports Stationary below
            t.phase = eTouchPhase::Moved;
            t.deltaPosition = p.position - it->lastReported;
            t.position = it->position = it->lastReported = p.position;
            break;
        case Pending::eKind::Up:
        case Pending::eKind::Cancel:
            if (it == m_fingers.end())
                continue;
            t.phase = p.kind == Pending::eKind::Up ? eTouchPhase::Ended : eTouchPhase::Canceled;
            t.position = it->position;
            m_fingers.erase(it);
            break;
        }
        reported.push_back(p.finger);
        in.touches.push_back(t);
    }
    m_pending = std::move(later);
    for (const Finger& f : m_fingers)
        if (std::find(reported.begin(), reported.end(), f.id) == reported.end())
            in.touches.push_back({f.id, eTouchPhase::Stationary, f.position, {0, 0}});
    std::sort(in.touches.begin(), in.touches.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });

    in.mousePosition = m_mouse;
    in.mouseDown = m_mouseDownQueued;
    in.mouseUp = m_mouseUpQueued;
    if (m_mouseDownQueued)
        m_mouseHeld = true;
    in.mouseHeld = m_mouseHeld;
    if (m_mouseUpQueued)
        m_mouseHeld = false;
    m_mouseDownQueued = m_mouseUpQueued = false;
    in.keysUp = std::move(m_keysUp);
    m_keysUp.clear();
}
