#pragma once
// A recorded touch script, so the game can be played with no person at the keyboard.
//
//   # comment
//   <frame> down <finger> <x> <y>
//   <frame> move <finger> <x> <y>
//   <frame> up <finger>
//   <frame> cancel <finger>
//   <frame> key <name>          (F11, Escape, Space, Enter, Backspace, Z, R, N)
//
// Frames count from 1 (the first frame drawn). x and y are fractions of the screen, origin
// bottom-left, so a script plays the same in any window size. Several lines may share a frame.
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct InputScriptEvent {
    enum class eKind { Down, Move, Up, Cancel, Key };
    int frame = 1;
    eKind kind = eKind::Down;
    int finger = 0;
    Vec2 position{0.0f}; // fraction of the screen
    eKey key = eKey::None;
};

class InputScript {
public:
    // False with "line N: reason" in error.
    bool Parse(std::string_view text, std::string& error);
    bool Load(const std::string& path, std::string& error);

    const std::vector<InputScriptEvent>& Events() const { return m_events; }
    // The events of one frame, in file order. Replay asks frame after frame, so the script keeps
    // its place and walks forward: a long script costs each frame only that frame's events. Asking
    // for the same frame again or for an earlier one still answers right.
    template <class F>
    void ForFrame(int frame, F&& f) const
    {
        if (m_next > m_events.size() || (m_next > 0 && m_events[m_next - 1].frame >= frame))
            m_next = FirstAtOrAfter(frame);
        for (; m_next < m_events.size() && m_events[m_next].frame < frame; ++m_next)
            ++m_examined;
        for (size_t i = m_next; i < m_events.size() && m_events[i].frame == frame; ++i) {
            ++m_examined;
            f(m_events[i]);
        }
    }
    // How many events replay has looked at so far (what it costs, for tests).
    size_t EventsExamined() const { return m_examined; }

private:
    size_t FirstAtOrAfter(int frame) const;

    std::vector<InputScriptEvent> m_events; // in frame order
    mutable size_t m_next = 0;              // first event of the frame asked for last
    mutable size_t m_examined = 0;
};

bool TryParseKeyName(std::string_view name, eKey& out);
