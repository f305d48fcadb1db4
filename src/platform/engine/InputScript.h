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
    // The events of one frame, in file order.
    template <class F>
    void ForFrame(int frame, F&& f) const
    {
        for (const InputScriptEvent& e : m_events)
            if (e.frame == frame)
                f(e);
    }

private:
    std::vector<InputScriptEvent> m_events;
};

bool TryParseKeyName(std::string_view name, eKey& out);
