/*
 * Creates a GL copy of a texture or mesh the first time it is asked for, and fills it again when
 * the asset's version differs from the one uploaded. Every request stamps the copy with the
 * current frame number; EndFrame advances that number and now and then deletes copies whose stamp
 * is too old. A texture's opacity and visible rectangle are worked out along with its upload, so
 * asking for them later costs one lookup. All of it, destruction included, needs the GL context
 * current.
 */
#include "platform/render/GpuCache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {
// Checked only every 120th frame, so a copy goes 601 to 720 frames after its last use.
constexpr int RELEASE_AFTER_FRAMES = 600;
constexpr int MIPMAP_FROM_SIZE = 512;

void Upload(GLuint id, const Texture& texture, bool fresh, bool sameSize)
{
    glBindTexture(GL_TEXTURE_2D, id);
    // Four bytes per texel. The cast makes the whole product size_t, so large sizes do not
    // overflow int.
    const bool valid = texture.width > 0 && texture.height > 0 &&
                       texture.rgba.size() >= static_cast<size_t>(texture.width) * texture.height * 4;
    static const uint8_t WHITE[4] = {255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without full pixel data a single white texel is uploaded, so the id can still be sampled.
    if (!valid)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, WHITE);
    else if (!fresh && sameSize)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.width, texture.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        texture.rgba.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width, texture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture.rgba.data());
    // Mipmaps only for big textures: the game's sprites are drawn near their own size or larger,
    // and trilinear sampling costs a software rasteriser dearly.
    const bool mip = valid && texture.linearFilter && std::max(texture.width, texture.height) >= MIPMAP_FROM_SIZE;
    if (mip)
        glGenerateMipmap(GL_TEXTURE_2D);
    // A mipmap filter is set only where mipmaps were made: without them the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mip ? GL_LINEAR_MIPMAP_LINEAR : (texture.linearFilter ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, texture.linearFilter ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}
} // namespace

GpuCache::~GpuCache()
{
    for (auto& [id, t] : m_textures)
        glDeleteTextures(1, &t.id);
    for (auto& [id, m] : m_meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
}

GLuint GpuCache::TextureFor(const Texture& texture) { return TextureEntry(texture).id; }

bool GpuCache::IsOpaque(const Texture& texture) { return TextureEntry(texture).opaque; }

GpuCache::TexelRect GpuCache::VisibleTexels(const Texture& texture) { return TextureEntry(texture).visible; }

// Behind all three texture queries. An unchanged version returns early; otherwise the pixels are
// uploaded and scanned again. The reference holds until EndFrame drops the entry.
GpuCache::GpuTexture& GpuCache::TextureEntry(const Texture& texture)
{
    auto [it, inserted] = m_textures.try_emplace(texture.asset.id);
    GpuTexture& gpu = it->second;
    gpu.lastUsedFrame = m_frame;
    if (inserted) {
        glGenTextures(1, &gpu.id);
        Upload(gpu.id, texture, true, false);
    } else if (gpu.version != texture.asset.version) {
        Upload(gpu.id, texture, false, gpu.width == texture.width && gpu.height == texture.height);
    } else {
        return gpu;
    }
    gpu.version = texture.asset.version;
    gpu.width = texture.width;
    gpu.height = texture.height;
    gpu.opaque = !texture.rgba.empty();
    // Walks the alpha bytes, every fourth from index 3, and stops at the first that is not 255.
    for (size_t i = 3; i < texture.rgba.size() && gpu.opaque; i += 4)
        gpu.opaque = texture.rgba[i] == 255;
    gpu.visible = {};
    if (gpu.opaque) {
        gpu.visible = {0, 0, texture.width, texture.height};
    } else if (texture.rgba.size() >= static_cast<size_t>(texture.width) * texture.height * 4) {
        // Starts inside out, so the first visible texel sets all four sides; x1 and y1 lie one
        // past the last texel. Visible texels at (2,3) and (5,4) give {2, 3, 6, 5}. If none is
        // found, x0 stays at the width and the result stays empty.
        TexelRect r{texture.width, texture.height, 0, 0};
        for (int y = 0; y < texture.height; ++y)
            for (int x = 0; x < texture.width; ++x)
                if (texture.rgba[(static_cast<size_t>(y) * texture.width + x) * 4 + 3] != 0)
                    r = {std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x + 1), std::max(r.y1, y + 1)};
        if (r.x0 < r.x1)
            gpu.visible = r;
    }
    return gpu;
}

// Returns null for a mesh without vertices or indices, which callers must check. Otherwise the
// pointer holds until EndFrame drops the entry.
const GpuMesh* GpuCache::MeshFor(const Mesh& mesh)
{
    if (mesh.vertices.empty() || mesh.indices.empty())
        return nullptr;
    auto [it, inserted] = m_meshes.try_emplace(mesh.asset.id);
    GpuMesh& gpu = it->second;
    gpu.lastUsedFrame = m_frame;
    if (!inserted && gpu.version == mesh.asset.version)
        return &gpu;
    if (inserted) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    // The vertex array records the index buffer binding and the attribute layout, so it must be
    // bound before both are set. It is unbound again below, so that a later index buffer binding
    // does not land in it.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    // Small meshes (all of the game's) take 16-bit indices: less for the vertex stage to fetch.
    gpu.indexType = mesh.vertices.size() <= 65535 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    // With at most 65535 vertices the highest index is 65534, so narrowing to 16 bits loses
    // nothing.
    if (gpu.indexType == GL_UNSIGNED_SHORT) {
        std::vector<uint16_t> shorts(mesh.indices.begin(), mesh.indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shorts.size() * sizeof(uint16_t)), shorts.data(),
                     GL_STATIC_DRAW);
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Attribute 3 has no array, so each vertex reads this constant white. The constant belongs to
    // the context, not to the vertex array.
    glDisableVertexAttribArray(3);
    glVertexAttrib4f(3, 1, 1, 1, 1);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.version = mesh.asset.version;
    // Starts from a real vertex: starting from zero would stretch the box to the origin for a mesh
    // that lies away from it.
    gpu.boundsMin = gpu.boundsMax = mesh.vertices.front().position;
    for (const Vertex& v : mesh.vertices) {
        gpu.boundsMin = glm::min(gpu.boundsMin, v.position);
        gpu.boundsMax = glm::max(gpu.boundsMax, v.position);
    }
    return &gpu;
}

void GpuCache::EndFrame()
{
    ++m_frame;
    if (m_frame % 120 != 0)
        return;
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        if (m_frame - it->second.lastUsedFrame > RELEASE_AFTER_FRAMES) {
            // The GL objects go before the entry, which holds their names; erase then returns the
            // next entry to look at.
            glDeleteTextures(1, &it->second.id);
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = m_meshes.begin(); it != m_meshes.end();) {
        if (m_frame - it->second.lastUsedFrame > RELEASE_AFTER_FRAMES) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = m_meshes.erase(it);
        } else {
            ++it;
        }
    }
}
