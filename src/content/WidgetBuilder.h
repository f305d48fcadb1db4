#pragma once
// Builds screen widgets one readable line at a time, for the HUD and the dialogs:
//
//     WidgetBuilder canvas = CanvasWidget(scene, "Canvas", 10);
//     WidgetBuilder dialog = canvas.Child("dialog_rate_me").Stretch().Group().Image(DIM).Active(false);
//     WidgetBuilder box = dialog.Child("box").Anchor({0.5f, 0.5f}).Size(900, 620).Image(PANEL);
//     box.Child("title").Anchor({0.5f, 0.8f}).Size(820, 100).Text("Rate us!", 64);
//     for (int i = 0; i < 5; ++i)
//         stars[i] = box.Child("star" + Str(i + 1)).Anchor({0.1f + 0.2f * i, 0.4f}).Size(140, 140)
//                        .Image(starSprite).Button().Get<UIButton>();
//     auto* progress = hud.Child("fill").Stretch().Image(GREEN).Fill(eFillMethod::Horizontal, 0).Get<UIImage>();
//
// A new widget has the engine's rect defaults: both anchors and the pivot in the middle of its
// parent, 100 x 100. Units are the canvas's reference pixels (1080 x 1920, origin bottom-left, y up).
// Each step adds its component the first time and changes that same component after, so a later
// Image() recolours rather than stacking a second image. The builder is a light handle: copy it, keep
// it to add children, or drop it; the objects belong to the scene.
#include "platform/engine/Math.h"
#include "platform/engine/UiWidgets.h"

#include <memory>
#include <string>
#include <utility>

class WidgetBuilder {
public:
    // A widget named `name` under `parent` (a canvas or another widget), in the parent's scene.
    WidgetBuilder(Transform& parent, std::string name);
    // Continues with a widget that already exists (it gets a rect transform if it has none).
    explicit WidgetBuilder(GameObject& existing);

    // --- Placement in the parent's rectangle.
    // Both anchors on one point: the widget keeps its size wherever the parent's rectangle goes.
    WidgetBuilder& Anchor(Vec2 point);
    // A span of the parent (fractions, lower-left and upper-right): the widget stretches with it.
    WidgetBuilder& Anchors(Vec2 min, Vec2 max);
    // Fills the parent exactly.
    WidgetBuilder& Stretch();
    // Size beyond the anchors' span: the whole size for one anchor point, a margin (negative shrinks)
    // for a span.
    WidgetBuilder& Size(float width, float height);
    // Point of the widget (fractions of its own rectangle) that sits at the anchor and that it scales about.
    WidgetBuilder& Pivot(Vec2 pivot);
    // The pivot's offset from the point its anchors give it.
    WidgetBuilder& Position(float x, float y);
    // The other way of saying size and position: corners' offsets from the anchors.
    WidgetBuilder& Offsets(Vec2 lowerLeft, Vec2 upperRight);

    // --- What it shows.
    // A plain rectangle in the colour, or the sprite tinted by it.
    WidgetBuilder& Image(Rgba color);
    WidgetBuilder& Image(std::shared_ptr<Sprite> sprite, Rgba color = Rgba::White());
    // Draws only part of the image: progress bars, radial timers.
    WidgetBuilder& Fill(eFillMethod method, float amount, bool reversed = false);
    WidgetBuilder& PreserveAspect();
    // Bold text, centred in the widget's rectangle; fontSize is the cap height.
    WidgetBuilder& Text(std::string text, float fontSize, Rgba color = Rgba::White());
    WidgetBuilder& Align(eTextAlignment alignment, eTextVerticalAlignment vertical = eTextVerticalAlignment::Middle);
    WidgetBuilder& Regular(); // not bold
    // Shrinks the font, down to minFontSize, until the text fits.
    WidgetBuilder& AutoSize(float minFontSize);

    // --- How it takes touches and fades.
    // The image and text added so far let touches through to what lies below.
    WidgetBuilder& Passive();
    // A button, pressed through its image (made a touch target again if Passive() had let touches
    // through); one with no image yet gets a clear one as its touch area.
    WidgetBuilder& Button();
    // Reports taps on the widget with the pointer position: tap-anywhere panels, text links.
    WidgetBuilder& PointerClick();
    // Opacity (and touch blocking) for the widget and everything under it.
    WidgetBuilder& Group(float alpha = 1.0f);
    WidgetBuilder& Active(bool active);

    // --- Going on.
    WidgetBuilder Child(std::string name) const { return WidgetBuilder(transform(), std::move(name)); }
    // Any other component: the panel's own controller, an animation player.
    template <class T>
    T* Add() const
    {
        return m_object->AddComponent<T>();
    }
    template <class T>
    T* Get() const
    {
        return m_object->GetComponent<T>();
    }
    GameObject* gameObject() const { return m_object; }
    Transform& transform() const { return m_object->transform(); }
    RectTransform* rect() const { return m_rect; }

private:
    template <class T>
    T* Ensure();

    GameObject* m_object;
    RectTransform* m_rect;
};

// A widget under a canvas or another widget: Widget(*panel, "title").Anchor(...).Text(...).
inline WidgetBuilder Widget(GameObject& parent, std::string name)
{
    return WidgetBuilder(parent.transform(), std::move(name));
}
// A root canvas at the top of the scene, covering the screen; higher sorting orders draw on top.
WidgetBuilder CanvasWidget(Scene& scene, std::string name, int sortingOrder);
