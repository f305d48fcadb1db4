#pragma once
// Screen-space widgets as data: canvases, rectangles, images, texts, buttons and opacity groups.
// The renderer draws them; the UI system below answers "is this pointer over a control" and turns
// presses into button clicks.
//
// Layout units are reference pixels: a canvas scales its reference resolution onto the screen, so a
// widget laid out for 1080 x 1920 keeps its proportions on any portrait screen. Origin bottom-left, y up.
#include "platform/engine/Event.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"

#include <memory>
#include <string>
#include <vector>

// A rectangle in screen pixels (or in canvas units where a function says so).
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// How a canvas scales its reference resolution onto the screen.
enum class eScreenMatchMode {
    // Blends the width and height ratios in log space by matchWidthOrHeight.
    MatchWidthOrHeight,
    // The smaller ratio: the whole reference rectangle fits the screen, whatever its shape.
    Shrink,
};

// Root of a widget tree, drawn over the 3D scene. Canvases with a higher sortingOrder draw on top.
class Canvas final : public Behaviour<Canvas> {
public:
    // Screen size the layout was made for; matchWidthOrHeight 0 = match width, 1 = match height.
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    eScreenMatchMode screenMatchMode = eScreenMatchMode::MatchWidthOrHeight;
    bool scaleWithScreenSize = true; // false: one canvas unit is one pixel
    int sortingOrder = 0;
    // Set by whoever builds a canvas whose content paints every pixel opaque (a full-screen
    // advertisement): while it is active, the world and the canvases under it are not drawn.
    bool coversScreen = false;

    // Pixels per canvas unit on the current screen.
    float ScaleFactor() const;
    // The canvas's own rectangle in canvas units: the whole screen.
    Vec2 Size() const;

    void Awake() override; // makes sure the scene's UI system runs
};

// Placement of a widget inside its parent's rectangle: anchors are fractions of the parent
// (anchorMin lower-left, anchorMax upper-right); sizeDelta is the size beyond the anchors' span;
// anchoredPosition moves the pivot away from the point the anchors give it. The object's
// transform adds its local position as a further offset and scales the widget (and its children)
// about the pivot; its rotation is for drawing only.
class RectTransform final : public Behaviour<RectTransform> {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 pivot{0.5f, 0.5f};

    // Corners relative to the anchors (lower-left and upper-right), the other way of saying the same.
    Vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vec2 offsetMax() const { return anchoredPosition + sizeDelta * (Vec2(1.0f) - pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Anchors and offsets that make the widget fill its parent.
    void Stretch();

    // The canvas this widget belongs to (nearest ancestor, itself included); null outside a canvas.
    Canvas* GetCanvas() const;
    // Size of the rectangle in canvas units, before any scale.
    Vec2 RectSize() const;
    // Rectangle on the screen in pixels, through the parent chain up to the canvas (scales included).
    PixelRect GetScreenRect() const;
    // Rectangle in canvas units (bottom-left of the canvas at 0,0).
    PixelRect GetCanvasRect() const;
    bool ContainsScreenPoint(Vec2 pixel) const { return GetScreenRect().Contains(pixel); }
    // Pixels per local unit of this widget along x and y (canvas scale times the transform scales).
    Vec2 ScreenScale() const;
};

// Opacity, interactability and touch blocking for everything below it; nested groups multiply.
class CanvasGroup final : public Behaviour<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};

enum class eFillMethod { None, Horizontal, Vertical, Radial360 };

class UIImage final : public Behaviour<UIImage> {
public:
    std::shared_ptr<Sprite> sprite; // none: a plain rectangle in the colour
    Rgba color{1, 1, 1, 1};
    std::shared_ptr<Material> material; // optional (a gradient and the like); colour multiplies it
    eFillMethod fillMethod = eFillMethod::None;
    float fillAmount = 1.0f;
    // Horizontal: false fills from the left; Vertical: from the bottom; Radial360: from the top, clockwise.
    bool fillReversed = false;
    bool raycastTarget = true;
    bool preserveAspect = false;

    void SetFillAmount(float amount) { fillAmount = Math::Clamp01(amount); }
    // What is drawn: the fill clamped to 0..1.
    float FillFraction() const { return Math::Clamp01(fillAmount); }
};

enum class eTextVerticalAlignment { Middle, Top, Bottom };

class UIText final : public Behaviour<UIText> {
public:
    std::string text;
    float fontSize = 48.0f; // cap height in reference pixels
    Rgba color{1, 1, 1, 1};
    eTextAlignment alignment = eTextAlignment::Center;
    eTextVerticalAlignment verticalAlignment = eTextVerticalAlignment::Middle;
    bool bold = true;
    // Shrinks the font (not below fontSizeMin) until the text fits its rectangle.
    bool enableAutoSizing = false;
    float fontSizeMin = 12.0f;
    bool raycastTarget = false;
};

// Clicked when a pointer goes down and comes up inside it (the topmost target under the pointer
// decides, so a covering panel takes the press).
class UIButton final : public Behaviour<UIButton> {
public:
    Event<> onClick;
    bool interactable = true;
    // Drawn over the button's image while it is held, and when it cannot be pressed.
    Rgba pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    Rgba disabledTint{0.6f, 0.6f, 0.6f, 0.6f};

    // Copies get no listeners: the copy's owners subscribe themselves.
    UIButton() = default;
    UIButton(const UIButton& other)
        : Behaviour<UIButton>(other), interactable(other.interactable), pressedTint(other.pressedTint),
          disabledTint(other.disabledTint)
    {}

    bool IsPressed() const { return m_pressCount > 0; }
    // Interactable here and in every group above.
    bool IsInteractable() const;

private:
    friend class UiSystem;
    int m_pressCount = 0;
};

// A link inside a text label: a child widget of the label covering the link's words, and the link's
// identifier (its address). The label stays one piece of text to whoever reads it; the spans say
// where its links are.
class UITextLinkSpan final : public Behaviour<UITextLinkSpan> {
public:
    std::string linkId;
};

// Receives a click (press and release on it) with the pointer position, for widgets that are not
// buttons: text links, tap detectors.
class UIPointerClick final : public Behaviour<UIPointerClick> {
public:
    Event<Vec2> onPointerClick;
    UIPointerClick() = default;
    UIPointerClick(const UIPointerClick& other) : Behaviour<UIPointerClick>(other) {}
};

namespace UI {
// Product of the alphas of every group from the object up; 1 without groups.
float GroupAlpha(const GameObject& object);
bool GroupInteractable(const GameObject& object);
bool GroupBlocksRaycasts(const GameObject& object);
// The topmost active raycast target (image, or text asking for it) under the pixel, in drawing order
// across the active scene's canvases; null when none.
GameObject* RaycastTarget(Vec2 pixel);
// Whether a pointer at this pixel is over a control of the active scene.
bool IsPointerOver(Vec2 pixel);
// Canvases of the scene that are active, in drawing order (lowest sortingOrder first).
std::vector<Canvas*> ActiveCanvases(const Scene& scene);
// Clicks the button as a tap at its centre would: only when the button itself is what a finger
// there would press (visible, interactable, not covered). Keys go through this so they obey the
// same rules as fingers. Returns whether the button was clicked.
bool ClickAsTap(UIButton& button);
// Index among the label's link spans (active ones, in hierarchy order) of the one under the
// pixel, -1 for none; linkId receives its identifier when given.
int FindIntersectingLink(const UIText& text, Vec2 pixel, std::string* linkId = nullptr);
// The topmost active canvas that covers the screen, or null.
Canvas* ScreenCover(const Scene& scene);
} // namespace UI

// Turns this frame's presses into clicks and installs the pointer-over-UI query. Canvases start
// it on their own; UI::Install is there for scenes that want it earlier.
class UiSystem final : public FrameSystem {
public:
    static constexpr eFrameSystem ORDER = eFrameSystem::UiClicks;
    explicit UiSystem(Scene& scene);
    void Advance(float deltaTime) override;

private:
    struct Press {
        int pointer;            // finger id, or -1 for the mouse
        Ref<GameObject> target; // object holding the button or click receiver
    };
    void Down(int pointer, Vec2 pixel);
    void Up(int pointer, Vec2 pixel, bool cancelled);
    static GameObject* PressTargetAt(Vec2 pixel);

    Scene& m_scene;
    std::vector<Press> m_presses;
};

namespace UI {
void Install(Scene& scene);
}
