#pragma once
// The game's art and sound, all made in code and cached: call any function any number of times
// and get the same shared asset.
#include "platform/engine/Audio.h"
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

#include <cstdint>
#include <memory>

namespace Art {

// A colour channel in 0..1 as a texture byte, rounded to the nearest; out-of-range values clamp.
uint8_t ChannelByte(float value);

// One unit: a rounded flat piece, footprint about 0.92 x 0.92, 0.2 thick (y -0.1..0.1), centred.
std::shared_ptr<Mesh> PieceMesh();
// The quiet square under a board cell: 1 x 1 footprint, thin, top face at y = 0.
std::shared_ptr<Mesh> BoardTileMesh();

// "lit" material with "_Color" for a power of two from 1 to 8192 (others take the nearest lower).
std::shared_ptr<Material> NumberMaterial(int number);
// Each number has its own hue, and neighbouring numbers also differ clearly in lightness, so
// players who cannot tell the hues apart still tell neighbours apart.
Rgba NumberColor(int number);
// Colour of the number written on a stack of that number: readable on its piece colour.
Rgba NumberTextColor(int number);
std::shared_ptr<Material> BoardTileMaterial();

std::shared_ptr<Sprite> GlowSprite();  // soft white glow around a piece, 1.5 units wide; tint it
std::shared_ptr<Sprite> HandSprite();  // tutorial hand, pivot at the fingertip, ~0.8 units tall
std::shared_ptr<Sprite> WhiteSprite(); // 1 x 1 unit plain white square for UI and masks

std::shared_ptr<const AudioClip> ClickSound();   // "click"
std::shared_ptr<const AudioClip> LandingSound(); // "turn_sandwich", soft

Rgba BackdropColor();                                 // the light backdrop
std::shared_ptr<Material> BackdropMaterial();         // plain: "unlit" with "_Color" and "_MainTex"
std::shared_ptr<Material> BackdropGradientMaterial(); // "gradient": "_ColorA" bottom, "_ColorB" top

} // namespace Art
