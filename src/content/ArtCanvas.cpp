/*
 * Turns colour formulas into pixels and supplies the shapes they are built from. Paint runs a
 * callback at each pixel centre and stores the result as bytes, and WholeSprite wraps a finished
 * texture at its full size. Because the shape functions share one sign convention, callers can
 * join shapes with min, overlap them with max and grow one by subtracting a constant.
 */
#include "content/ArtCanvas.h"

#include <algorithm>
#include <cmath>

namespace ArtCanvas {

std::shared_ptr<Texture> Paint(const char* name, int width, int height, const std::function<Rgba(float, float)>& f)
{
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = width;
    t->height = height;
    t->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = f((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                             (static_cast<float>(y) + 0.5f) / static_cast<float>(height));
            // The row with the smallest y is stored first, so with y up the bottom row leads.
            uint8_t* p = &t->rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // Clamping keeps the cast within a byte, and adding 0.5 rounds to nearest: 0.5 gives
            // 127.5, then 128.
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
            p[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
    return t;
}

std::shared_ptr<Sprite> WholeSprite(const char* name, std::shared_ptr<Texture> texture, float pixelsPerUnit, Vec2 pivot)
{
    auto s = std::make_shared<Sprite>();
    s->name = name;
    // The size must be read before the move below empties the pointer.
    s->width = static_cast<float>(texture->width);
    s->height = static_cast<float>(texture->height);
    s->texture = std::move(texture);
    s->pivot = pivot;
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

Rgba FromHex(uint32_t hex, float alpha)
{
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

float Smooth(float edge0, float edge1, float x)
{
    // The two edges must differ, or this divides by zero.
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float RoundedBox(float x, float y, float halfWidth, float halfHeight, float radius)
{
    // Measures from the box shrunk by the radius, then takes the radius off again. With half sizes
    // 0.64 and 0.1 and radius 0.05, the point (0.64, 0) gives qx 0.05 and a result of 0, on the
    // outline.
    const float qx = std::fabs(x) - (halfWidth - radius), qy = std::fabs(y) - (halfHeight - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Circle(float x, float y, float cx, float cy, float r)
{
    const float dx = x - cx, dy = y - cy;
    return std::sqrt(dx * dx + dy * dy) - r;
}

float Capsule(float x, float y, float ax, float ay, float bx, float by, float r)
{
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // Nearest point along the segment, held between its ends; the ends must differ.
    const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    const float ex = px - dx * h, ey = py - dy * h;
    return std::sqrt(ex * ex + ey * ey) - r;
}

float Polygon(const std::vector<Vec2>& v, float x, float y)
{
    // Distance to the nearest edge, signed by the even-odd rule.
    const Vec2 p(x, y);
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // Needs at least one point, and neighbours that differ. The sign flips once for each edge
    // crossed at this height, so an odd number of crossings ends negative.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i], w = p - v[i];
        const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            s = -s;
    }
    return s * std::sqrt(d);
}

} // namespace ArtCanvas
