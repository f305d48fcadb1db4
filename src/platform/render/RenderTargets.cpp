/*
 * Keeps one framebuffer with colour and depth-stencil storage for each render texture, found by
 * its asset id. Bind creates or resizes an entry, and ColorTexture and ReadBack only look up
 * existing ones. Bind and ColorTexture stamp the entry with the current frame, and EndFrame
 * advances that count and drops entries that have gone stale or whose texture has died.
 */
#include "platform/render/RenderTargets.h"

#include "platform/engine/Rendering.h"

namespace {
constexpr int RELEASE_AFTER_FRAMES = 600;
}

RenderTargets::~RenderTargets()
{
    for (auto& [id, t] : m_targets)
        Release(t);
}

void RenderTargets::Release(Target& t)
{
    // The names are not zeroed, so the entry must be erased or destroyed straight after.
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depthStencil);
}

bool RenderTargets::Bind(const std::shared_ptr<RenderTexture>& texture)
{
    const RenderTexture& rt = *texture;
    Target& t = m_targets[rt.asset.id];
    t.lastUsedFrame = m_frame;
    if (t.fbo && t.width == rt.width && t.height == rt.height) {
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        return false;
    }
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depthStencil);
        // Held weakly, so an entry here does not keep its texture alive.
        t.texture = texture;
    }
    t.width = rt.width;
    t.height = rt.height;
    // A resize comes here too: the same GL names get new storage, so a colour texture name handed
    // out earlier stays valid.
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default filter reads mipmaps, which this texture lacks; it would count as incomplete and
    // not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthStencil);
    return true;
}

GLuint RenderTargets::ColorTexture(const RenderTexture& rt)
{
    auto it = m_targets.find(rt.asset.id);
    if (it == m_targets.end() || !it->second.fbo)
        return 0;
    it->second.lastUsedFrame = m_frame;
    return it->second.color;
}

void RenderTargets::ReadBack(RenderTexture& rt)
{
    const auto it = m_targets.find(rt.asset.id);
    if (it == m_targets.end() || !it->second.fbo)
        return;
    const Target& t = it->second;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    // Sized by the storage actually drawn into, which may differ from the texture's present size;
    // 64 by 32 takes 8192 bytes. The framebuffer stays bound afterwards.
    rt.pixels.resize(static_cast<size_t>(t.width) * t.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.width, t.height, GL_RGBA, GL_UNSIGNED_BYTE, rt.pixels.data());
    ++rt.asset.version;
}

void RenderTargets::EndFrame()
{
    ++m_frame;
    for (auto it = m_targets.begin(); it != m_targets.end();) {
        // A target last used in frame 10 survives until the count reaches 611.
        if (it->second.texture.expired() || m_frame - it->second.lastUsedFrame > RELEASE_AFTER_FRAMES) {
            Release(it->second);
            it = m_targets.erase(it);
        } else {
            ++it;
        }
    }
}
