#include "platform/headless/SoftwareRenderer.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounded to the nearest step, as the GPU writes an 8-bit channel.
inline uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

int SortValue(int layer, int order) { return layer * 65536 + std::clamp(order, -32767, 32767); }

// What a sprite samples: a texture's pixels, or a camera target's.
struct Pixels {
    const uint8_t* rgba = nullptr;
    int width = 0, height = 0;
    bool linear = true, repeat = false;

    static Pixels Of(const Texture* t)
    {
        if (!t || t->width <= 0 || t->height <= 0 || t->rgba.size() < static_cast<size_t>(t->width) * t->height * 4)
            return {};
        return {t->rgba.data(), t->width, t->height, t->linearFilter, t->repeat};
    }
    static Pixels Of(const RenderTexture& rt)
    {
        if (rt.width <= 0 || rt.height <= 0 || rt.pixels.size() != static_cast<size_t>(rt.width) * rt.height * 4)
            return {};
        return {rt.pixels.data(), rt.width, rt.height, true, false};
    }
};

// Texel coordinates clamped to the edge or wrapped, as the texture asks.
inline int Wrap(int v, int size, bool repeat)
{
    if (repeat)
        return ((v % size) + size) % size;
    return v < 0 ? 0 : (v >= size ? size - 1 : v);
}

inline const uint8_t* TexelAt(const Pixels& t, int x, int y)
{
    return t.rgba + (static_cast<size_t>(Wrap(y, t.height, t.repeat)) * static_cast<size_t>(t.width) +
                     static_cast<size_t>(Wrap(x, t.width, t.repeat))) *
                        4;
}

// The four texels the sampler blends at a point given in texture pixels, and their weights; a
// nearest sampler's one texel stands in all four corners.
struct Taps {
    const uint8_t *a, *b, *c, *d;
    float wx, wy;

    static Taps At(const Pixels& t, Vec2 texel)
    {
        if (!t.linear) {
            const uint8_t* p = TexelAt(t, static_cast<int>(std::floor(texel.x)), static_cast<int>(std::floor(texel.y)));
            return {p, p, p, p, 0.0f, 0.0f};
        }
        const float fx = texel.x - 0.5f, fy = texel.y - 0.5f;
        const float flx = std::floor(fx), fly = std::floor(fy);
        const int x0 = static_cast<int>(flx), y0 = static_cast<int>(fly);
        return {TexelAt(t, x0, y0),
                TexelAt(t, x0 + 1, y0),
                TexelAt(t, x0, y0 + 1),
                TexelAt(t, x0 + 1, y0 + 1),
                fx - flx,
                fy - fly};
    }
    // One channel, 0..1.
    float Channel(int i) const
    {
        const float bottom = static_cast<float>(a[i]) + (static_cast<float>(b[i]) - static_cast<float>(a[i])) * wx;
        const float top = static_cast<float>(c[i]) + (static_cast<float>(d[i]) - static_cast<float>(c[i])) * wx;
        return (bottom + (top - bottom) * wy) * (1.0f / 255.0f);
    }
};

} // namespace

bool SoftwareRenderer::Projection::RowSpan(float y, float& xlo, float& xhi) const
{
    // Along the row, every condition "the point lies on the right side of an edge" is linear in x
    // once multiplied by the ray's denominator, which keeps its sign across a visible sprite.
    const float den0 = e + y * g; // denominator at x = 0, changing by f per pixel
    const float sign = (den0 + f * (xlo + xhi) * 0.5f) < 0.0f ? -1.0f : 1.0f;
    const Vec3 base = b + y * d;
    auto clip = [&](float c0, float c1) {
        // Keeps the x where c0 + c1 x >= 0.
        if (std::fabs(c1) < 1e-12f)
            return c0 >= 0.0f;
        const float at = -c0 / c1;
        if (c1 > 0.0f)
            xlo = std::max(xlo, at);
        else
            xhi = std::min(xhi, at);
        return true;
    };
    // local = a + k (base + x c) / den; for the x and y axes: lo <= local <= hi.
    const float lo[2] = {left, bottom}, hi[2] = {left + width, bottom + height};
    for (int axis = 0; axis < 2; ++axis) {
        const float n0 = a[axis] * den0 + k * base[axis], n1 = a[axis] * f + k * c[axis];
        if (!clip(sign * (n0 - lo[axis] * den0), sign * (n1 - lo[axis] * f)) ||
            !clip(sign * (hi[axis] * den0 - n0), sign * (hi[axis] * f - n1)))
            return false;
    }
    return xlo <= xhi;
}

SoftwareRenderer::Projection SoftwareRenderer::Project(const Camera& camera, const Sprite& sprite,
                                                       const Mat4& model) const
{
    Projection p;
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
    p.width = sprite.width / ppu;
    p.height = sprite.height / ppu;
    p.left = -sprite.pivot.x * p.width;
    p.bottom = -sprite.pivot.y * p.height;
    if (p.width <= 0.0f || p.height <= 0.0f || std::fabs(glm::determinant(glm::mat3(model))) < 1e-12f)
        return p;

    // Bounds on the target from the four corners; any corner behind the camera drops the sprite.
    const Vec2 corners[4] = {{p.left, p.bottom},
                             {p.left + p.width, p.bottom},
                             {p.left + p.width, p.bottom + p.height},
                             {p.left, p.bottom + p.height}};
    p.minX = p.minY = 1e30f;
    p.maxX = p.maxY = -1e30f;
    for (const Vec2& corner : corners) {
        const Vec3 screen = camera.WorldToScreenPoint(Vec3(model * Vec4(corner, 0.0f, 1.0f)));
        if (screen.z < camera.nearClipPlane)
            return p;
        p.minX = std::min(p.minX, screen.x);
        p.maxX = std::max(p.maxX, screen.x);
        p.minY = std::min(p.minY, screen.y);
        p.maxY = std::max(p.maxY, screen.y);
    }

    // The ray through pixel (x, y) leaves the eye along d0 + x dx + y dy; where it meets the
    // sprite's plane, in the sprite's own units, is a + t (b + x c + y d).
    const float w = static_cast<float>(camera.pixelWidth()), h = static_cast<float>(camera.pixelHeight());
    const float tanHalf = std::tan(camera.fieldOfView * 0.5f * DEG2RAD);
    const Quat rot = camera.transform().rotation();
    const Vec3 right = rot * Vec3(1, 0, 0), up = rot * Vec3(0, 1, 0), forward = rot * Vec3(0, 0, 1);
    const Vec3 dx = right * (2.0f / w * tanHalf * camera.aspect()), dy = up * (2.0f / h * tanHalf);
    const Vec3 d0 = forward - right * (tanHalf * camera.aspect()) - up * tanHalf;
    const Vec3 eye = camera.transform().position();
    const Vec3 origin = Vec3(model * Vec4(0, 0, 0, 1));
    const Vec3 normal = glm::normalize(glm::transpose(glm::inverse(glm::mat3(model))) * Vec3(0, 0, 1));
    const glm::mat4 toLocal = glm::inverse(model);
    const glm::mat3 toLocalDir(toLocal);
    p.k = glm::dot(normal, origin - eye);
    p.e = glm::dot(normal, d0);
    p.f = glm::dot(normal, dx);
    p.g = glm::dot(normal, dy);
    p.a = Vec3(toLocal * Vec4(eye, 1.0f));
    p.b = toLocalDir * d0;
    p.c = toLocalDir * dx;
    p.d = toLocalDir * dy;
    p.visible = true;
    return p;
}

void SoftwareRenderer::BeginFrame(Scene& scene)
{
    m_scene = &scene;
    // Targets that sprites show are seen as well as those read back: they are drawn every frame.
    m_shownTargets.clear();
    m_sprites.clear();
    scene.FindObjectsOfType(m_sprites);
    for (const SpriteRenderer* s : m_sprites)
        if (s->sprite && s->sprite->renderTexture)
            m_shownTargets.push_back(s->sprite->renderTexture.get());
}

void SoftwareRenderer::DrawCamera(Camera& camera, bool readBack)
{
    RenderTexture* target = camera.targetTexture.get();
    if (!target || target->width <= 0 || target->height <= 0)
        return; // the screen: nothing to draw into
    const bool shown = std::find(m_shownTargets.begin(), m_shownTargets.end(), target) != m_shownTargets.end();
    if (readBack || shown)
        Fill(camera);
}

void SoftwareRenderer::MasksActingOn(const SpriteRenderer& s)
{
    // A mask with a range acts only on what is sorted inside it: decided once for the sprite.
    const int value = SortValue(SortingLayers::IndexOf(s.sortingLayer), s.sortingOrder);
    m_acting.clear();
    for (size_t i = 0; i < m_masks.size(); ++i) {
        const SpriteMask& mask = *m_masks[i];
        if (!m_maskViews[i].visible)
            continue;
        if (mask.isCustomRangeActive) {
            const int back = SortValue(SortingLayers::IndexOf(mask.backSortingLayer), mask.backSortingOrder);
            const int front = SortValue(SortingLayers::IndexOf(mask.frontSortingLayer), mask.frontSortingOrder);
            if (value <= back || value > front)
                continue;
        }
        m_acting.push_back(i);
    }
}

bool SoftwareRenderer::Masked(int x, int y) const
{
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    for (const size_t i : m_acting) {
        const SpriteMask& mask = *m_masks[i];
        Vec2 texel;
        if (!m_maskViews[i].At(px, py, texel, *mask.sprite))
            continue;
        const Pixels pixels = Pixels::Of(mask.sprite->texture.get());
        if ((pixels.rgba ? Taps::At(pixels, texel).Channel(3) : 1.0f) > mask.alphaCutoff)
            return true;
    }
    return false;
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
    m_masks.clear();
    if (m_scene) {
        m_scene->FindObjectsOfType(m_sprites);
        m_scene->FindObjectsOfType(m_masks);
    }
    // As on the GPU, masks act whatever the camera's layers, and only the first 32 count.
    std::erase_if(m_masks, [](const SpriteMask* mk) { return !mk->enabled() || !mk->sprite; });
    if (m_masks.size() > 32)
        m_masks.resize(32);
    m_maskViews.clear();
    for (const SpriteMask* mask : m_masks)
        m_maskViews.push_back(Project(camera, *mask->sprite, mask->transform().localToWorldMatrix()));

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
        const Projection view = Project(camera, sprite, s.transform().localToWorldMatrix());
        if (!view.visible)
            continue;
        Rgba tint = s.color;
        Pixels texture = sprite.renderTexture ? Pixels::Of(*sprite.renderTexture) : Pixels::Of(sprite.texture.get());
        if (sprite.renderTexture && !texture.rgba)
            continue; // a target not drawn into yet shows nothing
        if (s.material) {
            const Rgba m = s.material->GetColor(ShaderProperty::Color);
            tint = {tint.r * m.r, tint.g * m.g, tint.b * m.b, tint.a * m.a};
            if (!sprite.texture && !sprite.renderTexture)
                texture = Pixels::Of(s.material->GetTexture(ShaderProperty::MainTex).get());
        }
        const int x0 = std::max(0, static_cast<int>(std::floor(view.minX)));
        const int x1 = std::min(target.width, static_cast<int>(std::ceil(view.maxX)));
        const int y0 = std::max(0, static_cast<int>(std::floor(view.minY)));
        const int y1 = std::min(target.height, static_cast<int>(std::ceil(view.maxY)));
        const bool masked = s.maskInteraction != eSpriteMaskInteraction::None;
        const bool inside = s.maskInteraction == eSpriteMaskInteraction::VisibleInsideMask;
        if (masked)
            MasksActingOn(s);
        for (int y = y0; y < y1; ++y) {
            const float py = static_cast<float>(y) + 0.5f;
            float xlo = static_cast<float>(x0) + 0.5f, xhi = static_cast<float>(x1) - 0.5f;
            if (!view.RowSpan(py, xlo, xhi))
                continue;
            // A pixel either side of the span as well: the test on each pixel has the last word.
            const int from = std::max(x0, static_cast<int>(std::floor(xlo - 0.5f)) - 1);
            const int to = std::min(x1, static_cast<int>(std::ceil(xhi - 0.5f)) + 2);
            const Projection::Row row = view.RowAt(py);
            uint8_t* px = &target.pixels[(static_cast<size_t>(y) * target.width + from) * 4];
            for (int x = from; x < to; ++x, px += 4) {
                Vec2 texel;
                if (!view.At(row, static_cast<float>(x) + 0.5f, texel, sprite))
                    continue;
                float t[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                Taps taps{};
                if (texture.rgba) {
                    // Most of a splat's square is clear, and a clear texel needs no colour.
                    taps = Taps::At(texture, texel);
                    t[3] = taps.Channel(3);
                }
                const float a = std::clamp(t[3] * tint.a, 0.0f, 1.0f);
                if (a <= 0.0f || (masked && Masked(x, y) != inside))
                    continue;
                if (texture.rgba)
                    for (int ch = 0; ch < 3; ++ch)
                        t[ch] = taps.Channel(ch);
                // As the GPU blends sprites: colour over, alpha accumulated.
                const float src[4] = {t[0] * tint.r * a, t[1] * tint.g * a, t[2] * tint.b * a, a};
                const float keep = (1.0f - a) / 255.0f;
                for (int ch = 0; ch < 4; ++ch)
                    px[ch] = ToByte(src[ch] + static_cast<float>(px[ch]) * keep);
            }
        }
    }
    ++target.asset.version;
    ++m_fills;
}
