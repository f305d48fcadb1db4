/*
 * Sets up flat, blended drawing in pixel coordinates, then walks the object tree of each canvas
 * that can be seen and turns its images and texts into quads for a shared batch. Draw stores the
 * batch, cache, font and white texture in members, which the other methods read, so they work only
 * from within Draw. DrawTree decides what is visited and in which order, and that order alone
 * decides what covers what, as there is no depth test. DrawImage and DrawText both place their
 * widget through FrameFor, so an image and a text on one object turn together.
 */
#include "platform/render/UiPass.h"

#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GpuCache.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderText.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace {

Vec4 ToVec4(Rgba c) { return {c.r, c.g, c.b, c.a}; }
Vec4 Mul(Vec4 a, Rgba b) { return {a.x * b.r, a.y * b.g, a.z * b.b, a.w * b.a}; }

// Widget rotation turns its quad about the pivot on the screen.
struct ScreenFrame {
    Vec2 pivot;
    Quat rotation;
    bool rotated;
    // Turns a pixel position about the pivot and drops the resulting depth. With the pivot at
    // (100, 100) and a quarter turn about z, (110, 100) lands on (100, 110).
    Vec3 Map(Vec2 p) const
    {
        if (!rotated)
            return {p.x, p.y, 0};
        const Vec3 r = rotation * Vec3(p - pivot, 0.0f);
        return {pivot.x + r.x, pivot.y + r.y, 0};
    }
};

ScreenFrame FrameFor(const GameObject& object, const PixelRect& rect, const RectTransform& rt)
{
    ScreenFrame f;
    f.pivot = rect.Min() + Vec2(rect.width, rect.height) * rt.pivot;
    f.rotation = object.transform().rotation();
    // w is the cosine of half the angle, so turns below about half a degree count as none. The
    // absolute value is needed because a quaternion and its negative are the same rotation.
    f.rotated = std::fabs(f.rotation.w) < 0.99999f;
    return f;
}

} // namespace

void UiPass::Draw(Scene& scene, int width, int height, QuadBatch& batch, GpuCache& cache, FontAtlas& font,
                  const Texture& white)
{
    const std::vector<Canvas*> canvases = UI::ActiveCanvases(scene);
    if (canvases.empty())
        return;
    // Borrowed for this call, and set only after the early return, which leaves the GL state
    // untouched as well.
    m_batch = &batch;
    m_cache = &cache;
    m_font = &font;
    m_white = &white;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that a picture already opaque stays so: a source alpha of 0.5
    // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // One unit is one pixel, with the origin at the bottom left and y pointing up.
    batch.SetViewProjection(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
    // What lies under a canvas that covers the screen is not seen.
    auto first = canvases.begin();
    // Runs to the end, so the last covering canvas wins: of A, B (covers), C, D (covers), E only D
    // and E are drawn. With none covering, the start stays at the first.
    for (auto it = canvases.begin(); it != canvases.end(); ++it)
        if ((*it)->coversScreen)
            first = it;
    for (auto it = first; it != canvases.end(); ++it)
        DrawTree(*(*it)->gameObject(), true);
    // The remaining quads must go out while the state and projection set above still hold.
    batch.Flush();
    // The depth mask governs glClear too, so leaving it off would keep a later clear from touching
    // the depth buffer.
    glDepthMask(GL_TRUE);
}

// An inactive object hides its whole subtree, while one without a RectTransform only draws nothing
// itself and still has its children visited. An object's text comes after its image, and its
// children after both, so each lands on top of the former.
void UiPass::DrawTree(GameObject& object, bool isRoot)
{
    if (!object.activeInHierarchy())
        return;
    if (!isRoot && object.GetComponent<Canvas>())
        return; // nested canvases draw in their own turn
    if (object.GetComponent<RectTransform>()) {
        DrawImage(object);
        DrawText(object);
    }
    for (Transform* child : object.transform().children())
        DrawTree(*child->gameObject(), false);
}

void UiPass::DrawImage(GameObject& object)
{
    const UIImage* img = object.GetComponent<UIImage>();
    if (!img || !img->enabled())
        return;
    const float alpha = UI::GroupAlpha(object);
    if (alpha <= 0.0f || img->color.a <= 0.0f)
        return;
    // Not checked for null because DrawTree comes here only for objects that have a RectTransform.
    const RectTransform& rt = *object.GetComponent<RectTransform>();
    PixelRect rect = rt.GetScreenRect();
    if (rect.width <= 0 || rect.height <= 0)
        return;

    // The two colours differ only under a gradient material; every other tint is applied to both.
    Vec4 bottom = ToVec4(img->color), top = bottom;
    if (const UIButton* button = object.GetComponent<UIButton>(); button && button->enabled()) {
        // The disabled tint takes precedence over the pressed one.
        if (!button->IsInteractable()) {
            bottom = top = Mul(bottom, button->disabledTint);
        } else if (button->IsPressed()) {
            bottom = top = Mul(bottom, button->pressedTint);
        }
    }
    std::shared_ptr<Texture> texture = img->sprite ? img->sprite->texture : nullptr;
    if (img->material) {
        if (img->material->shader == eShader::Gradient) {
            bottom = Mul(bottom, img->material->GetColor(ShaderProperty::ColorA));
            top = Mul(top, img->material->GetColor(ShaderProperty::ColorB));
        } else {
            bottom = Mul(bottom, img->material->GetColor(ShaderProperty::Color));
            top = Mul(top, img->material->GetColor(ShaderProperty::Color));
        }
        // The sprite's texture comes first, then the material's, and at the binding below plain
        // white, which leaves just the colour.
        if (!texture)
            texture = img->material->GetTexture(ShaderProperty::MainTex);
    }
    bottom.w *= alpha;
    top.w *= alpha;

    // Texture rectangle of the sprite.
    Vec2 uv0(0, 0), uv1(1, 1);
    if (img->sprite && texture && texture->width > 0 && texture->height > 0) {
        const Sprite& s = *img->sprite;
        // Sprite rectangles are in texture pixels: x 64 and width 32 in a texture 256 wide give u
        // from 0.25 to 0.375.
        uv0 = {s.x / texture->width, s.y / texture->height};
        uv1 = {(s.x + s.width) / texture->width, (s.y + s.height) / texture->height};
        if (img->preserveAspect && s.width > 0 && s.height > 0) {
            const float aspect = s.width / s.height;
            // The longer side shrinks and the slack is shared out by the pivot, which therefore
            // stays where it was. A square sprite in a 200 by 100 rectangle with pivot 0.5 becomes
            // 100 wide and moves right by 50.
            if (rect.width / rect.height > aspect) {
                const float w = rect.height * aspect;
                rect.x += (rect.width - w) * rt.pivot.x;
                rect.width = w;
            } else {
                const float h = rect.width / aspect;
                rect.y += (rect.height - h) * rt.pivot.y;
                rect.height = h;
            }
        }
    }
    const ScreenFrame frame = FrameFor(object, rect, rt);
    m_batch->Begin(QuadBatch::eKind::Sprite, m_cache->TextureFor(texture ? *texture : *m_white));

    // Corner at fraction (fx, fy) of the rectangle, with matching uv and gradient colour.
    auto corner = [&](float fx, float fy) {
        QuadVertex v;
        v.position = frame.Map({rect.x + rect.width * fx, rect.y + rect.height * fy});
        v.uv = {Math::Lerp(uv0.x, uv1.x, fx), Math::Lerp(uv0.y, uv1.y, fy)};
        v.color = glm::mix(bottom, top, fy);
        return v;
    };

    const float fill = img->fillMethod == eFillMethod::None ? 1.0f : img->FillFraction();
    if (fill <= 0.0f)
        return;
    switch (img->fillMethod) {
    case eFillMethod::None: m_batch->PushQuad(corner(0, 0), corner(1, 0), corner(1, 1), corner(0, 1)); break;
    case eFillMethod::Horizontal: {
        // Position and uv are cut at the same fractions, so the picture is uncovered, not
        // squeezed. A fill of 0.25 covers 0 to 0.25, or 0.75 to 1 when reversed.
        const float a = img->fillReversed ? 1.0f - fill : 0.0f, b = img->fillReversed ? 1.0f : fill;
        m_batch->PushQuad(corner(a, 0), corner(b, 0), corner(b, 1), corner(a, 1));
        break;
    }
    case eFillMethod::Vertical: {
        const float a = img->fillReversed ? 1.0f - fill : 0.0f, b = img->fillReversed ? 1.0f : fill;
        m_batch->PushQuad(corner(0, a), corner(1, a), corner(1, b), corner(0, b));
        break;
    }
    case eFillMethod::Radial360: {
        // A fan from the centre, starting at the top and going clockwise (or back when reversed);
        // each ray ends on the rectangle's edge.
        constexpr int SEGMENTS = 48;
        // Keeps each step at 7.5 degrees or less: a fill of 0.25 takes 12 steps over 90 degrees.
        const int count = std::max(1, static_cast<int>(std::ceil(SEGMENTS * fill)));
        auto edge = [&](float angle) {
            const float dx = std::sin(angle), dy = std::cos(angle);
            // Stretches the ray until its longer component is 0.5, half the rectangle. At 45
            // degrees both are 0.707, so k is 0.707 and the point is the corner (1, 1).
            const float k = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
            return corner(0.5f + dx * k, 0.5f + dy * k);
        };
        const float dir = img->fillReversed ? -1.0f : 1.0f;
        const QuadVertex centre = corner(0.5f, 0.5f);
        for (int i = 0; i < count; ++i) {
            const float a0 = dir * 2.0f * PI * fill * i / count, a1 = dir * 2.0f * PI * fill * (i + 1) / count;
            const QuadVertex p0 = edge(a0), p1 = edge(a1);
            // Repeating the last point folds the quad into a triangle. Reversed fills wind the
            // other way, which is harmless with culling off.
            m_batch->PushQuad(centre, p0, p1, p1);
        }
        break;
    }
    }
}

void UiPass::DrawText(GameObject& object)
{
    const UIText* txt = object.GetComponent<UIText>();
    if (!txt || !txt->enabled() || txt->text.empty())
        return;
    const float alpha = UI::GroupAlpha(object) * txt->color.a;
    if (alpha <= 0.0f)
        return;
    const RectTransform& rt = *object.GetComponent<RectTransform>();
    const PixelRect rect = rt.GetScreenRect();
    const Vec2 scale = rt.ScreenScale();
    TextStyle style;
    style.capHeight = txt->fontSize * std::fabs(scale.y);
    style.autoSize = txt->enableAutoSizing;
    // Held to the full size, so the range for automatic sizing is never upside down: a minimum of
    // 40 with a size of 30 becomes 30.
    style.minCapHeight = std::min(txt->fontSizeMin * std::fabs(scale.y), style.capHeight);
    style.maxCapHeight = style.capHeight;
    style.box = {rect.width, rect.height};
    style.alignment = txt->alignment;
    style.verticalAlignment = txt->verticalAlignment == eTextVerticalAlignment::Top      ? 1
                              : txt->verticalAlignment == eTextVerticalAlignment::Bottom ? -1
                                                                                         : 0;
    style.color = {txt->color.r, txt->color.g, txt->color.b, alpha};
    const ScreenFrame frame = FrameFor(object, rect, rt);
    Mat4 model = glm::translate(Mat4(1.0f), Vec3(rect.Center(), 0.0f));
    if (frame.rotated) {
        // The centre itself moves around the pivot, and the text then turns about that moved
        // centre. Rotation alone would turn it about its own middle, away from an image on the
        // same object.
        const Vec3 centre = frame.Map(rect.Center());
        model = glm::translate(Mat4(1.0f), centre) * glm::mat4_cast(frame.rotation);
    }
    m_batch->Begin(QuadBatch::eKind::Text, 0);
    AppendText(*m_font, txt->text, style, model, *m_batch);
}
