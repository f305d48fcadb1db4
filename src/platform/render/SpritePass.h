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
class Scene;
struct RenderView;

class SpritePass {
public:
    void Init();
    void Gather(Scene& scene);
    void Draw(const RenderView& view, QuadBatch& batch, GpuCache& cache, FontAtlas& font, const Texture& white);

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
    };

    void PushSprite(const Sprite& sprite, const Mat4& model, const Vec4& color);
    void PushParticles(const ParticleEffect& effect, const RenderView& view);
    void ApplyMaskState(const SpriteRenderer* sr, MaskState& state);
    GLuint TextureOf(const std::shared_ptr<Texture>& texture);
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
    bool m_overlay = false; // the depth test is off for overlay sprites
};
