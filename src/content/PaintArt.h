#pragma once
// Art and sound of the painting bonus and the celebration, made in code and cached.
#include "platform/engine/Audio.h"
#include "platform/engine/Rendering.h"

#include <memory>

namespace PaintArt {

constexpr float CANVAS_SIZE = 0.9f; // world units across: just inside the top of a unit

std::shared_ptr<Sprite> CanvasSprite(); // "sprites/canvas": exact white, softly rounded corners
std::shared_ptr<Sprite> SplatSprite();  // a white paint blot with droplets, tinted by the paint
std::shared_ptr<Sprite> CanShadowSprite();
std::shared_ptr<Sprite> CanSprite();       // the spray can, pivot at the nozzle
std::shared_ptr<Sprite> CanColorSprite();  // the can's cap and label, white to take the paint
std::shared_ptr<Sprite> SprayConeSprite(); // pivot at the narrow end, one unit long along +x
std::shared_ptr<Sprite> AimSprite();
// One unit long and one unit across, pivot at the middle of its top edge: full shade there, none at
// the bottom edge. Scaled into a thin strip, it is a soft shadow along an edge.
std::shared_ptr<Sprite> ShadeStripSprite();
// Three units across with a one-unit square hole in the middle, drawn without filtering so the
// hole's edges are exact: a mask that keeps what lies on a square sheet and hides what spills off it.
std::shared_ptr<Sprite> FrameMaskSprite();
std::shared_ptr<Texture> PuffTexture();  // a soft cloud for smoke and puffs
std::shared_ptr<Texture> SparkTexture(); // a bright streaked star for fireworks and sparkles

std::shared_ptr<Sprite> BlackHoleGlowSprite();
std::shared_ptr<Sprite> BlackHoleSwirlSprite();
std::shared_ptr<Sprite> BlackHoleCoreSprite();

std::shared_ptr<const AudioClip> SpraySound();  // "spray": a short hiss of the can
std::shared_ptr<const AudioClip> WhooshSound(); // "whoosh": a unit rushing into the black hole

} // namespace PaintArt
