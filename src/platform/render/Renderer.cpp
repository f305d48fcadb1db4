#include "platform/render/Renderer.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Log.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UiWidgets.h"
#include "platform/render/BackdropPass.h"
#include "platform/render/EdgePass.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Gl.h"
#include "platform/render/GpuCache.h"
#include "platform/render/MeshPass.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderTargets.h"
#include "platform/render/RenderView.h"
#include "platform/render/ShadowPass.h"
#include "platform/render/SpritePass.h"
#include "platform/render/UiPass.h"

#include <cstring>
#include <vector>

// The passes in the order a camera draws them; the UI comes once, at the end of the frame.
struct Renderer::Impl {
    GpuCache cache;
    FontAtlas font;
    QuadBatch batch;
    RenderTargets targets;
    BackdropPass backdrops;
    MeshPass meshes;
    ShadowPass shadows;
    EdgePass edges;
    SpritePass sprites;
    UiPass ui;
    std::shared_ptr<Texture> white;
    int drawCalls = 0;
    int screenWidth = 0, screenHeight = 0;
    eAntiAliasing antiAliasing = eAntiAliasing::Auto;
    bool initialised = false;

    // The multisampled stand-in for the screen, resolved into it before the UI is drawn.
    struct Multisampled {
        GLuint fbo = 0, color = 0, depthStencil = 0;
        int width = 0, height = 0;
        bool drawn = false; // a camera drew into it this frame
    } msaa;
    bool screenCovered = false;
    // Targets whose pixels were asked for, read once the whole frame has been handed over.
    std::vector<std::weak_ptr<RenderTexture>> readBacks;

    void DrawCamera(Camera& camera, int width, int height, bool freshTarget = false);
    void ResolveAuto();
    bool BindMultisampled();
    void ReleaseMultisampled();
    void ResolveMultisampled();
};

namespace {
constexpr GLsizei MSAA_SAMPLES = 4;

bool IsSoftwareRasteriser()
{
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer)
        return true;
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        if (std::strstr(renderer, name))
            return true;
    return false;
}

const char* Describe(eAntiAliasing mode)
{
    switch (mode) {
    case eAntiAliasing::None: return "none added";
    case eAntiAliasing::Edges: return "smoothed outlines";
    case eAntiAliasing::Multisample: return "4x multisampling";
    case eAntiAliasing::Auto: break;
    }
    return "auto";
}
} // namespace

void Renderer::Impl::ResolveAuto()
{
    if (antiAliasing != eAntiAliasing::Auto)
        return;
    // A window (or a browser's canvas) that multisamples by itself needs nothing more.
    GLint windowSamples = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    if (windowSamples > 1) {
        antiAliasing = eAntiAliasing::None;
        return;
    }
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    antiAliasing =
        !IsSoftwareRasteriser() && maxSamples >= MSAA_SAMPLES ? eAntiAliasing::Multisample : eAntiAliasing::Edges;
}

bool Renderer::Impl::BindMultisampled()
{
    if (msaa.fbo && msaa.width == screenWidth && msaa.height == screenHeight) {
        glBindFramebuffer(GL_FRAMEBUFFER, msaa.fbo);
        return true;
    }
    ReleaseMultisampled();
    if (screenWidth <= 0 || screenHeight <= 0)
        return false;
    // The resolve copies into the window's own buffer, which needs the same colour format.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint alphaBits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
    glGenFramebuffers(1, &msaa.fbo);
    glGenRenderbuffers(1, &msaa.color);
    glGenRenderbuffers(1, &msaa.depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, MSAA_SAMPLES, alphaBits > 0 ? GL_RGBA8 : GL_RGB8, screenWidth,
                                     screenHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, msaa.depthStencil);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, MSAA_SAMPLES, GL_DEPTH24_STENCIL8, screenWidth, screenHeight);
    glBindFramebuffer(GL_FRAMEBUFFER, msaa.fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaa.color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaa.depthStencil);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("RENDERER: no multisampled target; smoothing outlines instead");
        ReleaseMultisampled();
        antiAliasing = eAntiAliasing::Edges;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    msaa.width = screenWidth;
    msaa.height = screenHeight;
    return true;
}

void Renderer::Impl::ReleaseMultisampled()
{
    if (!msaa.fbo)
        return;
    glDeleteFramebuffers(1, &msaa.fbo);
    glDeleteRenderbuffers(1, &msaa.color);
    glDeleteRenderbuffers(1, &msaa.depthStencil);
    msaa = {};
}

void Renderer::Impl::ResolveMultisampled()
{
    if (!msaa.drawn)
        return;
    msaa.drawn = false;
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaa.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, msaa.width, msaa.height, 0, 0, msaa.width, msaa.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (glGetError() != GL_NO_ERROR) {
        Log::Warning("RENDERER: the multisampled picture cannot be copied to the window; smoothing outlines instead");
        ReleaseMultisampled();
        antiAliasing = eAntiAliasing::Edges;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Renderer::Renderer() : m(std::make_unique<Impl>()) {}
Renderer::~Renderer()
{
    if (m->initialised)
        m->ReleaseMultisampled();
}

void Renderer::SetAntiAliasing(eAntiAliasing mode)
{
    m->antiAliasing = mode;
    // Only when asked for: a window that multisamples by itself resolves to None too, but cannot
    // smooth an edge that a shader cuts.
    m->meshes.SetSmoothFaces(mode != eAntiAliasing::None);
    if (m->initialised) {
        m->ResolveAuto();
        if (m->antiAliasing != eAntiAliasing::Multisample)
            m->ReleaseMultisampled();
    }
}

eAntiAliasing Renderer::AntiAliasing() const { return m->antiAliasing; }

int Renderer::DrawCalls() const { return m->drawCalls; }
size_t Renderer::RenderTargetCount() const { return m->targets.Count(); }

bool Renderer::Init(const std::string& fontFile, std::string& error)
{
    if (!m->font.Load(fontFile, error) || !m->meshes.Init(error) || !m->backdrops.Init(error) || !m->edges.Init(error))
        return false;
    m->initialised = true;
    m->ResolveAuto();
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("RENDERER: ") + (name ? name : "unknown") + "; edges: " + Describe(m->antiAliasing));
    m->white = std::make_shared<Texture>();
    m->white->name = "white";
    m->white->width = m->white->height = 1;
    m->white->rgba = {255, 255, 255, 255};
    m->white->linearFilter = false;
    m->sprites.Init();
    return m->batch.Init(m->font, error);
}

void Renderer::SetScreenSize(int width, int height)
{
    m->screenWidth = width;
    m->screenHeight = height;
}

void Renderer::BeginFrame(Scene& scene)
{
    Impl& r = *m;
    r.drawCalls = 0;
    r.batch.ResetDrawCalls();
    r.backdrops.ResetDrawCalls();
    r.meshes.ResetDrawCalls();
    r.edges.ResetDrawCalls();
    r.backdrops.Gather(scene);
    r.meshes.Gather(scene);
    r.sprites.Gather(scene);
    // Under a canvas that covers the screen nothing of the world shows; cameras drawing into
    // textures still draw.
    r.screenCovered = UI::ScreenCover(scene) != nullptr;
}

void Renderer::DrawCamera(Camera& cam, bool readBack)
{
    Impl& r = *m;
    RenderTexture* target = cam.targetTexture.get();
    if (target && target->width > 0 && target->height > 0) {
        const bool fresh = r.targets.Bind(cam.targetTexture);
        r.DrawCamera(cam, target->width, target->height, fresh);
        // Read now, the pixels would wait for this small picture while the big one waits for
        // this thread; read at the end of the frame, they cost what the frame's end costs anyway.
        if (readBack)
            r.readBacks.push_back(cam.targetTexture);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (!r.screenCovered) {
        if (r.antiAliasing == eAntiAliasing::Multisample && r.BindMultisampled())
            r.msaa.drawn = true;
        else
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        r.DrawCamera(cam, r.screenWidth, r.screenHeight);
    }
}

void Renderer::EndFrame(Scene& scene)
{
    Impl& r = *m;
    r.ResolveMultisampled();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Text and panels are smooth by themselves: the UI goes straight to the window.
    r.ui.Draw(scene, r.screenWidth, r.screenHeight, r.batch, r.cache, r.font, *r.white);
    for (const std::weak_ptr<RenderTexture>& wanted : r.readBacks)
        if (const std::shared_ptr<RenderTexture> texture = wanted.lock())
            r.targets.ReadBack(*texture);
    r.readBacks.clear();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.drawCalls = r.backdrops.DrawCalls() + r.meshes.DrawCalls() + r.edges.DrawCalls() + r.batch.DrawCalls();
    r.cache.EndFrame();
    r.targets.EndFrame();
}

void Renderer::Impl::DrawCamera(Camera& camera, int width, int height, bool freshTarget)
{
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    // An opaque backdrop covers every pixel, so it stands in for the colour clear. Drawn with no
    // depth test and no blending it takes the rasteriser's fast path for whole opaque tiles. Depth
    // and stencil are cleared together: a plain fill of the packed buffer, where clearing depth
    // alone would read and rewrite every texel, and cheaper than having the backdrop write depth.
    // A new target holds whatever its memory held: it starts as a cleared camera's would.
    const bool clearColor = camera.clearColor || freshTarget;
    const bool clearDepth = clearColor || camera.clearDepth;
    const int base = clearColor ? backdrops.OpaqueIndex(camera.cullingMask, cache) : -1;
    const Rgba bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    if (const GLbitfield bits = (clearColor && base < 0 ? GL_COLOR_BUFFER_BIT : 0) |
                                (clearDepth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0))
        glClear(bits);

    RenderView view;
    view.viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Transform& t = camera.transform();
    view.position = t.position();
    view.right = t.right();
    view.up = t.up();
    view.forward = t.forward();
    view.cullingMask = camera.cullingMask;
    view.width = width;
    view.height = height;
    batch.SetViewProjection(view.viewProj);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    if (clearColor)
        backdrops.Draw(camera.cullingMask, base, cache, *white);
    // Hand the backdrop's pixels to the rasteriser now: it fills the screen while this thread is
    // still working through the board's draw calls, instead of both waiting for the swap.
    glFlush();
    meshes.Draw(view, cache);
    // Outlines blend with what really lies behind them: the tiles' under the contact shades that
    // fall on them, the pieces' over the shades.
    const bool smoothEdges = antiAliasing == eAntiAliasing::Edges;
    if (smoothEdges)
        edges.Draw(meshes.Visible(), false, view, meshes.CurrentLighting(), width, height);
    shadows.Draw(meshes.Visible(), batch);
    if (smoothEdges)
        edges.Draw(meshes.Visible(), true, view, meshes.CurrentLighting(), width, height);
    sprites.Draw(view, batch, cache, font, *white, targets, clearDepth);
}
