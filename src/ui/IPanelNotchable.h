#pragma once
// A panel that lays itself out inside the screen's safe area (clear of notches and rounded corners).

// A rectangle in screen pixels, origin at the screen's lower-left. Equal only when all four values are.
struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const ScreenRect&) const = default;
};

class IPanelNotchable {
public:
    virtual void ApplySafeArea(ScreenRect rect) = 0;

protected:
    ~IPanelNotchable() = default;
};
