#pragma once
// This frame's input. Backends fill it at step 1 of the frame; the game reads it, and marks the
// keys it acted on, so a backend knows which were left for it (Esc leaves fullscreen only then).
// Positions are in pixels, origin bottom-left, y up.
#include "platform/engine/Math.h"

#include <functional>
#include <vector>

enum class eTouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    eTouchPhase phase = eTouchPhase::Began;
    Vec2 position{0.0f};
    Vec2 deltaPosition{0.0f};
};

enum class eKey { None, Z, Backspace, R, N, F11, Escape, Space, Enter };

struct InputState {
    std::vector<Touch> touches;
    Vec2 mousePosition{0.0f};
    bool mouseDown = false; // pressed this frame
    bool mouseHeld = false;
    bool mouseUp = false; // released this frame
    std::vector<eKey> keysUp;
    std::vector<eKey> keysUsed; // released this frame and acted on by the game
};

class Input {
public:
    static int touchCount() { return static_cast<int>(Seen().touches.size()); }
    static const Touch& GetTouch(int index) { return Seen().touches[static_cast<size_t>(index)]; }
    static const std::vector<Touch>& touches() { return Seen().touches; }
    static Vec2 mousePosition() { return s_state.mousePosition; }
    static bool GetMouseButtonDown() { return Seen().mouseDown; }
    static bool GetMouseButton() { return Seen().mouseHeld; }
    static bool GetMouseButtonUp() { return Seen().mouseUp; }
    static bool GetKeyUp(eKey key);
    // GetKeyUp for a key the game acts on when it is released, and claims: a dialog closed by Esc
    // keeps the window fullscreen.
    static bool UseKeyUp(eKey key);
    // Released this frame and claimed by nobody, holds or not. Something holding the input reads
    // State() and claims a key it acts on by adding it to State().keysUsed.
    static bool IsKeyUpUnused(eKey key);

    // Something shown over the whole game (a full-screen advertisement) holds the input: while any
    // holder does, the queries above report no touches, presses or keys. The UI system and the
    // holder read the frame's input through State(), so the holder's own controls still work.
    static void Hold(const void* holder);
    static void Release(const void* holder);
    static bool IsHeld() { return !s_holders.empty(); }

    // Whether a finger (or the mouse, fingerId -1) is over a UI control. The UI tree answers.
    static bool IsPointerOverUI(int fingerId);
    static void SetPointerOverUIQuery(std::function<bool(int fingerId)> query) { s_overUI = std::move(query); }

    // For backends.
    static InputState& State() { return s_state; }

private:
    static const InputState& Seen() { return s_holders.empty() ? s_state : s_nothing; }

    static inline InputState s_state;
    static inline const InputState s_nothing{};
    static inline std::vector<const void*> s_holders;
    static inline std::function<bool(int)> s_overUI;
};

// Screen facts the backend reports.
struct SafeArea {
    float x = 0, y = 0, width = 0, height = 0;
};

class Screen {
public:
    static int width() { return s_width; }
    static int height() { return s_height; }
    static float dpi() { return s_dpi; }
    static SafeArea safeArea() { return s_safe.width > 0 ? s_safe : SafeArea{0, 0, float(s_width), float(s_height)}; }

    static void Set(int width, int height, float dpi)
    {
        s_width = width;
        s_height = height;
        s_dpi = dpi;
    }
    static void SetSafeArea(SafeArea area) { s_safe = area; }

private:
    static inline int s_width = 540;
    static inline int s_height = 960;
    static inline float s_dpi = 160.0f;
    static inline SafeArea s_safe{};
};
