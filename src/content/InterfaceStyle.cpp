/*
 * Builds the shared widget shapes out of child images on a parent builder. Cards are assembled
 * from nine stretched pieces, laid down twice: first for the shadow, then for the face. Buttons
 * instead carry one sprite on the object that takes the touch, with a passive icon or label on top
 * so that it doesn't swallow the press. The card and button functions return the outer object,
 * ready for the caller to place and fill.
 */
#include "content/InterfaceStyle.h"

#include <algorithm>

namespace InterfaceStyle {

// Corners keep their size, edges stretch along one axis and the centre along both. In a 300 by 200
// parent with corners of 40, the bottom edge is 220 by 40 and the centre 220 by 120.
void NineSlice(const WidgetBuilder& w, const UiIcons::NineSlice& s, float corner, Rgba color)
{
    const float c = corner;
    // Corners: bottom-left, bottom-right, top-right, top-left.
    const Vec2 cornerAt[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Using the same point as anchor and pivot keeps each corner piece inside the parent.
    for (int i = 0; i < 4; ++i)
        w.Child("corner").Anchor(cornerAt[i]).Pivot(cornerAt[i]).Size(c, c).Image(s.corner[i], color).Passive();
    // On a stretched axis Size is added to the parent's length, hence the negative values. Edges
    // run bottom, right, top, left, and the slice indices must follow that order.
    w.Child("edge").Anchors({0, 0}, {1, 0}).Pivot({0.5f, 0}).Size(-2 * c, c).Image(s.edge[0], color).Passive();
    w.Child("edge").Anchors({1, 0}, {1, 1}).Pivot({1, 0.5f}).Size(c, -2 * c).Image(s.edge[1], color).Passive();
    w.Child("edge").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(-2 * c, c).Image(s.edge[2], color).Passive();
    w.Child("edge").Anchors({0, 0}, {0, 1}).Pivot({0, 0.5f}).Size(c, -2 * c).Image(s.edge[3], color).Passive();
    w.Child("centre").Stretch().Size(-2 * c, -2 * c).Image(s.centre, color).Passive();
}

WidgetBuilder Card(const WidgetBuilder& parent, std::string name, Vec2 size, float radius, Rgba color)
{
    WidgetBuilder card = parent.Child(std::move(name)).Size(size.x, size.y);
    // The shadow reaches one corner radius past the card, a little lower than it.
    const float drop = radius * 0.35f;
    // With a radius of 40 the drop is 14: the shadow reaches 40 past the sides, 54 below and 26
    // above.
    WidgetBuilder shadow = card.Child("shadow").Stretch().Offsets({-radius, -radius - drop}, {radius, radius - drop});
    // Its corners span the blur and the corner radius; on a small card they meet halfway, not past.
    const float corner = std::min(radius * 2.02f, (std::min(size.x, size.y) + 2.0f * radius) * 0.5f);
    // A 60 by 60 card with radius 40 has a 140-unit shadow, so its corners are held to 70 instead
    // of 80.8. The shadow goes in before the face, which then covers its middle.
    NineSlice(shadow, UiIcons::SoftShadow(), corner, Rgba(0.10f, 0.12f, 0.25f, 0.22f));
    NineSlice(card, UiIcons::RoundedRect(), radius, color);
    return card;
}

WidgetBuilder RoundButton(const WidgetBuilder& parent, std::string name, float size, std::shared_ptr<Sprite> icon,
                          float iconSize, Rgba face, Rgba iconColor)
{
    WidgetBuilder button = parent.Child(std::move(name)).Size(size, size).Image(UiIcons::Disc(), face).Button();
    // The disc sits a touch above the middle of its sprite, over its shadow.
    button.Child("icon").Position(0, size * 0.02f).Size(iconSize, iconSize).Image(std::move(icon), iconColor).Passive();
    return button;
}

WidgetBuilder PillButton(const WidgetBuilder& parent, std::string name, int width, int height, Rgba color,
                         std::string label, float fontSize, Rgba labelColor)
{
    WidgetBuilder button = parent.Child(std::move(name))
                               .Size(static_cast<float>(width), static_cast<float>(height))
                               .Image(UiIcons::Pill(width, height, true), color)
                               .Button();
    // The label is narrower than the button by 0.6 of the height, which keeps text off the round
    // ends: a 400 by 100 button leaves 340 units, 30 free on each side.
    button.Child("label")
        .Stretch()
        .Position(0, PILL_BODY_OFFSET)
        .Size(-2.0f * static_cast<float>(height) * 0.3f, 0)
        .Text(std::move(label), fontSize, labelColor)
        .AutoSize(fontSize * 0.5f)
        .Passive();
    return button;
}

} // namespace InterfaceStyle
