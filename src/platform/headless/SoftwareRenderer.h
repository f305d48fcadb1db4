#pragma once
// The headless backend's drawing. There is no screen, but a camera that asks for a read-back gets
// its target filled by software, so code that reads a render target (the paint coverage) runs in
// tests and tools. It draws the sprites the camera sees as flat quads: each in its colour times
// its material's "_Color", in sorting layer and order (far to near within one), alpha blended over
// the camera's background. Textures, masks, meshes, labels and particles are left out.
#include "platform/engine/RenderBackend.h"

#include <cstdint>
#include <vector>

class SpriteRenderer;

class SoftwareRenderer final : public IRenderBackend {
public:
    void BeginFrame(Scene& scene) override { m_scene = &scene; }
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
    void Fill(Camera& camera);

    Scene* m_scene = nullptr;
    std::vector<SpriteRenderer*> m_sprites;
    std::vector<Item> m_items;
    int m_fills = 0;
};
