#pragma once
// GPU copies of textures and meshes, keyed by asset id and refreshed when the asset's version
// changes. Copies nobody drew for a while are released, so assets that died free their memory.
#include "platform/engine/Rendering.h"
#include "platform/render/Gl.h"

#include <cstdint>
#include <unordered_map>

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    GLenum indexType = GL_UNSIGNED_INT;
    uint32_t version = 0;
    Vec3 boundsMin{0.0f}, boundsMax{0.0f};
    int lastUsedFrame = 0;
};

class GpuCache {
public:
    GpuCache() = default;
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;
    ~GpuCache();

    // The GL texture for the asset, uploaded (again) when needed.
    GLuint TextureFor(const Texture& texture);
    // Whether every pixel of the texture is opaque (an empty one is not); worked out when it is
    // uploaded, so asking uploads it if needed.
    bool IsOpaque(const Texture& texture);
    // The smallest rectangle of texels holding every one that is not fully clear, as
    // [x0, x1) x [y0, y1); empty (x0 == x1) when all are clear. Worked out with IsOpaque.
    struct TexelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    TexelRect VisibleTexels(const Texture& texture);
    const GpuMesh* MeshFor(const Mesh& mesh);
    // Call once per frame: drops copies unused for a few seconds.
    void EndFrame();

private:
    struct GpuTexture {
        GLuint id = 0;
        uint32_t version = 0;
        int width = 0, height = 0;
        bool opaque = false;
        TexelRect visible;
        int lastUsedFrame = 0;
    };
    GpuTexture& TextureEntry(const Texture& texture);
    std::unordered_map<uint64_t, GpuTexture> m_textures;
    std::unordered_map<uint64_t, GpuMesh> m_meshes;
    int m_frame = 0;
};
