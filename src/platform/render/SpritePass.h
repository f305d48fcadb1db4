#pragma once
// Sprites, world labels and particles, sorted by sorting layer and order (far to near within one),
// blended over the meshes with depth test, and sprite masks through the stencil.
#include "platform/engine/Math.h"
#include "platform/engine/Rendering.h"
#include "platform/render/Gl.h"

#include <cstdint>
#include <memory>
#include <vector>

class Component;
class FontAtlas;
class GpuCache;
class ParticleEffect;
class QuadBatch;
class RenderTargets;
class Scene;
struct RenderView;

class SpritePass {
public:
    void Init();
    void Gather(Scene& scene);
    void Draw(const RenderView& view, QuadBatch& batch, GpuCache& cache, FontAtlas& font, const Texture& white,
              RenderTargets& targets, bool stencilCleared);

private:
    struct DrawItem {
        enum class eKind { Sprite, Label, Particles } kind;
        int layer;
        int order;
        float distance;
        int sequence;
        Component* component;
    };
    // Which masks the stencil holds for this camera (none written yet: stencilValid false).
    struct MaskState {
        uint32_t key = 0;
        bool stencilValid = false;
        eSpriteMaskInteraction mode = eSpriteMaskInteraction::None;
        // Each set of masks is written with its own stencil value, so the camera's stencil, cleared
        // when it began, never needs clearing again until the values run out. A camera that kept
        // its stencil starts with them run out: its first masks clear it.
        int value = 0;
        // Where on the screen the masks lie: a sprite seen only inside them is drawn only there.
        bool scissor = false;
        int scissorBox[4] = {0, 0, 0, 0};
    };

    // The sprite's quad in the world and its texture rect; false when nothing of it shows.
    bool SpriteQuad(const Sprite& sprite, const Mat4& model, Vec3 (&corners)[4], Vec2& uv0, Vec2& uv1) const;
    void PushSprite(const Sprite& sprite, const Mat4& model, const Vec4& color);
    void PushParticles(const ParticleEffect& effect, const RenderView& view);
    void ApplyMaskState(const SpriteRenderer* sr, MaskState& state);
    // The screen rectangle, in pixels, that the masks of key cover; false when it cannot be told.
    bool MaskBounds(uint32_t key, int (&box)[4]) const;
    GLuint TextureOf(const std::shared_ptr<Texture>& texture);
    // The sprite's own texture, or the target it shows (0 while no camera has drawn into it).
    GLuint TextureOf(const Sprite& sprite);
    // After overlay sprites, labels and particles are depth tested again.
    void RestoreDepthTest();

    std::shared_ptr<Texture> m_dot; // a particle with no texture of its own
    std::vector<SpriteRenderer*> m_sprites;
    std::vector<SpriteMask*> m_masks;
    std::vector<TextLabel*> m_labels;
    std::vector<ParticleEffect*> m_particles;
    std::vector<DrawItem> m_items;
    // Set for the length of one Draw.
    QuadBatch* m_batch = nullptr;
    GpuCache* m_cache = nullptr;
    const Texture* m_white = nullptr;
    RenderTargets* m_targets = nullptr;
    const RenderView* m_view = nullptr;
    bool m_overlay = false; // the depth test is off for overlay sprites
};
