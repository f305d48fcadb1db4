#pragma once
// Contact shades: a soft dark frame on the board under every stack of shadow-casting meshes, one
// per stack so stacking does not darken it, fading as the stack lifts.
#include "platform/engine/Math.h"

#include <span>
#include <vector>

class QuadBatch;
struct MeshEntry;

class ShadowPass {
public:
    void Draw(std::span<const MeshEntry> meshes, QuadBatch& batch);

private:
    struct Blob {
        Vec3 center;
        float footprint;
        float bottom;
    };
    std::vector<Blob> m_blobs;
};
