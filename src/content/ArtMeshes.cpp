#include "content/Art.h"

#include <cmath>
#include <vector>

namespace {

// A slab whose outline is a rounded square (corner radius cornerRadius) and whose rim is rounded
// over edgeRadius, built ring by ring so every vertex has a smooth normal.
// Triangle counts are kept low on purpose: a software rasteriser pays for every triangle, and the
// smooth normals do the rounding's work in the lighting. edgeSteps 0 gives a straight rim.
std::shared_ptr<Mesh> RoundedSlab(const char* name, float halfSize, float height, float cornerRadius, float edgeRadius,
                                  float yOffset, int edgeSteps, bool bottomCap, bool sides = true,
                                  float capMargin = 0.0f)
{
    constexpr int CORNER_STEPS = 3;
    const int EDGE_STEPS = edgeSteps; // per quarter of the rim profile
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    std::vector<Vertex>& v = mesh->vertices;
    std::vector<uint32_t>& idx = mesh->indices;
    const float halfHeight = height * 0.5f;

    // Outline directions: four corners of CORNER_STEPS+1 points each.
    struct OutlinePoint {
        Vec2 cornerCentreSign;
        Vec2 normal;
    };
    std::vector<OutlinePoint> outline;
    const Vec2 signs[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int c = 0; c < 4; ++c)
        for (int s = 0; s <= CORNER_STEPS; ++s) {
            const float a = (static_cast<float>(c) + static_cast<float>(s) / CORNER_STEPS) * PI * 0.5f;
            outline.push_back({signs[c], {std::cos(a), std::sin(a)}});
        }
    const int ringSize = static_cast<int>(outline.size());

    // Rim profile from the bottom face's edge (-90 degrees) up to the top face's edge (+90).
    struct ProfilePoint {
        float inset, y, cosA, sinA;
    };
    std::vector<ProfilePoint> profile;
    if (EDGE_STEPS == 0)
        edgeRadius = 0.0f;
    for (int k = 0; k <= EDGE_STEPS; ++k) {
        const float a = EDGE_STEPS == 0 ? 0.0f : -PI * 0.5f + PI * 0.5f * static_cast<float>(k) / EDGE_STEPS;
        profile.push_back({edgeRadius * (1 - std::cos(a)), -(halfHeight - edgeRadius) + edgeRadius * std::sin(a),
                           std::cos(a), std::sin(a)});
    }
    for (int k = 0; k <= EDGE_STEPS; ++k) {
        const float a = EDGE_STEPS == 0 ? 0.0f : PI * 0.5f * static_cast<float>(k) / EDGE_STEPS;
        profile.push_back({edgeRadius * (1 - std::cos(a)), (halfHeight - edgeRadius) + edgeRadius * std::sin(a),
                           std::cos(a), std::sin(a)});
    }

    const float straight = halfSize - cornerRadius;
    auto ringPoint = [&](const OutlinePoint& o, float inset) {
        const float r = cornerRadius - inset;
        return Vec2(o.cornerCentreSign.x * straight + o.normal.x * r, o.cornerCentreSign.y * straight + o.normal.y * r);
    };
    auto faceUv = [&](Vec2 p) { return Vec2(p.x / (2 * halfSize) + 0.5f, p.y / (2 * halfSize) + 0.5f); };

    for (size_t k = 0; sides && k < profile.size(); ++k) {
        const ProfilePoint& p = profile[k];
        for (int i = 0; i < ringSize; ++i) {
            const Vec2 q = ringPoint(outline[static_cast<size_t>(i)], p.inset);
            Vertex vert;
            vert.position = {q.x, p.y + yOffset, q.y};
            vert.normal = glm::normalize(Vec3(outline[static_cast<size_t>(i)].normal.x * p.cosA, p.sinA,
                                              outline[static_cast<size_t>(i)].normal.y * p.cosA));
            vert.uv = faceUv(q);
            v.push_back(vert);
        }
    }
    const auto rings = static_cast<uint32_t>(profile.size());
    const auto n = static_cast<uint32_t>(ringSize);
    for (uint32_t k = 0; sides && k + 1 < rings; ++k)
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t a = k * n + i, b = k * n + (i + 1) % n, c = (k + 1) * n + (i + 1) % n, d = (k + 1) * n + i;
            idx.insert(idx.end(), {a, c, b, a, d, c});
        }
    // Flat caps: the outline's convex polygon in as few triangles as it takes (two fewer than its
    // points), zig-zagging across it so each is fat, not a sliver. A software rasteriser's cost
    // goes mostly by triangles set up, whether they end up seen or not.
    for (int side = bottomCap ? 0 : 1; side < 2; ++side) {
        const bool top = side == 1;
        const float y = (top ? halfHeight : -halfHeight) + yOffset;
        const Vec3 normal(0, top ? 1.0f : -1.0f, 0);
        const auto ring = static_cast<uint32_t>(v.size());
        for (int i = 0; i < ringSize; ++i) {
            const Vec2 q = ringPoint(outline[static_cast<size_t>(i)], edgeRadius - capMargin);
            v.push_back({{q.x, y, q.y}, normal, faceUv(q)});
        }
        auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
            // Seen from outside: counter-clockwise from above for the top, from below for the bottom.
            if (top)
                idx.insert(idx.end(), {ring + a, ring + c, ring + b});
            else
                idx.insert(idx.end(), {ring + a, ring + b, ring + c});
        };
        // The ring runs counter-clockwise (seen from above); walk in from both of its ends.
        for (uint32_t lo = 0, hi = n - 1; lo + 1 < hi;) {
            tri(lo, lo + 1, hi);
            if (++lo + 1 < hi) {
                tri(lo, hi - 1, hi);
                --hi;
            }
        }
    }
    return mesh;
}

} // namespace

namespace Art {

std::shared_ptr<Mesh> PieceMesh()
{
    static const std::shared_ptr<Mesh> mesh = [] {
        auto m = RoundedSlab("piece", 0.46f, 0.2f, 0.17f, 0.055f, 0.0f, 1, true);
        m->smoothOutline = true;
        return m;
    }();
    return mesh;
}

std::shared_ptr<Mesh> BoardTileMesh()
{
    // Only its top is ever seen, and mostly not even that: the pieces stand on it. Being flat, its
    // edge is smoothed where it is drawn, from the UVs, with no outline of its own to set up.
    // The margin holds the outer half of the smoothing's pixel wherever a tile is 42 pixels or more
    // across; on a smaller board the edge only comes out a little harder.
    static const std::shared_ptr<Mesh> mesh = [] {
        constexpr float HALF = 0.485f, CORNER = 0.13f, MARGIN = 0.012f;
        auto m = RoundedSlab("board_tile", HALF, 0.06f, CORNER, 0.02f, -0.03f, 0, false, false, MARGIN);
        m->roundedFace = {HALF, CORNER};
        return m;
    }();
    return mesh;
}

} // namespace Art
