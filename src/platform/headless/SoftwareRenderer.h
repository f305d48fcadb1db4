#pragma once
// The headless backend's drawing. There is no screen, but a camera that asks for a read-back gets
// its target filled by software, so code that reads a render target (the paint coverage) runs in
// tests and tools, and counts what the GPU would show. It draws the sprites the camera sees as the
// GPU's sprite pass does: each pixel centre mapped onto the sprite's plane, its texture sampled
// bilinearly (or nearest, as the texture asks) and tinted by its colour times its material's
// "_Color", sprite masks applied through their alpha cutoff, in sorting layer and order (far to
// near within one), alpha blended over the camera's background. A target that a sprite shows is
// drawn every frame, read back or not, and shown as drawn. Meshes, labels and particles are left out.
#include "platform/engine/Math.h"
#include "platform/engine/RenderBackend.h"
#include "platform/engine/Rendering.h"

#include <cmath>
#include <cstdint>
#include <vector>

class SpriteMask;
class SpriteRenderer;
struct RenderTexture;
struct Sprite;

class SoftwareRenderer final : public IRenderBackend {
public:
    void BeginFrame(Scene& scene) override;
    void DrawCamera(Camera& camera, bool readBack) override;
    void EndFrame(Scene&) override { m_scene = nullptr; }

    // Targets filled so far, for tests.
    int Fills() const { return m_fills; }

private:
    struct Item {
        const SpriteRenderer* sprite;
        int layer;
        int order;
        float distance;
        int sequence;
    };
    // A sprite's rectangle as seen through the camera: for a pixel, where its centre falls on
    // the sprite (in texture pixels) and whether it falls inside at all.
    struct Projection {
        Vec3 a, b, c, d; // local point = a + t (b + x c + y d), t = k / (e + x f + y g)
        float k = 0, e = 0, f = 0, g = 0;
        float left = 0, bottom = 0, width = 0, height = 0; // the rectangle in local units
        float minX = 0, maxX = 0, minY = 0, maxY = 0;      // its bounds on the target
        bool visible = false;
        // What stays the same along one row of pixels.
        struct Row {
            float denominator; // at x = 0
            Vec3 direction;    // at x = 0
        };
        Row RowAt(float y) const { return {e + y * g, b + y * d}; }
        bool At(const Row& row, float x, Vec2& texel, const Sprite& sprite) const
        {
            const float denominator = row.denominator + x * f;
            if (std::fabs(denominator) < 1e-12f)
                return false;
            const float t = k / denominator;
            if (t <= 0.0f)
                return false;
            const Vec3 p = a + t * (row.direction + x * c);
            const float u = (p.x - left) / width, v = (p.y - bottom) / height;
            if (u < 0.0f || u > 1.0f || v < 0.0f || v > 1.0f)
                return false;
            texel = {sprite.x + u * sprite.width, sprite.y + v * sprite.height};
            return true;
        }
        bool At(float x, float y, Vec2& texel, const Sprite& sprite) const { return At(RowAt(y), x, texel, sprite); }
        // The pixel centres of row y that can fall inside the rectangle: [xlo, xhi]; false if none.
        bool RowSpan(float y, float& xlo, float& xhi) const;
    };
    void Fill(Camera& camera);
    Projection Project(const Camera& camera, const Sprite& sprite, const Mat4& model) const;
    // The masks whose range holds the sprite, for Masked.
    void MasksActingOn(const SpriteRenderer& sprite);
    // Whether any of the masks acting on the sprite covers the pixel.
    bool Masked(int x, int y) const;

    Scene* m_scene = nullptr;
    std::vector<SpriteRenderer*> m_sprites;
    std::vector<const RenderTexture*> m_shownTargets;
    std::vector<SpriteMask*> m_masks;
    std::vector<Projection> m_maskViews;
    std::vector<size_t> m_acting;
    std::vector<Item> m_items;
    int m_fills = 0;
};
