#include "platform/render/Renderer.h"

#include "platform/engine/Backdrop.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/engine/UiWidgets.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Gl.h"
#include "platform/render/GpuCache.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderText.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/Shaders.h"
#include "platform/render/UiPass.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <span>
#include <unordered_map>
#include <vector>

namespace {

constexpr float SHADOW_PLANE_Y = 0.004f;
constexpr int BACKDROP_COLUMNS = 3, BACKDROP_ROWS = 6; // enough for smooth light; triangles cost

// One mesh instance as the lit program reads it.
struct InstanceData {
    Vec4 model[4];
    Vec4 normal[3]; // normal matrix columns; normal[0].w = 1 when lit
    Vec4 color;
};

// One visible mesh renderer as this camera sees it, read once so sorting, grouping, drawing and
// the contact shades all share it.
struct MeshEntry {
    MeshRenderer* renderer;
    float distance; // along the view direction
    const Mesh* mesh;
    const GpuMesh* gpu;     // null when the mesh has nothing to draw
    const Texture* texture; // the material's main texture, or null
    Mat4 model;
    Rgba color;
    bool lit;
    bool mirrored; // a mirroring scale: faces wind the other way
};

struct LitProgram {
    ShaderProgram program;
    GLint viewProj = -1, tex = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1;
};

struct BackdropProgram {
    ShaderProgram program;
    GLint tex = -1, colorA = -1, colorB = -1;
};

struct RenderTarget {
    GLuint fbo = 0, color = 0, depthStencil = 0;
    int width = 0, height = 0;
};

struct DrawItem {
    enum class eKind { Sprite, Label, Particles } kind;
    int layer;
    int order;
    float distance;
    int sequence;
    Component* component;
};

struct ShadowBlob {
    Vec3 center;
    float footprint;
    float bottom;
};

std::shared_ptr<Texture> MakeAlphaTexture(int size, float (*shape)(float, float))
{
    auto t = std::make_shared<Texture>();
    t->width = t->height = size;
    t->rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size * 2.0f - 1.0f, v = (y + 0.5f) / size * 2.0f - 1.0f;
            const float a = std::clamp(shape(u, v), 0.0f, 1.0f);
            uint8_t* p = &t->rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        }
    return t;
}

float SoftDot(float u, float v)
{
    const float r = std::sqrt(u * u + v * v);
    const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

int SortValue(int layer, int order) { return layer * 65536 + std::clamp(order, -32767, 32767); }

bool InMask(const GameObject* go, int cullingMask) { return (cullingMask & (1 << (go->layer() & 31))) != 0; }

} // namespace

struct Renderer::Impl {
    LitProgram litPlain, litTextured;
    BackdropProgram backdrop;
    GpuCache cache;
    FontAtlas font;
    QuadBatch batch;
    UiPass ui;

    GLuint screenVao = 0, screenVbo = 0, screenIbo = 0;
    GLuint instanceVbo = 0;
    std::vector<InstanceData> instances;
    std::shared_ptr<Texture> white, dot;
    std::unordered_map<uint64_t, RenderTarget> targets;
    int drawCalls = 0;

    // Per-frame lists, kept to avoid allocating every frame.
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshes;
    std::vector<SpriteRenderer*> sprites;
    std::vector<SpriteMask*> masks;
    std::vector<TextLabel*> labels;
    std::vector<ParticleEffect*> particles;
    std::vector<Backdrop*> backdrops;
    std::vector<Light*> lights;
    std::vector<DrawItem> items;
    std::vector<ShadowBlob> blobs;

    Mat4 viewProj{1.0f};
    Vec3 cameraPos{0.0f}, cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};

    bool Build(std::string& error);
    void Gather(Scene& scene);
    void DrawCamera(Camera& camera, int width, int height);
    // Draws the visible backdrops from opaqueIndex on (all when -1).
    void DrawBackdrops(int cullingMask, int opaqueIndex);
    bool BackdropVisible(const Backdrop& b, int cullingMask) const;
    bool BackdropOpaque(const Backdrop& b);
    // The last visible backdrop that hides everything below it, or -1.
    int OpaqueBackdropIndex(int cullingMask);
    // Fills visibleMeshes, opaque and blended for this camera.
    void GatherMeshes(int cullingMask);
    void DrawMeshes();
    // One instanced call per winding for entries sharing a mesh and texture.
    void DrawMeshRun(std::span<const MeshEntry* const> run);
    LitProgram* UseLit(LitProgram& program);
    LitProgram* currentLit = nullptr;
    Vec3 lightDir{0, -1, 0};
    Rgba lightColor{1, 1, 1, 1}, ambientColor{0.5f, 0.5f, 0.5f, 1};
    std::vector<MeshEntry> visibleMeshes;
    std::vector<const MeshEntry*> opaque, blended;
    struct MeshRun {
        float nearest;
        size_t begin, end;
    };
    std::vector<MeshRun> runs;
    void DrawShadows();
    void DrawTransparent(int cullingMask);

    GLuint TextureOf(const std::shared_ptr<Texture>& t) { return cache.TextureFor(t ? *t : *white); }
    void PushSprite(const Sprite& sprite, const Mat4& model, const Vec4& color);
    void PushParticles(const ParticleEffect& effect);
    // Which masks the stencil holds for this camera (none written yet: stencilValid false).
    struct MaskState {
        uint32_t key = 0;
        bool stencilValid = false;
        eSpriteMaskInteraction mode = eSpriteMaskInteraction::None;
    };
    void ApplyMaskState(const SpriteRenderer* sr, MaskState& state);
    RenderTarget& TargetFor(const RenderTexture& rt);
};

Renderer::Renderer() : m(std::make_unique<Impl>()) {}
Renderer::~Renderer() = default;

int Renderer::DrawCalls() const { return m->drawCalls; }

bool Renderer::Init(const std::string& fontFile, std::string& error)
{
    if (!m->font.Load(fontFile, error))
        return false;
    return m->Build(error);
}

bool Renderer::Impl::Build(std::string& error)
{
    for (LitProgram* lit : {&litPlain, &litTextured}) {
        const std::string header =
            std::string("#version 300 es\n") + (lit == &litTextured ? "#define LIT_TEXTURED 1\n" : "");
        if (!lit->program.Build(lit == &litTextured ? "lit textured" : "lit", (header + Shaders::LIT_VS).c_str(),
                                (header + Shaders::LIT_FS).c_str(), error))
            return false;
        auto& L = lit->program;
        lit->viewProj = L.Uniform("uViewProj");
        lit->tex = L.Uniform("uTex");
        lit->lightDir = L.Uniform("uLightDir");
        lit->lightColor = L.Uniform("uLightColor");
        lit->ambient = L.Uniform("uAmbient");
        lit->cameraPos = L.Uniform("uCameraPos");
    }
    if (!backdrop.program.Build("backdrop", Shaders::BACKDROP_VS, Shaders::BACKDROP_FS, error))
        return false;
    backdrop.tex = backdrop.program.Uniform("uTex");
    backdrop.colorA = backdrop.program.Uniform("uColorA");
    backdrop.colorB = backdrop.program.Uniform("uColorB");

    glGenVertexArrays(1, &screenVao);
    glGenBuffers(1, &screenVbo);
    glBindVertexArray(screenVao);
    glBindBuffer(GL_ARRAY_BUFFER, screenVbo);
    std::vector<float> grid;
    for (int y = 0; y <= BACKDROP_ROWS; ++y)
        for (int x = 0; x <= BACKDROP_COLUMNS; ++x)
            grid.insert(grid.end(), {-1.0f + 2.0f * x / BACKDROP_COLUMNS, -1.0f + 2.0f * y / BACKDROP_ROWS, 0.0f});
    std::vector<GLushort> gridIndices;
    for (int y = 0; y < BACKDROP_ROWS; ++y)
        for (int x = 0; x < BACKDROP_COLUMNS; ++x) {
            const auto a = static_cast<GLushort>(y * (BACKDROP_COLUMNS + 1) + x);
            const auto b = static_cast<GLushort>(a + 1), c = static_cast<GLushort>(a + BACKDROP_COLUMNS + 2),
                       d = static_cast<GLushort>(a + BACKDROP_COLUMNS + 1);
            gridIndices.insert(gridIndices.end(), {a, b, c, a, c, d});
        }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &screenIbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, screenIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gridIndices.size() * sizeof(GLushort)),
                 gridIndices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glBindVertexArray(0);
    glGenBuffers(1, &instanceVbo);

    white = std::make_shared<Texture>();
    white->name = "white";
    white->width = white->height = 1;
    white->rgba = {255, 255, 255, 255};
    white->linearFilter = false;
    dot = MakeAlphaTexture(64, SoftDot);
    return batch.Init(font, error);
}

void Renderer::RenderScene(Scene& scene, int fbWidth, int fbHeight)
{
    Impl& r = *m;
    r.drawCalls = 0;
    r.batch.ResetDrawCalls();
    r.Gather(scene);
    // Under a canvas that covers the screen nothing of the world shows; cameras drawing into
    // textures still draw.
    const bool screenCovered = UI::ScreenCover(scene) != nullptr;
    for (Camera* cam : r.cameras) {
        if (!cam->IsAlive() || !cam->isActiveAndEnabled())
            continue;
        if (screenCovered && !cam->targetTexture)
            continue;
        RenderTarget* target = nullptr;
        int w = fbWidth, h = fbHeight;
        if (cam->targetTexture && cam->targetTexture->width > 0 && cam->targetTexture->height > 0) {
            target = &r.TargetFor(*cam->targetTexture);
            w = target->width;
            h = target->height;
            glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        r.DrawCamera(*cam, w, h);
        if (target) {
            RenderTexture& rt = *cam->targetTexture;
            rt.pixels.resize(static_cast<size_t>(w) * h * 4);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rt.pixels.data());
            ++rt.asset.version;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
        // Post-render hooks of the camera's object, in component order.
        GameObject* go = cam->gameObject();
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c && c->isActiveAndEnabled())
                c->OnPostRender();
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    r.ui.Draw(scene, fbWidth, fbHeight, r.batch, r.cache, r.font, *r.white);
    r.drawCalls += r.batch.DrawCalls();
    r.cache.EndFrame();
}

void Renderer::Impl::Gather(Scene& scene)
{
    cameras.clear();
    meshes.clear();
    sprites.clear();
    masks.clear();
    labels.clear();
    particles.clear();
    backdrops.clear();
    lights.clear();
    scene.FindObjectsOfType(cameras);
    scene.FindObjectsOfType(meshes);
    scene.FindObjectsOfType(sprites);
    scene.FindObjectsOfType(masks);
    scene.FindObjectsOfType(labels);
    scene.FindObjectsOfType(particles);
    scene.FindObjectsOfType(backdrops);
    scene.FindObjectsOfType(lights);
    std::erase_if(cameras, [](Camera* c) { return !c->enabled(); });
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    std::erase_if(masks, [](SpriteMask* mk) { return !mk->enabled() || !mk->sprite; });
}

RenderTarget& Renderer::Impl::TargetFor(const RenderTexture& rt)
{
    RenderTarget& t = targets[rt.asset.id];
    if (t.fbo && t.width == rt.width && t.height == rt.height)
        return t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depthStencil);
    }
    t.width = rt.width;
    t.height = rt.height;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depthStencil);
    return t;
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
    const int base = camera.clearColor ? OpaqueBackdropIndex(camera.cullingMask) : -1;
    const Rgba bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear((camera.clearColor && base < 0 ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    batch.SetViewProjection(viewProj);
    const Transform& t = camera.transform();
    cameraPos = t.position();
    cameraRight = t.right();
    cameraUp = t.up();
    cameraForward = t.forward();

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    if (camera.clearColor)
        DrawBackdrops(camera.cullingMask, base);
    // Hand the backdrop's pixels to the rasteriser now: it fills the screen while this thread is
    // still working through the board's draw calls, instead of both waiting for the swap.
    glFlush();
    GatherMeshes(camera.cullingMask);
    DrawMeshes();
    DrawShadows();
    DrawTransparent(camera.cullingMask);
}

bool Renderer::Impl::BackdropVisible(const Backdrop& b, int cullingMask) const
{
    return b.enabled() && b.opacity > 0.0f && InMask(b.gameObject(), cullingMask);
}

bool Renderer::Impl::BackdropOpaque(const Backdrop& b)
{
    if (b.opacity < 1.0f || b.color.a < 1.0f)
        return false;
    if (!b.material)
        return true;
    const Material& m = *b.material;
    const bool gradient = m.shader == "gradient";
    const float a = gradient ? std::min(m.GetColor("_ColorA").a, m.GetColor("_ColorB").a) : m.GetColor("_Color").a;
    const auto t = m.GetTexture("_MainTex");
    return a >= 1.0f && (!t || cache.IsOpaque(*t));
}

int Renderer::Impl::OpaqueBackdropIndex(int cullingMask)
{
    int last = -1;
    for (size_t i = 0; i < backdrops.size(); ++i)
        if (BackdropVisible(*backdrops[i], cullingMask) && BackdropOpaque(*backdrops[i]))
            last = static_cast<int>(i);
    return last;
}

void Renderer::Impl::DrawBackdrops(int cullingMask, int opaqueIndex)
{
    bool bound = false;
    // Backdrops under a fully opaque one are never seen: start from the last opaque one.
    const size_t first = opaqueIndex < 0 ? 0 : static_cast<size_t>(opaqueIndex);
    for (size_t i = first; i < backdrops.size(); ++i) {
        Backdrop* b = backdrops[i];
        if (!BackdropVisible(*b, cullingMask))
            continue;
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        if (static_cast<int>(i) == opaqueIndex)
            glDisable(GL_BLEND); // in place of the clear: every pixel written
        else
            glEnable(GL_BLEND);
        if (!bound) {
            backdrop.program.Use();
            glUniform1i(backdrop.tex, 0);
            glBindVertexArray(screenVao);
            bound = true;
        }
        Rgba a = b->color, c = b->color;
        GLuint tex = cache.TextureFor(*white);
        if (b->material) {
            const Material& mat = *b->material;
            if (mat.shader == "gradient") {
                const Rgba ca = mat.GetColor("_ColorA"), cb = mat.GetColor("_ColorB");
                a = {a.r * ca.r, a.g * ca.g, a.b * ca.b, a.a * ca.a};
                c = {c.r * cb.r, c.g * cb.g, c.b * cb.b, c.a * cb.a};
            } else {
                const Rgba col = mat.GetColor("_Color");
                a = c = {a.r * col.r, a.g * col.g, a.b * col.b, a.a * col.a};
            }
            tex = TextureOf(mat.GetTexture("_MainTex"));
        }
        a.a *= b->opacity;
        c.a *= b->opacity;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform4f(backdrop.colorA, a.r, a.g, a.b, a.a);
        glUniform4f(backdrop.colorB, c.r, c.g, c.b, c.a);
        glDrawElements(GL_TRIANGLES, BACKDROP_COLUMNS * BACKDROP_ROWS * 6, GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls;
    }
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
}

LitProgram* Renderer::Impl::UseLit(LitProgram& p)
{
    if (currentLit == &p)
        return &p;
    currentLit = &p;
    p.program.Use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(p.tex, 0);
    glUniform3f(p.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
    glUniform3f(p.lightDir, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(p.lightColor, lightColor.r, lightColor.g, lightColor.b);
    glUniform3f(p.ambient, ambientColor.r, ambientColor.g, ambientColor.b);
    return &p;
}

void Renderer::Impl::GatherMeshes(int cullingMask)
{
    visibleMeshes.clear();
    for (MeshRenderer* mr : meshes) {
        if (!mr->enabled() || !mr->mesh || !InMask(mr->gameObject(), cullingMask))
            continue;
        const Material* material = mr->material.get();
        MeshEntry& e = visibleMeshes.emplace_back();
        e.renderer = mr;
        e.distance = glm::dot(mr->transform().position() - cameraPos, cameraForward);
        e.mesh = mr->mesh.get();
        e.gpu = cache.MeshFor(*mr->mesh);
        e.texture = material ? material->GetTexture("_MainTex").get() : nullptr;
        e.model = mr->transform().localToWorldMatrix();
        e.color = material ? material->GetColor("_Color") : Rgba::White();
        e.lit = !material || material->shader == "lit";
        e.mirrored = glm::determinant(glm::mat3(e.model)) < 0.0f;
    }
    opaque.clear();
    blended.clear();
    for (const MeshEntry& e : visibleMeshes)
        (e.color.a < 0.999f ? blended : opaque).push_back(&e);
}

void Renderer::Impl::DrawMeshes()
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Pieces are closed shapes: their inner faces are never seen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    currentLit = nullptr;
    lightDir = glm::normalize(Vec3(0.45f, -1.0f, 0.55f)); // from the upper left front
    lightColor = {1.0f, 0.98f, 0.95f, 1.0f};
    ambientColor = {0.52f, 0.53f, 0.58f, 1};
    for (Light* l : lights)
        if (l->isActiveAndEnabled()) {
            lightDir = l->transform().forward();
            lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
            ambientColor = l->ambient;
            break;
        }

    // Same mesh and texture together, each run near to far, so hidden surfaces fail the depth test
    // before they are shaded; one instanced call per run.
    auto key = [](const MeshEntry* e) { return std::make_pair(e->mesh, e->texture); };
    std::sort(opaque.begin(), opaque.end(), [&](const MeshEntry* a, const MeshEntry* b) {
        const auto ka = key(a), kb = key(b);
        if (ka != kb)
            return ka < kb;
        return a->distance < b->distance;
    });
    // Runs whose nearest member is nearer go first: the pieces before the tiles they stand on.
    runs.clear();
    for (size_t i = 0; i < opaque.size();) {
        size_t j = i + 1;
        while (j < opaque.size() && key(opaque[j]) == key(opaque[i]))
            ++j;
        runs.push_back({opaque[i]->distance, i, j});
        i = j;
    }
    std::sort(runs.begin(), runs.end(), [](const MeshRun& a, const MeshRun& b) { return a.nearest < b.nearest; });
    for (const MeshRun& run : runs)
        DrawMeshRun(std::span(opaque).subspan(run.begin, run.end - run.begin));
    if (!blended.empty()) {
        std::sort(blended.begin(), blended.end(),
                  [](const MeshEntry* a, const MeshEntry* b) { return a->distance > b->distance; });
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < blended.size(); ++i)
            DrawMeshRun(std::span(blended).subspan(i, 1)); // one by one, in order
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void Renderer::Impl::DrawMeshRun(std::span<const MeshEntry* const> run)
{
    const MeshEntry& first = *run.front();
    const GpuMesh* gpu = first.gpu;
    if (!gpu)
        return;
    const Texture* texture = first.texture;
    UseLit(texture ? litTextured : litPlain);
    // Mirrored instances wind the other way; they are rare, so they go in their own calls.
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
        instances.clear();
        for (const MeshEntry* e : run) {
            if (e->mirrored != (mirrored == 1))
                continue;
            const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(e->model)));
            InstanceData d;
            for (int c = 0; c < 4; ++c)
                d.model[c] = e->model[c];
            for (int c = 0; c < 3; ++c)
                d.normal[c] = Vec4(n[c], 0.0f);
            d.normal[0].w = e->lit ? 1.0f : 0.0f;
            d.color = Vec4(e->color.r, e->color.g, e->color.b, e->color.a);
            instances.push_back(d);
        }
        if (instances.empty())
            continue;
        // The view flips z (our world is left-handed), which turns outward faces clockwise on
        // screen; a mirroring scale turns them back.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        if (texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, cache.TextureFor(*texture));
        }
        glBindVertexArray(gpu->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(InstanceData)),
                     instances.data(), GL_STREAM_DRAW);
        for (GLuint a = 0; a < 8; ++a) {
            glEnableVertexAttribArray(4 + a);
            glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(a * sizeof(Vec4))));
            glVertexAttribDivisor(4 + a, 1);
        }
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, gpu->indexType, nullptr,
                                static_cast<GLsizei>(instances.size()));
        ++drawCalls;
    }
}

void Renderer::Impl::DrawShadows()
{
    blobs.clear();
    for (const MeshEntry& e : visibleMeshes) {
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
        for (ShadowBlob& b : blobs) {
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
            blobs.push_back({center, footprint, bottom});
    }
    if (blobs.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    batch.Begin(QuadBatch::eKind::Solid, 0);
    for (const ShadowBlob& b : blobs) {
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

void Renderer::Impl::PushSprite(const Sprite& s, const Mat4& model, const Vec4& color)
{
    const float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
    const float w = s.width / ppu, h = s.height / ppu;
    const float x0 = -s.pivot.x * w, y0 = -s.pivot.y * h, x1 = x0 + w, y1 = y0 + h;
    const float tw = s.texture && s.texture->width > 0 ? static_cast<float>(s.texture->width) : 1.0f;
    const float th = s.texture && s.texture->height > 0 ? static_cast<float>(s.texture->height) : 1.0f;
    const Vec2 uv0(s.x / tw, s.y / th), uv1((s.x + s.width) / tw, (s.y + s.height) / th);
    auto P = [&](float x, float y) { return Vec3(model * Vec4(x, y, 0, 1)); };
    batch.PushQuad(P(x0, y0), P(x1, y0), P(x1, y1), P(x0, y1), uv0, uv1, color);
}

void Renderer::Impl::PushParticles(const ParticleEffect& e)
{
    const Vec4 c0(e.startColor.r, e.startColor.g, e.startColor.b, e.startColor.a);
    const Vec4 c1(e.endColor.r, e.endColor.g, e.endColor.b, e.endColor.a);
    for (const Particle& p : e.particles()) {
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = p.size * Math::Lerp(1.0f, e.endSizeFactor, t) * 0.5f;
        const float cs = std::cos(p.angle) * half, sn = std::sin(p.angle) * half;
        const Vec3 r = cameraRight * cs + cameraUp * sn, u = cameraUp * cs - cameraRight * sn;
        batch.PushQuad(p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u, {0, 0}, {1, 1},
                       glm::mix(c0, c1, t));
    }
}

void Renderer::Impl::ApplyMaskState(const SpriteRenderer* sr, MaskState& state)
{
    const eSpriteMaskInteraction mode = sr ? sr->maskInteraction : eSpriteMaskInteraction::None;
    uint32_t key = 0;
    if (mode != eSpriteMaskInteraction::None) {
        const int value = SortValue(SortingLayers::IndexOf(sr->sortingLayer), sr->sortingOrder);
        for (size_t i = 0; i < masks.size() && i < 32; ++i) {
            const SpriteMask* mk = masks[i];
            if (mk->isCustomRangeActive) {
                const int back = SortValue(SortingLayers::IndexOf(mk->backSortingLayer), mk->backSortingOrder);
                const int front = SortValue(SortingLayers::IndexOf(mk->frontSortingLayer), mk->frontSortingOrder);
                if (value <= back || value > front)
                    continue;
            }
            key |= 1u << i;
        }
    }
    if (mode == state.mode && (mode == eSpriteMaskInteraction::None || (state.stencilValid && key == state.key)))
        return;
    batch.Flush();
    if (mode == eSpriteMaskInteraction::None) {
        glDisable(GL_STENCIL_TEST);
    } else {
        // A masked sprite no mask acts on gets an empty stencil: inside shows nothing, outside all.
        if (!state.stencilValid || key != state.key) {
            // Write the masks that act on this sprite into the stencil.
            glEnable(GL_STENCIL_TEST);
            glStencilMask(0xff);
            glClear(GL_STENCIL_BUFFER_BIT);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDisable(GL_DEPTH_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xff);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            for (size_t i = 0; i < masks.size() && i < 32; ++i) {
                if (!(key & (1u << i)))
                    continue;
                const SpriteMask* mk = masks[i];
                batch.Begin(QuadBatch::eKind::Sprite, TextureOf(mk->sprite->texture), mk->alphaCutoff);
                PushSprite(*mk->sprite, mk->transform().localToWorldMatrix(), Vec4(1));
            }
            batch.Flush();
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glEnable(GL_DEPTH_TEST);
        }
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0x00);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glStencilFunc(mode == eSpriteMaskInteraction::VisibleInsideMask ? GL_EQUAL : GL_NOTEQUAL, 1, 0xff);
    }
    state.mode = mode;
    if (mode != eSpriteMaskInteraction::None) {
        state.key = key;
        state.stencilValid = true;
    }
}

void Renderer::Impl::DrawTransparent(int cullingMask)
{
    items.clear();
    int seq = 0;
    auto add = [&](DrawItem::eKind kind, Component* c, const std::string& layer, int order) {
        const float dist = glm::dot(c->transform().position() - cameraPos, cameraForward);
        items.push_back({kind, SortingLayers::IndexOf(layer), order, dist, seq++, c});
    };
    for (SpriteRenderer* s : sprites)
        if (s->enabled() && s->sprite && s->color.a > 0.0f && InMask(s->gameObject(), cullingMask))
            add(DrawItem::eKind::Sprite, s, s->sortingLayer, s->sortingOrder);
    for (TextLabel* l : labels)
        if (l->enabled() && !l->text.empty() && l->color.a > 0.0f && InMask(l->gameObject(), cullingMask))
            add(DrawItem::eKind::Label, l, l->sortingLayer, l->sortingOrder);
    for (ParticleEffect* p : particles)
        if (p->enabled() && p->particleCount() > 0 && InMask(p->gameObject(), cullingMask))
            add(DrawItem::eKind::Particles, p, p->sortingLayer, p->sortingOrder);
    if (items.empty())
        return;
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.layer != b.layer)
            return a.layer < b.layer;
        if (a.order != b.order)
            return a.order < b.order;
        if (a.distance != b.distance)
            return a.distance > b.distance; // far to near
        return a.sequence < b.sequence;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    MaskState maskState;
    for (const DrawItem& it : items) {
        switch (it.kind) {
        case DrawItem::eKind::Sprite: {
            auto* s = static_cast<SpriteRenderer*>(it.component);
            ApplyMaskState(s, maskState);
            GLuint tex = TextureOf(s->sprite->texture);
            Rgba tint = s->color;
            if (s->material) {
                const Rgba m = s->material->GetColor("_Color");
                tint = {tint.r * m.r, tint.g * m.g, tint.b * m.b, tint.a * m.a};
                if (auto mt = s->material->GetTexture("_MainTex"); mt && !s->sprite->texture)
                    tex = TextureOf(mt);
            }
            batch.Begin(QuadBatch::eKind::Sprite, tex);
            PushSprite(*s->sprite, s->transform().localToWorldMatrix(), Vec4(tint.r, tint.g, tint.b, tint.a));
            break;
        }
        case DrawItem::eKind::Label: {
            auto* l = static_cast<TextLabel*>(it.component);
            ApplyMaskState(nullptr, maskState);
            batch.Begin(QuadBatch::eKind::Text, 0);
            TextStyle style;
            style.capHeight = l->fontSize;
            style.autoSize = l->enableAutoSizing;
            style.minCapHeight = l->fontSizeMin;
            style.maxCapHeight = l->fontSizeMax;
            style.box = l->rectSize;
            style.alignment = l->alignment;
            style.color = Vec4(l->color.r, l->color.g, l->color.b, l->color.a);
            AppendText(font, l->text, style, l->transform().localToWorldMatrix(), batch);
            break;
        }
        case DrawItem::eKind::Particles: {
            auto* p = static_cast<ParticleEffect*>(it.component);
            ApplyMaskState(nullptr, maskState);
            batch.Begin(QuadBatch::eKind::Sprite, p->texture ? TextureOf(p->texture) : cache.TextureFor(*dot));
            PushParticles(*p);
            break;
        }
        }
    }
    batch.Flush();
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glDepthMask(GL_TRUE);
}
