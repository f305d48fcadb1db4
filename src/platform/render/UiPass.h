#pragma once
// The screen-space UI: every active canvas in drawing order, its widgets depth first (images with
// their fill, texts, button tints), faded by their opacity groups, over the finished 3D picture.
#include "platform/render/Gl.h"

class Scene;
class QuadBatch;
class GpuCache;
class FontAtlas;
class GameObject;
struct Texture;

class UiPass {
public:
    void Draw(Scene& scene, int width, int height, QuadBatch& batch, GpuCache& cache, FontAtlas& font,
              const Texture& white);

private:
    void DrawTree(GameObject& object, bool isRoot);
    void DrawImage(GameObject& object);
    void DrawText(GameObject& object);

    QuadBatch* m_batch = nullptr;
    GpuCache* m_cache = nullptr;
    FontAtlas* m_font = nullptr;
    const Texture* m_white = nullptr;
};
