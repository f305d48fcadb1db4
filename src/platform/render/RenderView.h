#pragma once
// The camera a pass draws for, as the passes read it.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

inline bool InCullingMask(const GameObject& go, int cullingMask)
{
    return (cullingMask & (1 << (go.layer() & 31))) != 0;
}

struct RenderView {
    Mat4 viewProj{1.0f};
    Vec3 position{0.0f}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    int cullingMask = ~0;
    int width = 0, height = 0; // of what the camera draws into, in pixels

    bool Sees(const GameObject& go) const { return InCullingMask(go, cullingMask); }
};

// The light the lit meshes are shaded with this frame; their smoothed outlines take it too.
struct Lighting {
    Vec3 direction{0, -1, 0};
    Rgba color{1, 1, 1, 1}, ambient{0.5f, 0.5f, 0.5f, 1};
};
