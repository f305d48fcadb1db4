#include "platform/headless/SoftwareRenderer.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

float Cross(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Blends the colour over every pixel whose centre lies inside the convex quad (corners in order).
void FillQuad(RenderTexture& target, const std::array<Vec2, 4>& q, Rgba color)
{
    float minX = q[0].x, maxX = q[0].x, minY = q[0].y, maxY = q[0].y;
    for (const Vec2& p : q) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX))),
              x1 = std::min(target.width, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY))),
              y1 = std::min(target.height, static_cast<int>(std::ceil(maxY)));
    // A mirrored sprite winds the other way: inside is the side all four edges agree on.
    const float winding = Cross(q[0], q[1], q[2]) < 0.0f ? -1.0f : 1.0f;
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            bool inside = true;
            for (size_t i = 0; i < 4 && inside; ++i)
                inside = Cross(q[i], q[(i + 1) % 4], p) * winding >= 0.0f;
            if (!inside)
                continue;
            uint8_t* px = &target.pixels[(static_cast<size_t>(y) * target.width + x) * 4];
            // As the GPU blends sprites: colour over, alpha accumulated.
            const float src[4] = {color.r * a, color.g * a, color.b * a, a};
            for (int c = 0; c < 4; ++c)
                px[c] = ToByte(src[c] + static_cast<float>(px[c]) / 255.0f * (1.0f - a));
        }
}

} // namespace

void SoftwareRenderer::DrawCamera(Camera& camera, bool readBack)
{
    // Only a read-back is ever seen: without one there is nothing to draw into.
    if (readBack && camera.targetTexture && camera.targetTexture->width > 0 && camera.targetTexture->height > 0)
        Fill(camera);
}

void SoftwareRenderer::Fill(Camera& camera)
{
    RenderTexture& target = *camera.targetTexture;
    const size_t size = static_cast<size_t>(target.width) * target.height * 4;
    if (camera.clearColor || target.pixels.size() != size) {
        const Rgba bg = camera.clearColor ? camera.backgroundColor : Rgba(0, 0, 0, 0);
        target.pixels.resize(size);
        for (size_t i = 0; i < size; i += 4) {
            target.pixels[i] = ToByte(bg.r);
            target.pixels[i + 1] = ToByte(bg.g);
            target.pixels[i + 2] = ToByte(bg.b);
            target.pixels[i + 3] = ToByte(bg.a);
        }
    }

    m_sprites.clear();
    if (m_scene)
        m_scene->FindObjectsOfType(m_sprites);
    const Vec3 eye = camera.transform().position(), forward = camera.transform().forward();
    m_items.clear();
    for (const SpriteRenderer* s : m_sprites) {
        const int layerBit = 1 << (s->gameObject()->layer() & 31);
        if (!s->enabled() || !s->sprite || s->color.a <= 0.0f || !(camera.cullingMask & layerBit))
            continue;
        const float distance = glm::dot(s->transform().position() - eye, forward);
        m_items.push_back(
            {s, SortingLayers::IndexOf(s->sortingLayer), s->sortingOrder, distance, static_cast<int>(m_items.size())});
    }
    std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        if (a.distance != b.distance)
            return a.distance > b.distance; // far to near
        return a.sequence < b.sequence;
    });

    for (const Item& item : m_items) {
        const SpriteRenderer& s = *item.sprite;
        const Sprite& sprite = *s.sprite;
        const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
        const float w = sprite.width / ppu, h = sprite.height / ppu;
        const float left = -sprite.pivot.x * w, bottom = -sprite.pivot.y * h;
        const Mat4 model = s.transform().localToWorldMatrix();
        const Vec2 corners[4] = {{left, bottom}, {left + w, bottom}, {left + w, bottom + h}, {left, bottom + h}};
        std::array<Vec2, 4> quad;
        bool inFront = true;
        for (size_t i = 0; i < 4; ++i) {
            const Vec3 screen = camera.WorldToScreenPoint(Vec3(model * Vec4(corners[i], 0.0f, 1.0f)));
            inFront = inFront && screen.z >= camera.nearClipPlane;
            quad[i] = Vec2(screen.x, screen.y);
        }
        if (!inFront)
            continue;
        Rgba color = s.color;
        if (s.material) {
            const Rgba tint = s.material->GetColor(ShaderProperty::Color);
            color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
        }
        FillQuad(target, quad, color);
    }
    ++target.asset.version;
    ++m_fills;
}
