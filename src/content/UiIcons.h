#pragma once
// The screen interface's art, drawn in code and cached: rounded-panel pieces, soft shadows and the
// icons. Icons are white shapes on transparent ground (tint them with the image colour) unless
// they say otherwise.
#include "platform/engine/Rendering.h"

#include <memory>

namespace UiIcons {

// Nine pieces of a rounded rectangle (corners, edges, centre) from one small texture, so a panel
// of any size keeps round corners; see InterfaceWidgets for how they are laid out.
struct NineSlice {
    std::shared_ptr<Sprite> corner[4]; // bottom-left, bottom-right, top-right, top-left
    std::shared_ptr<Sprite> edge[4];   // bottom, right, top, left (one texel wide across)
    std::shared_ptr<Sprite> centre;
};
// A solid rounded rectangle.
const NineSlice& RoundedRect();
// A soft shadow for a rounded rectangle whose blur equals its corner radius.
const NineSlice& SoftShadow();

// A white disc with a soft shadow under it, for round buttons (tint it; the shadow takes the tint's
// darkness). The disc fills the middle DISC_FRACTION of the sprite's width.
constexpr float DISC_FRACTION = 0.84f;
std::shared_ptr<Sprite> Disc();
// A white pill (fully rounded ends) drawn at exactly width x height texels, so it can stand for a
// widget of that size in canvas units without stretching its ends; with a shadow it keeps a margin
// of PILL_MARGIN on the sides and top and twice that at the bottom. Cached per size.
constexpr int PILL_MARGIN = 14;
std::shared_ptr<Sprite> Pill(int width, int height, bool shadow);

std::shared_ptr<Sprite> Gear();
std::shared_ptr<Sprite> Restart();
std::shared_ptr<Sprite> Undo();
// The undo arrow with an orange video badge: an undo paid with an advertisement (in colour).
std::shared_ptr<Sprite> UndoVideo();
std::shared_ptr<Sprite> Video();
std::shared_ptr<Sprite> Skip();
std::shared_ptr<Sprite> StarFilled();
std::shared_ptr<Sprite> StarOutline();
std::shared_ptr<Sprite> Close();
std::shared_ptr<Sprite> SoundOn();
std::shared_ptr<Sprite> SoundOff();
std::shared_ptr<Sprite> VibrationOn();
std::shared_ptr<Sprite> VibrationOff();
std::shared_ptr<Sprite> Shield(); // a shield with a tick, for the privacy dialog
std::shared_ptr<Sprite> Ring();   // a soft ring, for pulses
std::shared_ptr<Sprite> Hand();   // the pointing hand (in colour)
std::shared_ptr<Sprite> Heart();

} // namespace UiIcons
