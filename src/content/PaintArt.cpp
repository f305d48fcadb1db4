/*
 * Paints the sprites and particle textures of the painting scene and synthesises its two sounds,
 * all from formulas. Each public function builds its result on the first call, keeps it in a local
 * static and returns that same shared object afterwards, so a change made through one pointer
 * shows everywhere. Shapes are signed distances, negative inside, which become soft-edged alpha;
 * the smaller of two distances joins shapes and the larger intersects them. The sounds run seeded
 * noise through band-pass filters and shape it with an envelope.
 */
#include "content/PaintArt.h"

#include "content/ArtCanvas.h"

#include <algorithm>
#include <cmath>

using namespace ArtCanvas;

namespace {

constexpr int RATE = 44100;

// Advances a linear congruential generator that wraps at 32 bits. The weak low 8 bits are dropped,
// and the remaining 24 fit a float exactly, giving values from -1 up to just below 1.
float Noise(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
}

// A resonant band-pass, one sample at a time (state-variable form).
struct BandPass {
    // Filter memory carried from sample to sample, so each band needs its own instance, stepped
    // once per sample in order.
    float low = 0.0f, band = 0.0f;
    // Here q is damping, not sharpness: a smaller value gives a narrower band that rings more.
    float Step(float in, float cutoff, float q)
    {
        // The cutoff is capped at 8820 Hz, which holds f to about 1.18, because this filter form
        // becomes unstable when f grows too large.
        const float f = 2.0f * std::sin(PI * std::min(cutoff, RATE * 0.2f) / RATE);
        low += f * band;
        const float high = in - low - q * band;
        band += f * high;
        return band;
    }
};

float Hash(float x, float y)
{
    // Equal inputs give equal results, so the pattern is repeatable. Subtracting the floor also
    // brings negative values into 0 to 1.
    const float h = std::sin(x * 127.1f + y * 311.7f) * 43758.5453f;
    return h - std::floor(h);
}

} // namespace

namespace PaintArt {

std::shared_ptr<Sprite> CanvasSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int SIZE = 256;
        auto tex = Paint("canvas", SIZE, SIZE, [](float u, float v) {
            // The box fills the whole texture in -1 to 1 coordinates, where one texel is 2 / SIZE.
            // Adding that to the distance pulls the edge in by a texel, leaving room for it to
            // fade before the border.
            const float d = RoundedBox(u * 2 - 1, v * 2 - 1, 1.0f, 1.0f, 0.06f);
            return Rgba(1, 1, 1, Coverage(d + 2.0f / SIZE, 2.0f * 1.5f / SIZE));
        });
        // Texels divided by world size gives pixels per unit, so the sprite is CANVAS_SIZE units
        // across.
        return WholeSprite("canvas", tex, SIZE / CANVAS_SIZE);
    }();
    return sprite;
}

std::shared_ptr<Sprite> SplatSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int SIZE = 128;
        auto tex = Paint("splat", SIZE, SIZE, [](float u, float v) {
            const float x = u * 2 - 1, y = v * 2 - 1;
            // The angle is multiplied by whole numbers in the rim formula, so the outline closes
            // without a seam where atan2 jumps from pi to -pi. The waves add up to at most 0.15,
            // keeping the rim between 0.41 and 0.71.
            const float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
            // A blot with a wobbling rim, and a few droplets thrown around it.
            const float rim = 0.56f + 0.07f * std::sin(a * 5.0f + 0.6f) + 0.05f * std::sin(a * 9.0f + 2.1f) +
                              0.03f * std::sin(a * 14.0f);
            float d = r - rim;
            const float drops[][3] = {{0.72f, 0.38f, 0.09f},
                                      {-0.66f, 0.52f, 0.07f},
                                      {-0.2f, -0.8f, 0.08f},
                                      {0.58f, -0.62f, 0.06f},
                                      {-0.83f, -0.18f, 0.05f}};
            // The droplets reach no further than about 0.91 from the centre, so the texture border
            // doesn't cut them.
            for (const auto& dr : drops)
                d = std::min(d, Circle(x, y, dr[0], dr[1], dr[2]));
            return Rgba(1, 1, 1, Coverage(d, 2.0f * 1.2f / SIZE));
        });
        return WholeSprite("splat", tex, SIZE / 0.5f);
    }();
    return sprite;
}

namespace {

// Can shapes are measured in texels, with y going up. The three can sprites share this size, pivot
// and scale so that they line up when stacked; change them together.
constexpr int CAN_W = 80, CAN_H = 176;
// The pivot is the left tip of the nozzle, so placing or turning the sprite moves the can around
// the point where paint comes out.
const Vec2 CAN_PIVOT{10.0f / CAN_W, 154.0f / CAN_H};
constexpr float CAN_PPU = CAN_H / 0.36f;

// RoundedBox takes half sizes: the body covers x 13 to 67 and y 8 to 136. The cap starts at y 134,
// overlapping it by two texels so no gap shows.
float CanBody(float x, float y) { return RoundedBox(x - 40, y - 72, 27, 64, 12); }
float CanCap(float x, float y) { return RoundedBox(x - 40, y - 148, 19, 14, 6); }
float CanNozzle(float x, float y) { return RoundedBox(x - 20, y - 154, 10, 4, 2); }
// Intersects the body with a band 30 texels either side of y 68, so the label spans y 38 to 98 and
// follows the can's sides.
float CanLabel(float x, float y) { return std::max(CanBody(x, y), std::fabs(y - 68) - 30); }

} // namespace

std::shared_ptr<Sprite> CanSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        auto tex = Paint("spray_can", CAN_W, CAN_H, [](float u, float v) {
            const float x = u * CAN_W, y = v * CAN_H;
            const float body = Coverage(CanBody(x, y), 1.2f);
            const float cap = Coverage(CanCap(x, y), 1.2f);
            const float nozzle = Coverage(CanNozzle(x, y), 1.2f);
            // Subtracting 2 grows the joined shape by two texels. Only this sets the alpha, and
            // the colour starts out dark, so the extra rim shows as an outline.
            const float outline = Coverage(std::min({CanBody(x, y), CanCap(x, y), CanNozzle(x, y)}) - 2.0f, 1.2f);
            // Brushed metal: a bright band on the left, darker toward the right.
            const float shade = 0.62f + 0.36f * std::exp(-std::pow((x - 26) / 9.0f, 2.0f)) - 0.18f * Smooth(40, 66, x);
            Rgba c = Rgba::Lerp(FromHex(0x2A2F45), Rgba(shade, shade * 1.01f, shade * 1.05f, 1), body);
            c = Rgba::Lerp(c, FromHex(0x3A3F58), std::max(cap, nozzle) * 0.9f);
            return Rgba(c.r, c.g, c.b, outline);
        });
        return WholeSprite("spray_can", tex, CAN_PPU, CAN_PIVOT);
    }();
    return sprite;
}

std::shared_ptr<Sprite> CanColorSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        auto tex = Paint("spray_can_color", CAN_W, CAN_H, [](float u, float v) {
            const float x = u * CAN_W, y = v * CAN_H;
            const float label = Coverage(CanLabel(x, y), 1.2f);
            // Adding 2.5 shrinks the cap, which leaves a dark border of the can underneath visible
            // around the colour.
            const float cap = Coverage(CanCap(x, y) + 2.5f, 1.2f);
            // A highlight stripe keeps the painted label looking round.
            const float k = 0.82f + 0.18f * std::exp(-std::pow((x - 27) / 7.0f, 2.0f));
            // Grey rather than plain white, so a tint multiplied in keeps the highlight: full
            // strength at x 27, falling to 0.82 away from it.
            return Rgba(k, k, k, std::max(label, cap));
        });
        return WholeSprite("spray_can_color", tex, CAN_PPU, CAN_PIVOT);
    }();
    return sprite;
}

std::shared_ptr<Sprite> CanShadowSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        auto tex = Paint("spray_can_shadow", CAN_W, CAN_H, [](float u, float v) {
            const float x = u * CAN_W, y = v * CAN_H;
            const float d = std::min({CanBody(x, y), CanCap(x, y)});
            // The shadow begins to fade 6 texels inside the outline and is gone 8 outside it, with
            // an alpha of 0.35 at most.
            return Rgba(0.1f, 0.12f, 0.2f, 0.35f * (1.0f - Smooth(-6.0f, 8.0f, d)));
        });
        return WholeSprite("spray_can_shadow", tex, CAN_PPU, CAN_PIVOT);
    }();
    return sprite;
}

std::shared_ptr<Sprite> SprayConeSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int W = 128, H = 64;
        auto tex = Paint("spray_cone", W, H, [](float u, float v) {
            const float y = v * 2 - 1;
            const float width = 0.12f + 0.88f * u; // narrow at the nozzle, wide at the canvas
            // Measured against the local width, so the soft rim widens with the cone. The width
            // starts at 0.12, which keeps the division away from zero at the nozzle.
            const float across = 1.0f - Smooth(0.55f, 1.0f, std::fabs(y) / width);
            const float along = Smooth(0.0f, 0.12f, u) * (0.55f + 0.45f * (1.0f - u));
            // Flooring gives one value per cell of a 40 by 20 grid, so the grain appears as
            // specks, dimming the spray by up to a fifth.
            const float grain = 0.8f + 0.2f * Hash(std::floor(u * 40), std::floor(v * 20));
            return Rgba(1, 1, 1, across * along * grain * 0.75f);
        });
        // One unit long with the pivot at the nozzle end, so scaling it along x sets the reach of
        // the spray while the start stays put.
        return WholeSprite("spray_cone", tex, W / 1.0f, {0.0f, 0.5f});
    }();
    return sprite;
}

std::shared_ptr<Sprite> AimSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int SIZE = 64;
        auto tex = Paint("aim", SIZE, SIZE, [](float u, float v) {
            const float r = std::sqrt((u * 2 - 1) * (u * 2 - 1) + (v * 2 - 1) * (v * 2 - 1));
            const float ring = Coverage(std::fabs(r - 0.78f) - 0.08f, 0.05f);
            // The halo is twice as wide as the ring and dark, so the white ring still stands out
            // on pale paint. It spans 0.62 to 0.94 of the radius, the ring 0.70 to 0.86.
            const float halo = Coverage(std::fabs(r - 0.78f) - 0.16f, 0.08f);
            const Rgba dark = FromHex(0x2A2F45);
            const Rgba c = Rgba::Lerp(dark, Rgba::White(), ring);
            return Rgba(c.r, c.g, c.b, std::max(ring, halo * 0.35f) * 0.9f);
        });
        return WholeSprite("aim", tex, SIZE / 0.14f);
    }();
    return sprite;
}

std::shared_ptr<Sprite> ShadeStripSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        auto tex = Paint("shade_strip", 32, 32, [](float, float v) {
            const float k = Smooth(0.0f, 1.0f, v); // v = 1 at the top edge
            return Rgba(1, 1, 1, k * k);
        });
        // One unit square and hung from the middle of its top edge, so scaling in y extends it
        // downwards only.
        return WholeSprite("shade_strip", tex, 32.0f, {0.5f, 1.0f});
    }();
    return sprite;
}

std::shared_ptr<Sprite> FrameMaskSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        auto tex = Paint("frame_mask", 3, 3, [](float u, float v) {
            // Only the middle one of the nine texels passes, making a square hole in an opaque
            // frame.
            const bool middle = u > 1.0f / 3 && u < 2.0f / 3 && v > 1.0f / 3 && v < 2.0f / 3;
            return Rgba(1, 1, 1, middle ? 0.0f : 1.0f);
        });
        // Linear filtering would blend the hole into its neighbours when the tiny texture is
        // enlarged; nearest sampling keeps the edge hard.
        tex->linearFilter = false;
        // At one pixel per unit the frame is 3 units wide around a hole of 1 unit, so the scale
        // given to the sprite is the size of the hole.
        return WholeSprite("frame_mask", tex, 1.0f);
    }();
    return sprite;
}

std::shared_ptr<Texture> PuffTexture()
{
    static const std::shared_ptr<Texture> tex = [] {
        constexpr int SIZE = 64;
        return Paint("puff", SIZE, SIZE, [](float u, float v) {
            const float x = u * 2 - 1, y = v * 2 - 1;
            // Three soft lobes make a cloud rather than a dot.
            const float lobes = std::min({Circle(x, y, -0.25f, -0.1f, 0.5f), Circle(x, y, 0.25f, -0.05f, 0.48f),
                                          Circle(x, y, 0.0f, 0.25f, 0.5f)});
            // Opacity builds up slowly towards the lobe centres and ends 0.05 outside them, at
            // most 0.8 from the middle, well within the texture.
            const float a = 1.0f - Smooth(-0.45f, 0.05f, lobes);
            return Rgba(1, 1, 1, a);
        });
    }();
    return tex;
}

std::shared_ptr<Texture> SparkTexture()
{
    static const std::shared_ptr<Texture> tex = [] {
        constexpr int SIZE = 64;
        return Paint("spark", SIZE, SIZE, [](float u, float v) {
            const float x = u * 2 - 1, y = v * 2 - 1;
            const float r = std::sqrt(x * x + y * y);
            const float core = std::exp(-r * r * 18.0f);
            // Each ray is the product of a steep falloff across it and a gentle one along it; the
            // sum of the two makes a cross.
            const float rays = std::exp(-std::fabs(x) * 14.0f) * std::exp(-std::fabs(y) * 2.5f) +
                               std::exp(-std::fabs(y) * 14.0f) * std::exp(-std::fabs(x) * 2.5f);
            // The core and rays overlap in the middle, so their sum is capped at 1. The last
            // factor brings the rays to zero by radius 1, where they would otherwise end in a
            // visible cut.
            return Rgba(1, 1, 1, std::min(1.0f, core + rays * 0.6f) * (1.0f - Smooth(0.8f, 1.0f, r)));
        });
    }();
    return tex;
}

std::shared_ptr<Sprite> BlackHoleGlowSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int SIZE = 128;
        auto tex = Paint("black_hole_glow", SIZE, SIZE, [](float u, float v) {
            const float r = std::sqrt((u * 2 - 1) * (u * 2 - 1) + (v * 2 - 1) * (v * 2 - 1));
            const Rgba inner = FromHex(0xB46BFF), outer = FromHex(0x3D7BFF);
            const Rgba c = Rgba::Lerp(inner, outer, Smooth(0.35f, 0.9f, r));
            // A soft ring that is brightest at radius 0.52, not in the centre. The second factor
            // clears the faint remainder before the texture's edge.
            const float a = std::exp(-std::pow((r - 0.52f) / 0.22f, 2.0f)) * (1.0f - Smooth(0.85f, 1.0f, r));
            return Rgba(c.r, c.g, c.b, a * 0.9f);
        });
        // The glow is 2.6 units across, the swirl 1.9 and the core 1.25, so at equal scale they
        // nest with the dark core innermost.
        return WholeSprite("black_hole_glow", tex, SIZE / 2.6f);
    }();
    return sprite;
}

std::shared_ptr<Sprite> BlackHoleSwirlSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int SIZE = 128;
        auto tex = Paint("black_hole_swirl", SIZE, SIZE, [](float u, float v) {
            const float x = u * 2 - 1, y = v * 2 - 1;
            const float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
            // Three arms winding inward.
            const float arm = 0.5f + 0.5f * std::cos(a * 3.0f + std::log(std::max(r, 0.02f)) * 6.0f);
            const float band = Smooth(0.12f, 0.3f, r) * (1.0f - Smooth(0.7f, 0.98f, r));
            // Cubing keeps the pale colour to the crest of each arm: halfway up, at 0.5, only an
            // eighth of it is mixed in.
            const Rgba c = Rgba::Lerp(FromHex(0x5A2A9C), FromHex(0xE9D4FF), std::pow(arm, 3.0f));
            return Rgba(c.r, c.g, c.b, band * (0.35f + 0.65f * arm));
        });
        return WholeSprite("black_hole_swirl", tex, SIZE / 1.9f);
    }();
    return sprite;
}

std::shared_ptr<Sprite> BlackHoleCoreSprite()
{
    static const std::shared_ptr<Sprite> sprite = [] {
        constexpr int SIZE = 128;
        auto tex = Paint("black_hole_core", SIZE, SIZE, [](float u, float v) {
            const float r = std::sqrt((u * 2 - 1) * (u * 2 - 1) + (v * 2 - 1) * (v * 2 - 1));
            const Rgba c = Rgba::Lerp(FromHex(0x05030C), FromHex(0x24104A), Smooth(0.2f, 0.5f, r));
            // Solid out to 0.46 and gone by 0.56, so the core is a disc with a narrow soft rim.
            return Rgba(c.r, c.g, c.b, 1.0f - Smooth(0.46f, 0.56f, r));
        });
        return WholeSprite("black_hole_core", tex, SIZE / 1.25f);
    }();
    return sprite;
}

std::shared_ptr<const AudioClip> SpraySound()
{
    static const std::shared_ptr<const AudioClip> clip = [] {
        auto c = std::make_shared<AudioClip>();
        c->name = "spray";
        c->sampleRate = RATE;
        constexpr float SECONDS = 0.3f;
        const int n = static_cast<int>(SECONDS * RATE);
        c->samples.resize(static_cast<size_t>(n));
        // A fixed seed makes the clip come out the same on every run.
        uint32_t noise = 777u;
        BandPass hiss, body;
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / RATE;
            const float in = Noise(noise);
            // A bright hiss over a softer rush, with a quick flutter like a real valve.
            const float s = hiss.Step(in, 6500.0f, 0.7f) * 0.9f + body.Step(in, 2200.0f, 1.2f) * 0.35f;
            // Rises within 12 ms and falls over the last 90 ms, because starting or stopping noise
            // at full level would click.
            const float env = Smooth(0.0f, 0.012f, t) * (1.0f - Smooth(SECONDS - 0.09f, SECONDS, t));
            // Swings the level between 0.70 and 1.0, 38 times a second.
            const float flutter = 0.85f + 0.15f * std::sin(t * 2.0f * PI * 38.0f);
            // The filters can ring beyond the range of their input, so the sum is scaled down and
            // then clamped to what a sample may hold.
            c->samples[static_cast<size_t>(i)] = std::clamp(s * env * flutter * 0.45f, -1.0f, 1.0f);
        }
        return std::shared_ptr<const AudioClip>(c);
    }();
    return clip;
}

std::shared_ptr<const AudioClip> WhooshSound()
{
    static const std::shared_ptr<const AudioClip> clip = [] {
        auto c = std::make_shared<AudioClip>();
        c->name = "whoosh";
        c->sampleRate = RATE;
        constexpr float SECONDS = 0.55f;
        const int n = static_cast<int>(SECONDS * RATE);
        c->samples.resize(static_cast<size_t>(n));
        uint32_t noise = 4242u;
        BandPass sweep, low;
        for (int i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / RATE, p = t / SECONDS;
            // Air rushing past: the band rises and falls, loudest just past the middle.
            const float cutoff = 350.0f + 2600.0f * std::sin(PI * std::pow(p, 0.8f));
            const float in = Noise(noise);
            // The moving band gives the rush, and the fixed one at 180 Hz puts a low rumble under
            // it from the same noise.
            const float s = sweep.Step(in, cutoff, 0.35f) * 0.8f + low.Step(in, 180.0f, 0.9f) * 0.5f;
            // The level peaks at p of about 0.37, roughly 0.2 s in. As p stays below 1 the sine
            // doesn't go negative, which a fractional power needs to give a real number.
            const float env = std::pow(std::sin(PI * std::pow(p, 0.7f)), 1.6f);
            c->samples[static_cast<size_t>(i)] = std::clamp(s * env * 0.55f, -1.0f, 1.0f);
        }
        return std::shared_ptr<const AudioClip>(c);
    }();
    return clip;
}

} // namespace PaintArt
