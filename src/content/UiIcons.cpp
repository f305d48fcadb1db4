/*
 * Draws the white icons, discs, pills and stretchable panels of the interface from formulas, with
 * no image files. Small distance functions are combined with Union and Cut, and Icon samples the
 * result once per texel and turns distance into alpha. SliceTexture, Disc, Pill and Ring fill
 * their textures themselves, because they need soft shadows, glows or a stretchable layout. The
 * pictures drawn here are built on the first request and kept in function-local statics, so later
 * calls hand back the same objects and a change to a returned sprite shows wherever it is used.
 */
#include "content/UiIcons.h"

#include "content/Art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace {

// A point or a vector in the plane, in icon units or in texels depending on the caller.
struct P {
    float x, y;
};
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float Dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float Len(P a) { return std::sqrt(Dot(a, a)); }
float Sign(float v) { return v < 0.0f ? -1.0f : (v > 0.0f ? 1.0f : 0.0f); }

// Signed distances (negative inside) in the icon's frame: -1..1 across, y up.
float Circle(P p, P c, float r) { return Len(p - c) - r; }

// The half extents include the rounding: the box is shrunk by the radius, measured, then grown
// back. With half.x 0.5 and radius 0.1, a point 0.7 to the right of the centre gives qx 0.3 and a
// distance of 0.2. The radius should not exceed either half extent.
float Box(P p, P c, P half, float radius)
{
    const float qx = std::fabs(p.x - c.x) - (half.x - radius), qy = std::fabs(p.y - c.y) - (half.y - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A stroke with round ends: the clamp keeps the nearest point between a and b. The two ends must
// differ, since their squared distance is the divisor.
float Segment(P p, P a, P b, float r)
{
    const P pa = p - a, ba = b - a;
    const float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
}

// Works for corners given in either winding, because s flips the side tests to match. Callers
// subtract a small amount from the result to grow the triangle and round its corners.
float Triangle(P p, P p0, P p1, P p2)
{
    const P e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    const P v0 = p - p0, v1 = p - p1, v2 = p - p2;
    const P pq0 = v0 - e0 * std::clamp(Dot(v0, e0) / Dot(e0, e0), 0.0f, 1.0f);
    const P pq1 = v1 - e1 * std::clamp(Dot(v1, e1) / Dot(e1, e1), 0.0f, 1.0f);
    const P pq2 = v2 - e2 * std::clamp(Dot(v2, e2) / Dot(e2, e2), 0.0f, 1.0f);
    const float s = Sign(e0.x * e2.y - e0.y * e2.x);
    float dx = Dot(pq0, pq0), dy = s * (v0.x * e0.y - v0.y * e0.x);
    // The two minimums are kept apart: dx is the squared distance to the nearest edge, while dy
    // stays positive only if the point is on the inner side of all three edges.
    auto take = [&](float x, float y) {
        dx = std::min(dx, x);
        dy = std::min(dy, y);
    };
    take(Dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x));
    take(Dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x));
    return -std::sqrt(dx) * Sign(dy);
}

// Five-pointed star of outer radius r; rf sets how deep the arms are cut.
float Star(P p, float r, float rf)
{
    // The mirror lines' normals must have unit length for the reflections below to keep distances.
    // Each reflection moves only points on the far side of its line, so the whole star folds onto
    // one edge.
    const P k1{0.809016994375f, -0.587785252292f};
    const P k2{-k1.x, k1.y};
    p.x = std::fabs(p.x);
    p = p - k1 * (2.0f * std::max(Dot(k1, p), 0.0f));
    p = p - k2 * (2.0f * std::max(Dot(k2, p), 0.0f));
    p.x = std::fabs(p.x);
    // The origin moves to the upper tip. From there the edge runs to an inner corner at rf * r
    // from the centre, for example 0.48 * 0.86, or about 0.41.
    p.y -= r;
    const P ba = P{-k1.y, k1.x} * rf - P{0.0f, 1.0f};
    const float h = std::clamp(Dot(p, ba) / Dot(ba, ba), 0.0f, r);
    return Len(p - ba * h) * Sign(p.y * ba.x - p.x * ba.y);
}

// A stroke along the circle of radius r about c, from angle a0 to a1 (degrees, counter-clockwise),
// with round ends.
float Arc(P p, P c, float r, float a0, float a1, float halfWidth)
{
    const P d = p - c;
    float a = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
    // atan2 answers within -180..180, so the angle is lifted by whole turns until it reaches a0.
    // For an arc from 125 to 415, a point at 30 degrees becomes 390 and counts as inside. a0 must
    // be at least -180, as the loop only adds.
    while (a < a0)
        a += 360.0f;
    if (a <= a1)
        return std::fabs(Len(d) - r) - halfWidth;
    // Beyond the sweep the nearest part of the stroke is one of its two ends, which is what makes
    // them round.
    const float r0 = a0 * 3.14159265f / 180.0f, r1 = a1 * 3.14159265f / 180.0f;
    const P e0 = c + P{std::cos(r0), std::sin(r0)} * r;
    const P e1 = c + P{std::cos(r1), std::sin(r1)} * r;
    return std::min(Len(p - e0), Len(p - e1)) - halfWidth;
}

float Heart(P p)
{
    // Fills about 0..1 upward from its tip at the origin.
    p.x = std::fabs(p.x);
    // Above this diagonal the outline is the round lobe, a circle through the notch at (0, 1) and
    // the side point (0.5, 0.5).
    if (p.y + p.x > 1.0f)
        return Len(p - P{0.25f, 0.75f}) - std::sqrt(2.0f) / 4.0f;
    // Below it the nearest outline point is either the notch or the foot of the perpendicular on
    // the straight side y = x. The max stops that foot at the tip.
    const float m = 0.5f * std::max(p.x + p.y, 0.0f);
    return std::sqrt(std::min(Dot(p - P{0.0f, 1.0f}, p - P{0.0f, 1.0f}), Dot(p - P{m, m}, p - P{m, m}))) *
           Sign(p.x - p.y);
}

float Union(float a, float b) { return std::min(a, b); }
// Keeps what is in a but not in b. Passing b minus a margin widens the hole by that margin.
float Cut(float a, float b) { return std::max(a, -b); }

constexpr int ICON_SIZE = 128;

std::shared_ptr<Texture> NewTexture(const char* name, int w, int h)
{
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    return t;
}

// The caller keeps x and y inside the texture. Channels are clamped before the cast and rounded to
// nearest, so 0.5 is stored as 128.
void Put(Texture& t, int x, int y, Rgba c)
{
    uint8_t* px = &t.rgba[(static_cast<size_t>(y) * static_cast<size_t>(t.width) + static_cast<size_t>(x)) * 4];
    px[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255.0f + 0.5f);
    px[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The rectangle is in texels, at 100 to the unit. A width or height of zero is used by the
// nine-slice parts to sample a single line or point.
std::shared_ptr<Sprite> SpriteOf(const char* name, std::shared_ptr<Texture> t, float x, float y, float w, float h)
{
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->texture = std::move(t);
    s->x = x;
    s->y = y;
    s->width = w;
    s->height = h;
    s->pixelsPerUnit = 100.0f;
    return s;
}

// A white icon from a distance field over -1..1, its edge smoothed over about one texel.
std::shared_ptr<Sprite> Icon(const char* name, const std::function<float(P)>& shape)
{
    auto t = NewTexture(name, ICON_SIZE, ICON_SIZE);
    // The field is two units wide, so one texel is 2 / 128 = 0.015625 of it.
    const float texel = 2.0f / ICON_SIZE;
    for (int y = 0; y < ICON_SIZE; ++y)
        for (int x = 0; x < ICON_SIZE; ++x) {
            const P p{(static_cast<float>(x) + 0.5f) * texel - 1.0f, (static_cast<float>(y) + 0.5f) * texel - 1.0f};
            // Alpha is one half on the outline, full from half a texel inside and zero from half a
            // texel outside. The shape must return true distances near its edge, or the smoothing
            // gets wider or narrower.
            const float a = std::clamp(0.5f - shape(p) / texel, 0.0f, 1.0f);
            Put(*t, x, y, Rgba(1.0f, 1.0f, 1.0f, a));
        }
    return SpriteOf(name, t, 0, 0, ICON_SIZE, ICON_SIZE);
}

UiIcons::NineSlice SliceTexture(const char* name, int cornerTexels, const std::function<float(float, float)>& alpha)
{
    // Two corners and three texels between them: 96 gives a side of 195. The alpha function is
    // asked at texel centres, in texels from the lower-left.
    const int n = 2 * cornerTexels + 3;
    auto t = NewTexture(name, n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            Put(*t, x, y, Rgba(1.0f, 1.0f, 1.0f, alpha(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
    // Corners take the curved quarters; edges and centre sample the one flat texel in the middle,
    // at its centre, so stretching them never pulls in a curved neighbour.
    const float c = static_cast<float>(cornerTexels + 1);
    // With corners of 96, the corner pieces cover 0..97 and 98..195, and mid is 97.5, the centre
    // of the texel left between them.
    const float far = static_cast<float>(cornerTexels + 2);
    const float mid = static_cast<float>(cornerTexels) + 1.5f;
    UiIcons::NineSlice s;
    // Corners run counter-clockwise from the lower-left; edges run bottom, right, top, left.
    s.corner[0] = SpriteOf(name, t, 0, 0, c, c);
    s.corner[1] = SpriteOf(name, t, far, 0, c, c);
    s.corner[2] = SpriteOf(name, t, far, far, c, c);
    s.corner[3] = SpriteOf(name, t, 0, far, c, c);
    s.edge[0] = SpriteOf(name, t, mid, 0, 0, c);
    s.edge[1] = SpriteOf(name, t, far, mid, c, 0);
    s.edge[2] = SpriteOf(name, t, mid, far, 0, c);
    s.edge[3] = SpriteOf(name, t, 0, mid, c, 0);
    s.centre = SpriteOf(name, t, mid, mid, 0, 0);
    return s;
}

constexpr int SLICE_CORNER = 96; // texels of a rounded corner

// Undo arrow: head pointing left, a bar, a half turn on the right and back.
float UndoShape(P p)
{
    const float w = 0.11f;
    float d = Segment(p, {-0.36f, 0.30f}, {0.12f, 0.30f}, w);
    // The half turn's ends, at -0.05 plus and minus 0.35, meet the bars at 0.30 and -0.40; move
    // one and the others must follow.
    d = Union(d, Arc(p, {0.12f, -0.05f}, 0.35f, -90.0f, 90.0f, w));
    d = Union(d, Segment(p, {0.12f, -0.40f}, {-0.26f, -0.40f}, w));
    d = Union(d, Triangle(p, {-0.74f, 0.30f}, {-0.30f, 0.66f}, {-0.30f, -0.06f}) - 0.03f);
    return d;
}

// Shared by both sound icons. It stays left of about x = 0.02, which leaves the right half for the
// waves or the cross.
float SpeakerShape(P p)
{
    float d = Box(p, {-0.52f, 0.0f}, {0.16f, 0.22f}, 0.05f);
    d = Union(d, Triangle(p, {-0.46f, 0.20f}, {-0.02f, 0.58f}, {-0.02f, -0.58f}) - 0.04f);
    return d;
}

float PhoneShape(P p)
{
    const float body = Box(p, {0.0f, 0.0f}, {0.27f, 0.50f}, 0.10f);
    // Keeps the band from 0.1 inside the body's edge up to the edge itself, so the outline does
    // not enlarge the phone.
    float d = std::fabs(body + 0.05f) - 0.05f; // outline
    d = Union(d, Segment(p, {-0.06f, -0.36f}, {0.06f, -0.36f}, 0.03f));
    return d;
}

} // namespace

namespace UiIcons {

const NineSlice& RoundedRect()
{
    static const NineSlice slices = [] {
        const float n = 2.0f * SLICE_CORNER + 3.0f;
        // The box spans 1..194, so with a radius of 96 its straight part is just 97..98, the
        // middle texel that the edge pieces stretch.
        const float half = n * 0.5f - 1.0f; // one texel in, so straight edges are smooth too
        return SliceTexture("ui_rounded", SLICE_CORNER, [=](float x, float y) {
            const float d = Box({x, y}, {n * 0.5f, n * 0.5f}, {half, half}, static_cast<float>(SLICE_CORNER));
            return std::clamp(0.5f - d, 0.0f, 1.0f);
        });
    }();
    return slices;
}

const NineSlice& SoftShadow()
{
    static const NineSlice slices = [] {
        constexpr float BLUR = SLICE_CORNER / 2.0f;
        const float n = 2.0f * SLICE_CORNER + 3.0f;
        // The solid part is drawn in by BLUR on every side, leaving 48 texels for the fade, which
        // is down to about 4% at the rim.
        const float half = n * 0.5f - BLUR;
        // Half a texel less than the half extent leaves one flat texel in the middle, as the
        // slicing requires.
        const float radius = half - 0.5f;
        const float sigma = BLUR / 2.6f;
        return SliceTexture("ui_shadow", SLICE_CORNER, [=](float x, float y) {
            const float d = std::max(0.0f, Box({x, y}, {n * 0.5f, n * 0.5f}, {half, half}, radius));
            return std::exp(-d * d / (2.0f * sigma * sigma));
        });
    }();
    return slices;
}

std::shared_ptr<Sprite> Disc()
{
    static const auto s = [] {
        constexpr int N = 192;
        auto t = NewTexture("ui_disc", N, N);
        const float r = N * 0.5f * DISC_FRACTION;
        // Rows count upward, so the disc sits a little high and its shadow a little low.
        const P centre{N * 0.5f, N * 0.5f + 4.0f};
        const P shadowCentre{N * 0.5f, N * 0.5f - 6.0f};
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const P p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const float disc = std::clamp(0.5f - Circle(p, centre, r), 0.0f, 1.0f);
                const float ds = std::max(0.0f, Circle(p, shadowCentre, r - 4.0f));
                const float shadow = 0.32f * std::exp(-ds * ds / (2.0f * 7.0f * 7.0f));
                // The disc over its shadow: white where the disc is, a darkening of the tint beneath.
                const float a = disc + shadow * (1.0f - disc);
                // k is the disc's share of the combined coverage. With disc 0.5 and shadow 0.2, a
                // is 0.6, k is 0.83 and the shade 0.925; shadow alone gets 0.55.
                const float k = a > 0.0f ? disc / a : 1.0f;
                const float shade = 0.55f + 0.45f * k;
                Put(*t, x, y, Rgba(shade, shade, shade, a));
            }
        return SpriteOf("ui_disc", t, 0, 0, N, N);
    }();
    return s;
}

// Each distinct size and shadow choice gets its own texture, kept for the rest of the run, so
// sizes that change continuously would pile up. The size must exceed the margins: with a shadow,
// two PILL_MARGIN across and three in height.
std::shared_ptr<Sprite> Pill(int width, int height, bool shadow)
{
    static std::map<std::tuple<int, int, bool>, std::shared_ptr<Sprite>> cache;
    auto& slot = cache[{width, height, shadow}];
    if (slot)
        return slot;
    auto t = NewTexture("ui_pill", width, height);
    const float m = shadow ? static_cast<float>(PILL_MARGIN) : 1.0f;
    // The room below is doubled because the shadow is shifted down. With a margin of 10 and a
    // height of 70, the body covers 20..60 and the shadow's centre lies at 35.5.
    const float bottom = shadow ? 2.0f * m : 1.0f;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const P half{(w - 2.0f * m) * 0.5f, (h - m - bottom) * 0.5f};
    const P centre{w * 0.5f, bottom + half.y};
    // Taking the shorter half extent makes the ends full half circles.
    const float radius = std::min(half.x, half.y);
    const float sigma = m * 0.45f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const P p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float body = std::clamp(0.5f - Box(p, centre, half, radius), 0.0f, 1.0f);
            float a = body, shade = 1.0f;
            if (shadow) {
                const float ds = std::max(0.0f, Box(p, centre - P{0.0f, m * 0.45f}, half, radius));
                const float s = 0.35f * std::exp(-ds * ds / (2.0f * sigma * sigma));
                a = body + s * (1.0f - body);
                shade = 0.55f + 0.45f * (a > 0.0f ? body / a : 1.0f);
            }
            Put(*t, x, y, Rgba(shade, shade, shade, a));
        }
    slot = SpriteOf("ui_pill", t, 0, 0, w, h);
    return slot;
}

std::shared_ptr<Sprite> Gear()
{
    static const auto s = Icon("ui_gear", [](P p) {
        float d = Circle(p, {0, 0}, 0.60f);
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * 3.14159265f / 4.0f;
            const float c = std::cos(a), sn = std::sin(a);
            // The tooth in its own frame, rotated to stand out along the angle.
            const P q{p.x * c + p.y * sn, -p.x * sn + p.y * c};
            // Each tooth spans 0.53..0.87 from the centre, so it starts inside the 0.60 disc and
            // leaves no gap.
            d = Union(d, Box(q, {0.70f, 0.0f}, {0.17f, 0.15f}, 0.05f));
        }
        // The hole is cut last, after the teeth have joined the disc.
        return Cut(d, Circle(p, {0, 0}, 0.25f));
    });
    return s;
}

std::shared_ptr<Sprite> Restart()
{
    static const auto s = Icon("ui_restart", [](P p) {
        const float w = 0.12f, r = 0.56f;
        // The sweep is 290 degrees and passes 360, leaving a gap from 55 to 125 degrees at the top
        // for the arrow head.
        float d = Arc(p, {0, 0}, r, 125.0f, 415.0f, w);
        // The head at the upper-left end, pointing on clockwise into the gap.
        const float a = 125.0f * 3.14159265f / 180.0f;
        const P end{std::cos(a) * r, std::sin(a) * r};
        const P along{std::sin(a), -std::cos(a)}; // clockwise tangent
        const P out{std::cos(a), std::sin(a)};
        d = Union(d, Triangle(p, end + along * 0.36f, end + out * 0.30f, end - out * 0.30f) - 0.02f);
        return d;
    });
    return s;
}

std::shared_ptr<Sprite> Undo()
{
    static const auto s = Icon("ui_undo", UndoShape);
    return s;
}

std::shared_ptr<Sprite> UndoVideo()
{
    static const auto s = Icon("ui_undo_video", [](P p) {
        // The arrow drawn smaller toward the upper-left, a round badge with a play mark cut out of it
        // at the lower-right, and a thin gap between them.
        const P q = (p - P{-0.14f, 0.14f}) * (1.0f / 0.78f);
        // The point was divided by 0.78 to shrink the arrow, so the distance is multiplied back;
        // otherwise its edge smoothing would not match the badge's.
        const float arrow = UndoShape(q) * 0.78f;
        const P c{0.50f, -0.50f};
        const float badge = Circle(p, c, 0.40f);
        const float play = Triangle(p, c + P{-0.12f, 0.19f}, c + P{-0.12f, -0.19f}, c + P{0.20f, 0.0f});
        // The arrow loses the badge's area plus 0.08 before the badge is added, which leaves the
        // gap clear.
        return Union(Cut(arrow, badge - 0.08f), Cut(badge, play));
    });
    return s;
}

std::shared_ptr<Sprite> Video()
{
    static const auto s = Icon("ui_video", [](P p) {
        const float body = Box(p, {-0.16f, 0.0f}, {0.50f, 0.36f}, 0.12f);
        // The lens's point at 0.26 lies inside the body, whose right edge is at 0.34, so the two
        // join.
        const float lens = Triangle(p, {0.26f, 0.0f}, {0.78f, 0.34f}, {0.78f, -0.34f}) - 0.03f;
        return Union(body, lens);
    });
    return s;
}

std::shared_ptr<Sprite> Skip()
{
    static const auto s = Icon("ui_skip", [](P p) {
        float d = Triangle(p, {-0.72f, 0.46f}, {-0.72f, -0.46f}, {-0.06f, 0.0f}) - 0.04f;
        d = Union(d, Triangle(p, {-0.10f, 0.46f}, {-0.10f, -0.46f}, {0.56f, 0.0f}) - 0.04f);
        return Union(d, Box(p, {0.68f, 0.0f}, {0.09f, 0.50f}, 0.05f));
    });
    return s;
}

std::shared_ptr<Sprite> StarFilled()
{
    // The star is lowered by 0.06 because its top tip reaches farther from the centre than its
    // lower ones. Subtracting 0.07 rounds the tips.
    static const auto s = Icon("ui_star", [](P p) { return Star({p.x, p.y + 0.06f}, 0.86f, 0.48f) - 0.07f; });
    return s;
}

std::shared_ptr<Sprite> StarOutline()
{
    static const auto s = Icon("ui_star_outline", [](P p) {
        // The smaller radius makes up for the stroke's outer half: 0.80 + 0.07 + 0.06 equals the
        // filled star's 0.86 + 0.07, so swapping the two keeps the size.
        const float d = Star({p.x, p.y + 0.06f}, 0.80f, 0.48f) - 0.07f;
        return std::fabs(d) - 0.06f;
    });
    return s;
}

std::shared_ptr<Sprite> Close()
{
    static const auto s = Icon("ui_close", [](P p) {
        return Union(Segment(p, {-0.46f, -0.46f}, {0.46f, 0.46f}, 0.12f),
                     Segment(p, {-0.46f, 0.46f}, {0.46f, -0.46f}, 0.12f));
    });
    return s;
}

std::shared_ptr<Sprite> SoundOn()
{
    static const auto s = Icon("ui_sound_on", [](P p) {
        float d = SpeakerShape(p);
        d = Union(d, Arc(p, {-0.06f, 0.0f}, 0.36f, -48.0f, 48.0f, 0.075f));
        return Union(d, Arc(p, {-0.06f, 0.0f}, 0.64f, -48.0f, 48.0f, 0.075f));
    });
    return s;
}

std::shared_ptr<Sprite> SoundOff()
{
    static const auto s = Icon("ui_sound_off", [](P p) {
        float d = SpeakerShape(p);
        d = Union(d, Segment(p, {0.24f, -0.24f}, {0.70f, 0.24f}, 0.08f));
        return Union(d, Segment(p, {0.24f, 0.24f}, {0.70f, -0.24f}, 0.08f));
    });
    return s;
}

std::shared_ptr<Sprite> VibrationOn()
{
    static const auto s = Icon("ui_vibration_on", [](P p) {
        float d = PhoneShape(p);
        for (const float side : {-1.0f, 1.0f}) {
            d = Union(d, Segment(p, {side * 0.46f, -0.22f}, {side * 0.46f, 0.22f}, 0.06f));
            d = Union(d, Segment(p, {side * 0.66f, -0.12f}, {side * 0.66f, 0.12f}, 0.06f));
        }
        return d;
    });
    return s;
}

std::shared_ptr<Sprite> VibrationOff()
{
    static const auto s = Icon("ui_vibration_off", [](P p) {
        const float slash = Segment(p, {-0.62f, 0.62f}, {0.62f, -0.62f}, 0.07f);
        // The cut is 0.08 wider than the slash on each side, so the slash stays separate from the
        // phone's outline.
        return Union(Cut(PhoneShape(p), slash - 0.08f), slash);
    });
    return s;
}

std::shared_ptr<Sprite> Shield()
{
    static const auto s = Icon("ui_shield", [](P p) {
        float d = Box(p, {0.0f, 0.22f}, {0.60f, 0.52f}, 0.16f);
        // The triangle starts at -0.10, above the box's lower edge at -0.30, so the overlap hides
        // the seam.
        d = Union(d, Triangle(p, {-0.60f, -0.10f}, {0.60f, -0.10f}, {0.0f, -0.90f}) - 0.06f);
        const float tick = Union(Segment(p, {-0.28f, 0.04f}, {-0.06f, -0.18f}, 0.09f),
                                 Segment(p, {-0.06f, -0.18f}, {0.32f, 0.30f}, 0.09f));
        return Cut(d, tick);
    });
    return s;
}

std::shared_ptr<Sprite> Ring()
{
    static const auto s = [] {
        auto t = NewTexture("ui_ring", ICON_SIZE, ICON_SIZE);
        const float texel = 2.0f / ICON_SIZE;
        for (int y = 0; y < ICON_SIZE; ++y)
            for (int x = 0; x < ICON_SIZE; ++x) {
                const P p{(static_cast<float>(x) + 0.5f) * texel - 1.0f, (static_cast<float>(y) + 0.5f) * texel - 1.0f};
                // Alpha falls off smoothly on both sides of radius 0.80, which Icon's sharp edge
                // could not give. It is about 0.004 where the ring comes nearest the texture's
                // border.
                const float d = std::fabs(Len(p) - 0.80f);
                Put(*t, x, y, Rgba(1.0f, 1.0f, 1.0f, std::exp(-d * d / (2.0f * 0.06f * 0.06f))));
            }
        return SpriteOf("ui_ring", t, 0, 0, ICON_SIZE, ICON_SIZE);
    }();
    return s;
}

std::shared_ptr<Sprite> Hand() { return Art::HandSprite(); }

std::shared_ptr<Sprite> Heart()
{
    // The inner call reaches the distance function above through its P argument, not this
    // function, which takes none. The tip lands at y = -0.78 and the lobes end near 0.82, so the
    // heart is roughly centred.
    static const auto s = Icon("ui_heart", [](P p) { return Heart(P{p.x, p.y + 0.78f} * (1.0f / 1.45f)) * 1.45f; });
    return s;
}

} // namespace UiIcons
