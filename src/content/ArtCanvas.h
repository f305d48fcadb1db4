#pragma once
// Drawing helpers shared by the content files that paint textures in code.
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"

#include <functional>
#include <memory>
#include <vector>

namespace ArtCanvas {

// A texture painted per pixel; the painter gets the pixel centre in 0..1 (y up) and returns RGBA.
std::shared_ptr<Texture> Paint(const char* name, int width, int height, const std::function<Rgba(float, float)>& f);
std::shared_ptr<Sprite> WholeSprite(const char* name, std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                    Vec2 pivot = {0.5f, 0.5f});
Rgba FromHex(uint32_t hex, float alpha = 1.0f);

float Smooth(float edge0, float edge1, float x);
// Signed distances (negative inside).
float RoundedBox(float x, float y, float halfWidth, float halfHeight, float radius);
float Circle(float x, float y, float cx, float cy, float r);
float Capsule(float x, float y, float ax, float ay, float bx, float by, float r);
float Polygon(const std::vector<Vec2>& points, float x, float y);
// Coverage of a shape at a signed distance, with an edge about `width` wide.
inline float Coverage(float distance, float width) { return Math::Clamp01(0.5f - distance / width); }

} // namespace ArtCanvas
