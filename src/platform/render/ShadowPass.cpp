#include "platform/render/ShadowPass.h"

#include "platform/engine/Rendering.h"
#include "platform/render/Gl.h"
#include "platform/render/GpuCache.h"
#include "platform/render/MeshPass.h"
#include "platform/render/QuadBatch.h"

#include <algorithm>

namespace {
constexpr float SHADOW_PLANE_Y = 0.004f;
}

void ShadowPass::Draw(std::span<const MeshEntry> meshes, QuadBatch& batch)
{
    m_blobs.clear();
    for (const MeshEntry& e : meshes) {
        const GpuMesh* gpu = e.gpu;
        if (!e.renderer->castShadows || !gpu)
            continue;
        const Vec3 center = Vec3(e.model * Vec4((gpu->boundsMin + gpu->boundsMax) * 0.5f, 1.0f));
        const Vec3 scale = e.renderer->transform().lossyScale();
        const Vec3 extent = (gpu->boundsMax - gpu->boundsMin) * glm::abs(scale);
        const float footprint = std::max(extent.x, extent.z);
        const float bottom = center.y - std::min({extent.x, extent.y, extent.z}) * 0.5f;
        // Things sunk into the board (its own tiles) cast nothing.
        if (bottom < -0.05f || footprint <= 0.0f)
            continue;
        bool merged = false;
        for (Blob& b : m_blobs) {
            const float dx = b.center.x - center.x, dz = b.center.z - center.z;
            if (dx * dx + dz * dz < 0.35f * 0.35f) {
                // One shade per stack, from its lowest piece, so stacking does not darken it.
                if (bottom < b.bottom) {
                    b.bottom = bottom;
                    b.center = center;
                }
                b.footprint = std::max(b.footprint, footprint);
                merged = true;
                break;
            }
        }
        if (!merged)
            m_blobs.push_back({center, footprint, bottom});
    }
    if (m_blobs.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    batch.Begin(QuadBatch::eKind::Solid, 0);
    for (const Blob& b : m_blobs) {
        const float lift = std::max(b.bottom, 0.0f);
        const float alpha = 0.28f * std::clamp(1.0f - lift / 2.5f, 0.0f, 1.0f);
        if (alpha <= 0.01f)
            continue;
        const float half = (b.footprint * 1.32f + lift * 0.35f) * 0.5f;
        const float cx = b.center.x + 0.04f + lift * 0.08f, cz = b.center.z + 0.03f + lift * 0.06f;
        // A soft frame around the piece, shaded per vertex: opaque along the inner square, clear at
        // the outer one. At rest the middle lies under the piece itself and is not drawn; a lifted
        // piece's shade gets its middle too.
        const float inner = std::min(half * 0.72f, b.footprint * 0.5f);
        const Vec4 dark(0.16f, 0.17f, 0.26f, alpha), clear(0.16f, 0.17f, 0.26f, 0.0f);
        auto at = [&](float x, float z, const Vec4& color) {
            QuadVertex q;
            q.position = {cx + x, SHADOW_PLANE_Y, cz + z};
            q.uv = {0, 0};
            q.color = color;
            return q;
        };
        const QuadVertex o0 = at(-half, -half, clear), o1 = at(half, -half, clear), o2 = at(half, half, clear),
                         o3 = at(-half, half, clear);
        const QuadVertex i0 = at(-inner, -inner, dark), i1 = at(inner, -inner, dark), i2 = at(inner, inner, dark),
                         i3 = at(-inner, inner, dark);
        batch.PushQuad(o0, o1, i1, i0);
        batch.PushQuad(o1, o2, i2, i1);
        batch.PushQuad(o2, o3, i3, i2);
        batch.PushQuad(o3, o0, i0, i3);
        if (lift >= 0.05f)
            batch.PushQuad(i0, i1, i2, i3);
    }
    batch.Flush();
}
