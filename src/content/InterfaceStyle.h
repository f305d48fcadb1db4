#pragma once
// The look of the screen interface: its colours and the few widget shapes every panel is made of
// (cards, round icon buttons, pill buttons), built with the widget builder.
#include "content/UiIcons.h"
#include "content/WidgetBuilder.h"

#include <string>

namespace InterfaceStyle {

inline constexpr Rgba INK{0.231f, 0.267f, 0.400f, 1.0f};    // icons and body text
inline constexpr Rgba TITLE{0.180f, 0.192f, 0.282f, 1.0f};  // headings
inline constexpr Rgba SUBTLE{0.420f, 0.451f, 0.565f, 1.0f}; // captions
inline constexpr Rgba GREEN{0.184f, 0.749f, 0.443f, 1.0f};  // the way on
inline constexpr Rgba ORANGE{1.000f, 0.604f, 0.235f, 1.0f}; // advertisements
inline constexpr Rgba GOLD{1.000f, 0.761f, 0.204f, 1.0f};   // stars
inline constexpr Rgba BLUE{0.298f, 0.490f, 1.000f, 1.0f};   // progress
inline constexpr Rgba TRACK{0.863f, 0.882f, 0.925f, 1.0f};  // empty bars
inline constexpr Rgba DIM{0.070f, 0.080f, 0.150f, 0.55f};   // behind dialogs
inline constexpr Rgba WHITE{1.0f, 1.0f, 1.0f, 1.0f};

// The nine pieces of a rounded texture as children of `w`, filling it, with corners of `corner`
// canvas units; they let touches through.
void NineSlice(const WidgetBuilder& w, const UiIcons::NineSlice& slices, float corner, Rgba color);
// A rounded card of `size` with a soft shadow, centred on its anchor; the shape's pieces are its
// first children, so whatever is added after draws on top.
WidgetBuilder Card(const WidgetBuilder& parent, std::string name, Vec2 size, float radius, Rgba color = WHITE);
// A round button: `size` is its touch area, its face a disc with a shadow, and its first child
// ("icon") the icon image.
WidgetBuilder RoundButton(const WidgetBuilder& parent, std::string name, float size, std::shared_ptr<Sprite> icon,
                          float iconSize, Rgba face = WHITE, Rgba iconColor = INK);
// A pill-shaped button of width x height (shadow margin included) with a centred label.
WidgetBuilder PillButton(const WidgetBuilder& parent, std::string name, int width, int height, Rgba color,
                         std::string label, float fontSize, Rgba labelColor = WHITE);
// Vertical offset of a pill's visible body from its centre (its shadow margin is deeper below).
inline constexpr float PILL_BODY_OFFSET = UiIcons::PILL_MARGIN * 0.5f;

} // namespace InterfaceStyle
