#pragma once
// The framebuffers cameras with a target texture draw into, one per texture. A target goes with
// its texture, or once no camera has drawn into it for a while (its camera went), as GpuCache
// does for meshes.
#include "platform/render/Gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

struct RenderTexture;

class RenderTargets {
public:
    RenderTargets() = default;
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;
    ~RenderTargets();

    // Binds the texture's framebuffer, made or resized as needed. True when its storage is new,
    // so nothing in it has been drawn yet and its contents are undefined.
    bool Bind(const std::shared_ptr<RenderTexture>& texture);
    // The texture's pixels into texture.pixels (bottom row first); bumps its version. Stalls
    // until the GPU has drawn them. A texture no camera has drawn into is left alone.
    void ReadBack(RenderTexture& texture);
    // The colour texture a camera has drawn into for this target, for sprites that show it; 0 when
    // no camera has drawn into it yet. Showing a target keeps it, as drawing into it does.
    GLuint ColorTexture(const RenderTexture& texture);
    // Call once per frame.
    void EndFrame();
    size_t Count() const { return m_targets.size(); }

private:
    struct Target {
        GLuint fbo = 0, color = 0, depthStencil = 0;
        int width = 0, height = 0;
        std::weak_ptr<RenderTexture> texture;
        int lastUsedFrame = 0;
    };
    static void Release(Target& target);

    std::unordered_map<uint64_t, Target> m_targets;
    int m_frame = 0;
};
