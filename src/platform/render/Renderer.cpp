#include "platform/render/Renderer.h"

#include "platform/engine/Camera.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/UiWidgets.h"
#include "platform/render/BackdropPass.h"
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

// The passes in the order a camera draws them; the UI comes once, at the end of the frame.
struct Renderer::Impl {
    GpuCache cache;
    FontAtlas font;
    QuadBatch batch;
    RenderTargets targets;
    BackdropPass backdrops;
    MeshPass meshes;
    ShadowPass shadows;
    SpritePass sprites;
    UiPass ui;
    std::shared_ptr<Texture> white;
    int drawCalls = 0;
    int screenWidth = 0, screenHeight = 0;
    bool screenCovered = false;

    void DrawCamera(Camera& camera, int width, int height);
};

Renderer::Renderer() : m(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

int Renderer::DrawCalls() const { return m->drawCalls; }
size_t Renderer::RenderTargetCount() const { return m->targets.Count(); }

bool Renderer::Init(const std::string& fontFile, std::string& error)
{
    if (!m->font.Load(fontFile, error) || !m->meshes.Init(error) || !m->backdrops.Init(error))
        return false;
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
        r.targets.Bind(cam.targetTexture);
        r.DrawCamera(cam, target->width, target->height);
        if (readBack)
            RenderTargets::ReadBack(*target);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else if (!r.screenCovered) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        r.DrawCamera(cam, r.screenWidth, r.screenHeight);
    }
}

void Renderer::EndFrame(Scene& scene)
{
    Impl& r = *m;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.ui.Draw(scene, r.screenWidth, r.screenHeight, r.batch, r.cache, r.font, *r.white);
    r.drawCalls = r.backdrops.DrawCalls() + r.meshes.DrawCalls() + r.batch.DrawCalls();
    r.cache.EndFrame();
    r.targets.EndFrame();
}

void Renderer::Impl::DrawCamera(Camera& camera, int width, int height)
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
    const int base = camera.clearColor ? backdrops.OpaqueIndex(camera.cullingMask, cache) : -1;
    const Rgba bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear((camera.clearColor && base < 0 ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    RenderView view;
    view.viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Transform& t = camera.transform();
    view.position = t.position();
    view.right = t.right();
    view.up = t.up();
    view.forward = t.forward();
    view.cullingMask = camera.cullingMask;
    batch.SetViewProjection(view.viewProj);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    if (camera.clearColor)
        backdrops.Draw(camera.cullingMask, base, cache, *white);
    // Hand the backdrop's pixels to the rasteriser now: it fills the screen while this thread is
    // still working through the board's draw calls, instead of both waiting for the swap.
    glFlush();
    meshes.Draw(view, cache);
    shadows.Draw(meshes.Visible(), batch);
    sprites.Draw(view, batch, cache, font, *white);
}
