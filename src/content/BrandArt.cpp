/*
 * Paints the brands' silhouettes and unit textures and registers them as resources. A silhouette
 * starts as a signed distance function, is scaled towards a common area, and is then painted white
 * with a soft edge. A unit texture comes from a named pattern evaluated for each pixel. Both are
 * made on first request and kept in static maps, so later requests share the same object. The
 * names appear in the lookup tables and again in Register, and the two must agree.
 */
#include "content/BrandArt.h"

#include "content/ArtCanvas.h"
#include "content/PaintArt.h"
#include "platform/engine/Resources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace ArtCanvas;

namespace {

using Shape = std::function<float(float, float)>; // signed distance in canvas units (-1..1 across)

float Heart(float x, float y)
{
    // Two round lobes running into a point: a circle on each side and the lines to the tip.
    const float px = std::fabs(x), py = y + 0.55f; // tip at the bottom, about 1.1 tall
    // Above this diagonal the nearest outline is the round lobe, centred at (0.25, 0.75) with
    // radius about 0.354. The input (0.5, 0.45) becomes (0.5, 1.0), which lies 0.354 from that
    // centre and so gives 0.
    if (px + py > 1.0f)
        return std::sqrt((px - 0.25f) * (px - 0.25f) + (py - 0.75f) * (py - 0.75f)) - std::sqrt(2.0f) / 4.0f;
    // Lower down, the nearest outline is either the notch at (0, 1) or the straight side px = py.
    // Here t is the closest spot on that side, stopped at the tip, and points with px above py are
    // outside.
    const float t = 0.5f * std::max(px + py, 0.0f);
    const float a = px * px + (py - 1.0f) * (py - 1.0f), b = (px - t) * (px - t) + (py - t) * (py - t);
    return std::sqrt(std::min(a, b)) * (px - py > 0.0f ? 1.0f : -1.0f);
}

float Star(float x, float y)
{
    std::vector<Vec2> points;
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and steps 36 degrees, with even points on the outer radius and odd
        // ones on the inner.
        const float a = PI / 2 + static_cast<float>(i) * PI / 5;
        const float r = i % 2 == 0 ? 0.78f : 0.36f;
        points.emplace_back(std::cos(a) * r, std::sin(a) * r - 0.04f);
    }
    return Polygon(points, x, y) - 0.03f; // rounded tips
}

float Bolt(float x, float y)
{
    // A fat zigzag: a wide band from the top down to a notch, then the spike to the point.
    static const std::vector<Vec2> points = {{-0.35f, 0.9f}, {0.8f, 0.9f},   {0.3f, 0.14f},  {0.88f, 0.14f},
                                             {-0.2f, -0.9f}, {0.02f, -0.1f}, {-0.88f, -0.1f}};
    return Polygon(points, x, y) - 0.02f;
}

float Crown(float x, float y)
{
    static const std::vector<Vec2> points = {{-0.62f, -0.42f}, {0.62f, -0.42f}, {0.68f, 0.36f}, {0.34f, 0.04f},
                                             {0.0f, 0.5f},     {-0.34f, 0.04f}, {-0.68f, 0.36f}};
    // Each min below adds a part to the silhouette, as a point inside one part is inside the
    // whole.
    float d = Polygon(points, x, y) - 0.02f;
    d = std::min(d, RoundedBox(x, y + 0.55f, 0.64f, 0.1f, 0.05f)); // the band
    d = std::min(d, Circle(x, y, -0.68f, 0.42f, 0.1f));            // jewels on the tips
    d = std::min(d, Circle(x, y, 0.0f, 0.58f, 0.11f));
    d = std::min(d, Circle(x, y, 0.68f, 0.42f, 0.1f));
    return d;
}

float Leaf(float x, float y)
{
    // A pointed oval (two arcs) along the diagonal, with a short stem at its foot.
    const float c = std::cos(PI / 4), s = std::sin(PI / 4);
    // Turns the point by 45 degrees so the blade's long axis lies along rx.
    const float rx = x * c + y * s, ry = -x * s + y * c;
    // The larger distance keeps only the overlap of the two circles. It is 1.634 - 1.11 = 0.524
    // thick to each side and comes to points about 1.2 from the middle.
    const float blade = std::max(Circle(rx, ry, 0.0f, -1.11f, 1.634f), Circle(rx, ry, 0.0f, 1.11f, 1.634f));
    const float stem = Capsule(x, y, -0.6f, -0.6f, -0.86f, -0.86f, 0.06f);
    return std::min(blade, stem);
}

const std::map<std::string, Shape>& Shapes()
{
    static const std::map<std::string, Shape> shapes = {
        {"heart", Heart}, {"star", Star}, {"bolt", Bolt}, {"crown", Crown}, {"leaf", Leaf}};
    return shapes;
}

// The scale at which the shape covers `area` of the canvas, so every brand has as much to paint,
// but never so large that it leaves the canvas's margin.
float ScaleForArea(const Shape& shape, float area)
{
    constexpr int N = 96;
    auto covered = [&](float scale) {
        int inside = 0;
        for (int j = 0; j < N; ++j)
            for (int i = 0; i < N; ++i) {
                const float x = (static_cast<float>(i) + 0.5f) / N * 2.0f - 1.0f;
                const float y = (static_cast<float>(j) + 0.5f) / N * 2.0f - 1.0f;
                // Dividing the point by the scale enlarges the shape; multiplying the result by it
                // turns the distance back into canvas units.
                inside += shape(x / scale, y / scale) * scale < 0.0f ? 1 : 0;
            }
        return static_cast<float>(inside) / (N * N);
    };
    // How far the shape reaches from the middle at scale 1.
    float extent = 0.0f;
    // Samples out to 2 units, twice the canvas's reach, so a shape that overflows the canvas at
    // scale 1 is still measured.
    for (int j = 0; j < N; ++j)
        for (int i = 0; i < N; ++i) {
            const float x = ((static_cast<float>(i) + 0.5f) / N * 2.0f - 1.0f) * 2.0f;
            const float y = ((static_cast<float>(j) + 0.5f) / N * 2.0f - 1.0f) * 2.0f;
            if (shape(x, y) < 0.0f)
                extent = std::max({extent, std::fabs(x), std::fabs(y)});
        }
    // Halves the range 24 times, relying on coverage growing with scale. An area that cannot be
    // reached ends at one of these bounds.
    float lo = 0.3f, hi = 1.6f;
    for (int k = 0; k < 24; ++k) {
        const float mid = (lo + hi) * 0.5f;
        (covered(mid) < area ? lo : hi) = mid;
    }
    // The margin wins over the area: a shape reaching 0.6 is held to scale 1.5, even if that
    // covers less than asked. With no sample inside, the limit is 1, which avoids dividing by
    // zero.
    return std::min((lo + hi) * 0.5f, extent > 0.0f ? 0.9f / extent : 1.0f);
}

std::shared_ptr<Sprite> MakeSilhouette(const std::string& name, const Shape& shape)
{
    const float scale = ScaleForArea(shape, BrandArt::SILHOUETTE_AREA);
    constexpr int SIZE = BrandArt::SILHOUETTE_PIXELS;
    const std::string textureName = "silhouette_" + name;
    auto tex = Paint(textureName.c_str(), SIZE, SIZE, [&](float u, float v) {
        const float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
        // The canvas is 2 units across, so 2 / SIZE is one pixel and the edge is 1.5 pixels wide.
        const float d = shape(x / scale, y / scale) * scale;
        // White all through: tints and the coverage count both rely on it.
        return Rgba(1, 1, 1, Coverage(d, 2.0f * 1.5f / SIZE));
    });
    // Pixels over canvas size gives the density at which the sprite spans the whole canvas.
    return WholeSprite(textureName.c_str(), tex, SIZE / PaintArt::CANVAS_SIZE);
}

// Seamless patterns for the top of a unit; the sides take the colour along the edge.
Rgba Pattern(const std::string& name, float u, float v)
{
    auto mix = [](Rgba a, Rgba b, float t) { return Rgba::Lerp(a, b, Math::Clamp01(t)); };
    // Fades each pattern to its base colour near the border, so opposite sides match and the
    // texture repeats without a seam. It is 1 up to 0.36 from the middle, one half at 0.43 and 0
    // at 0.5.
    const float edge = 1.0f - Smooth(0.36f, 0.5f, std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f)));
    if (name == "dots") {
        const Rgba base = FromHex(0xE6397A), dot = FromHex(0xFFE3EE);
        // Repeats a cell four times each way, measured from its middle: u = 0.3 gives 1.2, then
        // 0.2, then -0.3.
        const float fx = std::fmod(u * 4.0f, 1.0f) - 0.5f, fy = std::fmod(v * 4.0f, 1.0f) - 0.5f;
        const float d = std::sqrt(fx * fx + fy * fy) - 0.2f;
        return mix(base, dot, Coverage(d, 0.06f) * edge);
    }
    if (name == "stripes") {
        const Rgba base = FromHex(0xF2B705), stripe = FromHex(0xFFF4C9);
        const float t = std::fmod((u + v) * 4.0f, 1.0f);
        // Rising and falling steps leave a soft band over roughly the first two fifths of each
        // diagonal period.
        return mix(base, stripe, (Smooth(0.0f, 0.06f, t) - Smooth(0.36f, 0.42f, t)) * edge);
    }
    if (name == "checks") {
        const Rgba a = FromHex(0x2F7FE0), b = FromHex(0x6FB0FF);
        // Pixel centres stay below 1, so the cell indexes run from 0 to 3.
        const int cx = static_cast<int>(u * 4.0f), cy = static_cast<int>(v * 4.0f);
        return (cx + cy) % 2 == 0 ? a : mix(a, b, edge);
    }
    if (name == "waves") {
        const Rgba base = FromHex(0x8A3FFC), wave = FromHex(0xE2D2FF);
        // Six upright waves across u, each swayed sideways twice along v by the inner sine; only
        // the crests above 0.55 are coloured.
        const float w = std::sin((u * 2.0f + std::sin(v * PI * 2.0f * 2.0f) * 0.12f) * PI * 6.0f);
        return mix(base, wave, Smooth(0.55f, 0.8f, w) * edge);
    }
    if (name == "leaves") {
        const Rgba base = FromHex(0x2FA34F), leaf = FromHex(0xBFF0C8);
        const float fx = std::fmod(u * 3.0f, 1.0f) - 0.5f, fy = std::fmod(v * 3.0f, 1.0f) - 0.5f;
        const float c = std::cos(0.8f), s = std::sin(0.8f);
        const float rx = fx * c + fy * s, ry = -fx * s + fy * c;
        // The overlap of two circles again, here a small leaf turned by 0.8 radians in each of
        // nine cells.
        const float d = std::max(Circle(rx, ry, 0, -0.18f, 0.28f), Circle(rx, ry, 0, 0.18f, 0.28f));
        return mix(base, leaf, Coverage(d, 0.05f) * edge);
    }
    return Rgba::White();
}

} // namespace

namespace BrandArt {

std::shared_ptr<Sprite> Silhouette(const std::string& shape)
{
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    // The name is checked before the cache is touched, so an unknown one leaves no empty entry
    // behind.
    auto it = Shapes().find(shape);
    if (it == Shapes().end())
        return nullptr;
    auto& slot = cache[shape];
    if (!slot)
        slot = MakeSilhouette(shape, it->second);
    return slot;
}

std::shared_ptr<Texture> UnitTexture(const std::string& pattern)
{
    static std::map<std::string, std::shared_ptr<Texture>> cache;
    static const char* const known[] = {"dots", "stripes", "checks", "waves", "leaves"};
    // This check is what returns null for unknown names; Pattern itself would paint them plain
    // white.
    if (std::find(std::begin(known), std::end(known), pattern) == std::end(known))
        return nullptr;
    auto& slot = cache[pattern];
    if (!slot) {
        const std::string name = "dice_" + pattern;
        slot = Paint(name.c_str(), 128, 128, [&](float u, float v) { return Pattern(pattern, u, v); });
    }
    return slot;
}

void Register()
{
    // Registering asks for each item once, so this call paints whatever is not yet cached.
    for (const char* shape : {"heart", "star", "bolt", "crown", "leaf"})
        Resources::RegisterSprite(std::string("paint_brand/silhouette_") + shape, Silhouette(shape));
    for (const char* pattern : {"dots", "stripes", "checks", "waves", "leaves"})
        Resources::RegisterTexture(std::string("paint_brand/dice_") + pattern, UnitTexture(pattern));
}

} // namespace BrandArt
