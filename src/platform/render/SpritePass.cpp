/*
 * Draws a camera's sprites, labels and particle effects as one list sorted back to front, batching
 * quads between changes of GL state. Gather collects the scene's components, and each Draw filters
 * that list for its own view, so one gathering can serve several cameras. Init must come before
 * Draw, as untextured particles use the dot it makes. Sprite masks are written into the stencil
 * when a sprite first needs a given set of them, and reused while that set stays the same. Queued
 * quads are drawn with the GL state current at the flush, so state changes between items flush
 * first.
 */
#include "platform/render/SpritePass.h"

#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Scene.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Gl.h"
#include "platform/render/GpuCache.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderTargets.h"
#include "platform/render/RenderText.h"
#include "platform/render/RenderView.h"

#include <algorithm>
#include <cmath>

namespace {

std::shared_ptr<Texture> MakeAlphaTexture(int size, float (*shape)(float, float))
{
    auto t = std::make_shared<Texture>();
    t->width = t->height = size;
    t->rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size * 2.0f - 1.0f, v = (y + 0.5f) / size * 2.0f - 1.0f;
            const float a = std::clamp(shape(u, v), 0.0f, 1.0f);
            uint8_t* p = &t->rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
        }
    return t;
}

// Full at the centre, half at radius 0.5 and clear from radius 1 outwards, so the quad's corners
// never show. The smoothstep curve is flat at both ends and leaves no visible rim.
float SoftDot(float u, float v)
{
    const float r = std::sqrt(u * u + v * v);
    const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Packs layer and order into one number in which the layer outranks the order. The clamp keeps
// neighbouring layers apart: layer 0 ends at 32767 and layer 1 starts at 65536 - 32767 = 32769.
int SortValue(int layer, int order) { return layer * 65536 + std::clamp(order, -32767, 32767); }

bool IsOverlay(const Material* m)
{
    if (!m)
        return false;
    const auto it = m->floats.find(ShaderProperty::Overlay);
    return it != m->floats.end() && it->second != 0.0f;
}

} // namespace

void SpritePass::Init() { m_dot = MakeAlphaTexture(64, SoftDot); }

// Holds plain pointers to the scene's components, so it has to run again before a Draw once any of
// them is destroyed. Sprites, labels and particles are checked for being enabled in Draw.
void SpritePass::Gather(Scene& scene)
{
    m_sprites.clear();
    m_masks.clear();
    m_labels.clear();
    m_particles.clear();
    scene.FindObjectsOfType(m_sprites);
    scene.FindObjectsOfType(m_masks);
    scene.FindObjectsOfType(m_labels);
    scene.FindObjectsOfType(m_particles);
    // Dropping masks without a sprite here lets the mask code dereference mk->sprite unchecked. A
    // mask's index in the remaining list is also its bit in the mask key, so the list must not
    // change during a Draw.
    std::erase_if(m_masks, [](SpriteMask* mk) { return !mk->enabled() || !mk->sprite; });
}

// A missing texture becomes the white one, which leaves the plain tint colour.
GLuint SpritePass::TextureOf(const std::shared_ptr<Texture>& t) { return m_cache->TextureFor(t ? *t : *m_white); }

GLuint SpritePass::TextureOf(const Sprite& s)
{
    // A render texture wins over an ordinary one. The result 0 tells the caller that there is
    // nothing to draw.
    if (s.renderTexture)
        return m_targets ? m_targets->ColorTexture(*s.renderTexture) : 0;
    return TextureOf(s.texture);
}

// Gives the world corners, counter-clockwise from the bottom left in the sprite's own plane, and
// the matching texture coordinates. False means nothing would show. Positions and coordinates are
// cut by the same texels, so trimming never shifts the picture: 200 texels wide at 100 per unit
// with a centred pivot spans -1 to 1, and with 50 clear texels cut on the left it spans -0.5 to 1.
bool SpritePass::SpriteQuad(const Sprite& s, const Mat4& model, Vec3 (&corners)[4], Vec2& uv0, Vec2& uv1) const
{
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
    const int texWidth = s.renderTexture ? s.renderTexture->width : (s.texture ? s.texture->width : 0);
    const int texHeight = s.renderTexture ? s.renderTexture->height : (s.texture ? s.texture->height : 0);
    // With no known size the divisor is 1, which avoids dividing by zero.
    const float tw = texWidth > 0 ? static_cast<float>(texWidth) : 1.0f;
    const float th = texHeight > 0 ? static_cast<float>(texHeight) : 1.0f;
    // The rect in texels, cut to where the texture is not clear (a texel more for the filter's
    // reach): clear texels blend to nothing and fail any mask's cut-off, but would still cost a
    // fill of every pixel they cover. The silhouettes and masks over a canvas are mostly clear.
    float tx0 = s.x, ty0 = s.y, tx1 = s.x + s.width, ty1 = s.y + s.height;
    if (s.texture && !s.renderTexture) {
        const GpuCache::TexelRect v = m_cache->VisibleTexels(*s.texture);
        // An empty rectangle means the whole texture is clear.
        if (v.x0 >= v.x1)
            return false;
        // Taking the tighter of both limits keeps the extra texel from reaching past the sprite's
        // own rect into a neighbour on a shared sheet.
        tx0 = std::max(tx0, static_cast<float>(v.x0 - 1));
        ty0 = std::max(ty0, static_cast<float>(v.y0 - 1));
        tx1 = std::min(tx1, static_cast<float>(v.x1 + 1));
        ty1 = std::min(ty1, static_cast<float>(v.y1 + 1));
        if (tx0 >= tx1 || ty0 >= ty1)
            return false;
    }
    const float left = -s.pivot.x * s.width, bottom = -s.pivot.y * s.height; // texels from the pivot
    const float x0 = (left + tx0 - s.x) / ppu, x1 = (left + tx1 - s.x) / ppu;
    const float y0 = (bottom + ty0 - s.y) / ppu, y1 = (bottom + ty1 - s.y) / ppu;
    auto P = [&](float x, float y) { return Vec3(model * Vec4(x, y, 0, 1)); };
    corners[0] = P(x0, y0);
    corners[1] = P(x1, y0);
    corners[2] = P(x1, y1);
    corners[3] = P(x0, y1);
    uv0 = Vec2(tx0 / tw, ty0 / th);
    uv1 = Vec2(tx1 / tw, ty1 / th);
    return true;
}

void SpritePass::PushSprite(const Sprite& s, const Mat4& model, const Vec4& color)
{
    Vec3 c[4];
    Vec2 uv0, uv1;
    if (SpriteQuad(s, model, c, uv0, uv1))
        m_batch->PushQuad(c[0], c[1], c[2], c[3], uv0, uv1, color);
}

// Builds quads that face the camera from the view's right and up vectors.
void SpritePass::PushParticles(const ParticleEffect& e, const RenderView& view)
{
    const Vec4 c0(e.startColor.r, e.startColor.g, e.startColor.b, e.startColor.a);
    const Vec4 c1(e.endColor.r, e.endColor.g, e.endColor.b, e.endColor.a);
    for (const Particle& p : e.particles()) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Half the side, as the corners are measured from the centre: size 2 with an end factor of
        // 0.5 starts at 1 and ends at 0.5.
        const float half = p.size * Math::Lerp(1.0f, e.endSizeFactor, t) * 0.5f;
        const float cs = std::cos(p.angle) * half, sn = std::sin(p.angle) * half;
        // Right and up turned together by the particle's angle, already scaled to half the side.
        // At angle 0 they are plain right and up; at a quarter turn right becomes up and up
        // becomes minus right, so the quad stays square.
        const Vec3 r = view.right * cs + view.up * sn, u = view.up * cs - view.right * sn;
        m_batch->PushQuad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, {0, 0},
                          {1, 1}, glm::mix(c0, c1, t));
    }
}

// Brings stencil and scissor in line with the next item; a null renderer stands for items that
// masks do not affect. Writing masks starts batches of its own, so the caller must call Begin for
// its item after this.
void SpritePass::ApplyMaskState(const SpriteRenderer* sr, MaskState& state)
{
    const eSpriteMaskInteraction mode = sr ? sr->maskInteraction : eSpriteMaskInteraction::None;
    // One bit for each mask that acts on this sprite, which limits masking to the first 32 masks.
    uint32_t key = 0;
    if (mode != eSpriteMaskInteraction::None) {
        const int value = SortValue(SortingLayers::IndexOf(sr->sortingLayer), sr->sortingOrder);
        for (size_t i = 0; i < m_masks.size() && i < 32; ++i) {
            const SpriteMask* mk = m_masks[i];
            if (mk->isCustomRangeActive) {
                const int back = SortValue(SortingLayers::IndexOf(mk->backSortingLayer), mk->backSortingOrder);
                const int front = SortValue(SortingLayers::IndexOf(mk->frontSortingLayer), mk->frontSortingOrder);
                // The range excludes its back end and includes its front: from order 0 to 10 in
                // one layer, a sprite at 0 is left alone and one at 10 is masked.
                if (value <= back || value > front)
                    continue;
            }
            key |= 1u << i;
        }
    }
    // Nothing to change, so the running batch can go on. The key matters only while masking is on.
    if (mode == state.mode && (mode == eSpriteMaskInteraction::None || (state.stencilValid && key == state.key)))
        return;
    m_batch->Flush();
    if (mode == eSpriteMaskInteraction::None) {
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_SCISSOR_TEST);
    } else {
        // A masked sprite no mask acts on gets an empty stencil: inside shows nothing, outside all.
        if (!state.stencilValid || key != state.key) {
            // Write the masks that act on this sprite into the stencil, with a value of their own.
            if (++state.value > 255) {
                // glClear obeys the stencil write mask, which the last masked sprite left at zero.
                glStencilMask(0xff);
                glClear(GL_STENCIL_BUFFER_BIT);
                state.value = 1;
            }
            glEnable(GL_STENCIL_TEST);
            glStencilMask(0xff);
            // Masks mark the stencil without showing on screen. With the depth test off, objects
            // in front of a mask do not cut holes in it, and every fragment that survives the
            // alpha cut-off replaces the stencil value.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDisable(GL_DEPTH_TEST);
            glStencilFunc(GL_ALWAYS, state.value, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            for (size_t i = 0; i < m_masks.size() && i < 32; ++i) {
                if (!(key & (1u << i)))
                    continue;
                const SpriteMask* mk = m_masks[i];
                m_batch->Begin(QuadBatch::eKind::Sprite, TextureOf(mk->sprite->texture), mk->alphaCutoff);
                PushSprite(*mk->sprite, mk->transform().localToWorldMatrix(), Vec4(1));
            }
            // The mask quads must be drawn before colour writes come back, or they would appear in
            // the picture.
            m_batch->Flush();
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            // Depth testing returns only if the current run of sprites uses it, so that the GL
            // state keeps matching m_overlay.
            if (!m_overlay)
                glEnable(GL_DEPTH_TEST);
            state.scissor = key != 0 && MaskBounds(key, state.scissorBox);
        }
        // The box merely saves fill for sprites shown inside their masks. A sprite shown outside
        // them has to reach beyond the box, so it gets no scissor.
        if (mode == eSpriteMaskInteraction::VisibleInsideMask && state.scissor) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(state.scissorBox[0], state.scissorBox[1], state.scissorBox[2], state.scissorBox[3]);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glEnable(GL_STENCIL_TEST);
        // Sprites test the stencil but must not write it, since later sprites with the same key
        // reuse the marks.
        glStencilMask(0x00);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFunc(mode == eSpriteMaskInteraction::VisibleInsideMask ? GL_EQUAL : GL_NOTEQUAL, state.value, 0xff);
    }
    state.mode = mode;
    // An unmasked item leaves the key and the marks as they were, so a label between two sprites
    // with the same masks does not cause the masks to be drawn again.
    if (mode != eSpriteMaskInteraction::None) {
        state.key = key;
        state.stencilValid = true;
    }
}

// Finds the pixel rectangle around all masks in the key, as x, y, width and height for glScissor.
// False means no usable rectangle, and the caller then draws without a scissor.
bool SpritePass::MaskBounds(uint32_t key, int (&box)[4]) const
{
    // Starts inside out, so the first corner sets all four sides.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t i = 0; i < m_masks.size() && i < 32; ++i) {
        if (!(key & (1u << i)))
            continue;
        const SpriteMask* mk = m_masks[i];
        Vec3 corners[4];
        Vec2 uv0, uv1;
        if (!SpriteQuad(*mk->sprite, mk->transform().localToWorldMatrix(), corners, uv0, uv1))
            continue;
        for (const Vec3& c : corners) {
            const Vec4 clip = m_view->viewProj * Vec4(c, 1.0f);
            if (clip.w <= 1e-4f)
                return false; // reaching behind the eye: no rectangle holds it
            // From clip space to pixels: a corner at the middle of the view gives 0.5 times the
            // width, so 400 in a view 800 wide.
            const float px = (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(m_view->width);
            const float py = (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(m_view->height);
            x0 = std::min(x0, px);
            y0 = std::min(y0, py);
            x1 = std::max(x1, px);
            y1 = std::max(y1, py);
        }
    }
    // A pixel's margin each way for the rasteriser's rounding.
    const int left = std::clamp(static_cast<int>(std::floor(x0)) - 1, 0, m_view->width);
    const int bottom = std::clamp(static_cast<int>(std::floor(y0)) - 1, 0, m_view->height);
    const int right = std::clamp(static_cast<int>(std::ceil(x1)) + 1, 0, m_view->width);
    const int top = std::clamp(static_cast<int>(std::ceil(y1)) + 1, 0, m_view->height);
    box[0] = left;
    box[1] = bottom;
    // glScissor rejects negative sizes, so an inverted span becomes zero.
    box[2] = std::max(right - left, 0);
    box[3] = std::max(top - bottom, 0);
    return true;
}

// Keeps pointers to its arguments for the helpers to use during this call; they are set anew on
// each call.
void SpritePass::Draw(const RenderView& view, QuadBatch& batch, GpuCache& cache, FontAtlas& font, const Texture& white,
                      RenderTargets& targets, bool stencilCleared)
{
    m_targets = &targets;
    m_view = &view;
    m_batch = &batch;
    m_cache = &cache;
    m_white = &white;
    m_items.clear();
    int seq = 0;
    auto add = [&](DrawItem::eKind kind, Component* c, const std::string& layer, int order) {
        // Depth along the view direction rather than straight-line distance, so items in a plane
        // facing the camera tie wherever they stand on screen.
        const float dist = glm::dot(c->transform().position() - view.position, view.forward);
        m_items.push_back({kind, SortingLayers::IndexOf(layer), order, dist, seq++, c});
    };
    for (SpriteRenderer* s : m_sprites)
        if (s->enabled() && s->sprite && s->color.a > 0.0f && view.Sees(*s->gameObject()))
            add(DrawItem::eKind::Sprite, s, s->sortingLayer, s->sortingOrder);
    for (TextLabel* l : m_labels)
        if (l->enabled() && !l->text.empty() && l->color.a > 0.0f && view.Sees(*l->gameObject()))
            add(DrawItem::eKind::Label, l, l->sortingLayer, l->sortingOrder);
    for (ParticleEffect* p : m_particles)
        if (p->enabled() && p->particleCount() > 0 && view.Sees(*p->gameObject()))
            add(DrawItem::eKind::Particles, p, p->sortingLayer, p->sortingOrder);
    // Returns before any GL state has been touched.
    if (m_items.empty())
        return;
    // Layer and order come before distance, so a far sprite in a higher layer still covers a near
    // one. std::sort does not keep equal items in place; the sequence number settles ties the same
    // way each time, with sprites first, then labels, then particles.
    std::sort(m_items.begin(), m_items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        if (a.distance != b.distance)
            return a.distance > b.distance; // far to near
        return a.sequence < b.sequence;
    });

    // Opaque meshes already in the depth buffer can hide these items, but the items leave no
    // depth, so a clear part of one never blocks another behind it.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    m_overlay = false;
    MaskState maskState;
    // Starting at the last value makes the first masked sprite step to 256 and clear the stencil
    // itself. A view without masked sprites thus never pays for a clear.
    if (!stencilCleared)
        maskState.value = 255;
    for (const DrawItem& it : m_items) {
        switch (it.kind) {
        case DrawItem::eKind::Sprite: {
            auto* s = static_cast<SpriteRenderer*>(it.component);
            ApplyMaskState(s, maskState);
            GLuint tex = TextureOf(*s->sprite);
            if (!tex)
                break; // a target no camera has drawn into yet: nothing to show
            Rgba tint = s->color;
            if (s->material) {
                const Rgba m = s->material->GetColor(ShaderProperty::Color);
                tint = {tint.r * m.r, tint.g * m.g, tint.b * m.b, tint.a * m.a};
                // The material's texture fills in only for a sprite that has no picture of its
                // own.
                if (auto mt = s->material->GetTexture(ShaderProperty::MainTex);
                    mt && !s->sprite->texture && !s->sprite->renderTexture)
                    tex = TextureOf(mt);
            }
            const bool overlay = IsOverlay(s->material.get());
            // Overlay sprites ignore depth. The queued quads are flushed before the switch because
            // they still need the old setting.
            if (overlay != m_overlay) {
                batch.Flush();
                m_overlay = overlay;
                if (overlay)
                    glDisable(GL_DEPTH_TEST);
                else
                    glEnable(GL_DEPTH_TEST);
            }
            // A texture opaque to its border ends where its quad does: that border gets smoothed.
            const Texture* texture = s->sprite->texture.get();
            // Sprites without an ordinary texture, render targets among them, count as solid.
            const bool solid = texture ? cache.IsOpaque(*texture) : true;
            batch.Begin(solid ? QuadBatch::eKind::SmoothSprite : QuadBatch::eKind::Sprite, tex);
            PushSprite(*s->sprite, s->transform().localToWorldMatrix(), Vec4(tint.r, tint.g, tint.b, tint.a));
            break;
        }
        case DrawItem::eKind::Label: {
            auto* l = static_cast<TextLabel*>(it.component);
            // Labels and particles take no part in masking or overlay, so both are switched off
            // before their batch begins.
            ApplyMaskState(nullptr, maskState);
            RestoreDepthTest();
            batch.Begin(QuadBatch::eKind::Text, 0);
            TextStyle style;
            style.capHeight = l->fontSize;
            style.autoSize = l->enableAutoSizing;
            style.minCapHeight = l->fontSizeMin;
            style.maxCapHeight = l->fontSizeMax;
            style.box = l->rectSize;
            style.alignment = l->alignment;
            style.color = Vec4(l->color.r, l->color.g, l->color.b, l->color.a);
            AppendText(font, l->text, style, l->transform().localToWorldMatrix(), batch);
            break;
        }
        case DrawItem::eKind::Particles: {
            auto* p = static_cast<ParticleEffect*>(it.component);
            ApplyMaskState(nullptr, maskState);
            RestoreDepthTest();
            batch.Begin(QuadBatch::eKind::Sprite, p->texture ? TextureOf(p->texture) : cache.TextureFor(*m_dot));
            PushParticles(*p, view);
            break;
        }
        }
    }
    // The last quads must go out before the state they rely on is reset.
    batch.Flush();
    RestoreDepthTest();
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    // Clears obey the stencil and depth write masks, so both are opened again for whatever clears
    // these buffers next.
    glStencilMask(0xff);
    glDepthMask(GL_TRUE);
}

// Ends a run of overlay sprites, flushing them while the depth test is still off. Without such a
// run it does nothing and the batch carries on.
void SpritePass::RestoreDepthTest()
{
    if (!m_overlay)
        return;
    m_batch->Flush();
    glEnable(GL_DEPTH_TEST);
    m_overlay = false;
}
