/*
 * Queues press, move, lift and cancel events as they arrive and replays them to the game frame by
 * frame. The event methods only append to or edit m_pending; BuildFrame alone changes m_fingers,
 * the fingers the game has been told are down. An event that must wait stays in m_pending in its
 * order, so IsDown lags behind the queue until the frame that reports the press.
 */
#include "platform/engine/TouchQueue.h"

#include <algorithm>

void TouchQueue::Down(int finger, Vec2 pixel) { m_pending.push_back({Pending::eKind::Down, finger, pixel, true}); }

void TouchQueue::Move(int finger, Vec2 pixel)
{
    // Looks back for this finger's newest pending event. Moves to 10 and then 14 leave one move to
    // 14, while a pending press stops the search, so motion is not folded across it.
    for (auto it = m_pending.rbegin(); m_coalesceMoves && it != m_pending.rend(); ++it) {
        if (it->finger != finger)
            continue;
        if (it->kind == Pending::eKind::Move) {
            it->position = pixel;
            return;
        }
        break;
    }
    m_pending.push_back({Pending::eKind::Move, finger, pixel, true});
}

void TouchQueue::Up(int finger, Vec2 pixel)
{
    // The lift is queued behind a move, so the last stretch of motion is reported as Moved and
    // Ended follows a frame later. If the position did not change, BuildFrame drops the move and
    // can report Ended in the same frame.
    Move(finger, pixel);
    m_pending.push_back({Pending::eKind::Up, finger, pixel, true});
}

void TouchQueue::Up(int finger) { m_pending.push_back({Pending::eKind::Up, finger, {}, false}); }

void TouchQueue::Cancel(int finger) { m_pending.push_back({Pending::eKind::Cancel, finger, {}, false}); }

void TouchQueue::CancelAll()
{
    // A finger whose press the game has not seen yet would otherwise go down after the cancel and
    // stay down.
    std::vector<int> ids;
    for (const Finger& f : m_fingers)
        ids.push_back(f.id);
    for (const Pending& p : m_pending)
        if (p.kind == Pending::eKind::Down && std::find(ids.begin(), ids.end(), p.finger) == ids.end())
            ids.push_back(p.finger);
    for (const int id : ids)
        Cancel(id);
}

bool TouchQueue::IsDown(int finger) const
{
    return std::any_of(m_fingers.begin(), m_fingers.end(), [finger](const Finger& f) { return f.id == finger; });
}

void TouchQueue::BuildFrame(std::vector<Touch>& touches)
{
    touches.clear();
    std::vector<int> reported;
    std::vector<Pending> later;
    for (const Pending& p : m_pending) {
        // Once a finger has its report, its remaining events wait, which keeps them in order.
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
                continue; // already down
            m_fingers.push_back({p.finger, p.position});
            t.phase = eTouchPhase::Began;
            t.position = p.position;
            break;
        case Pending::eKind::Move:
            if (it == m_fingers.end() || p.position == it->position)
                continue; // no motion: it reports Stationary below
            t.phase = eTouchPhase::Moved;
            t.deltaPosition = p.position - it->position;
            t.position = it->position = p.position;
            break;
        case Pending::eKind::Up:
        case Pending::eKind::Cancel:
            if (it == m_fingers.end())
                continue;
            t.phase = p.kind == Pending::eKind::Up ? eTouchPhase::Ended : eTouchPhase::Canceled;
            // Read before the erase below, which ends the finger's record.
            t.position = p.hasPosition ? p.position : it->position;
            m_fingers.erase(it);
            break;
        }
        reported.push_back(p.finger);
        touches.push_back(t);
    }
    m_pending = std::move(later);
    for (const Finger& f : m_fingers)
        if (std::find(reported.begin(), reported.end(), f.id) == reported.end())
            touches.push_back({f.id, eTouchPhase::Stationary, f.position, {0, 0}});
    std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}
