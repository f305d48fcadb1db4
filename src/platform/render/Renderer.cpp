#include "platform/render/Renderer.h"

#include "platform/engine/Backdrop.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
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
#include <unordered_map>
#include <vector>

namespace {

constexpr float SHADOW_PLANE_Y = 0.004f;

struct LitProgram {
    ShaderProgram program;
    GLint model = -1, viewProj = -1, normalMatrix = -1, tex = -1, color = -1, lightDir = -1, lightColor = -1,
          ambient = -1, cameraPos = -1, lit = -1;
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

// A rounded square fading out over its outer half: the shade a flat piece leaves on the board.
float SoftSquare(float u, float v)
{
    const float qx = std::max(std::fabs(u) - 0.42f, 0.0f), qy = std::max(std::fabs(v) - 0.42f, 0.0f);
    const float d = std::sqrt(qx * qx + qy * qy) - 0.16f; // rounded corners
    const float t = std::clamp(1.0f - (d + 0.42f) / 0.82f, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

int SortValue(int layer, int order) { return layer * 65536 + std::clamp(order, -32767, 32767); }

bool InMask(const GameObject* go, int cullingMask) { return (cullingMask & (1 << (go->layer() & 31))) != 0; }

} // namespace

struct Renderer::Impl {
    LitProgram lit;
    BackdropProgram backdrop;
    GpuCache cache;
    FontAtlas font;
    QuadBatch batch;
    UiPass ui;

    GLuint screenVao = 0, screenVbo = 0;
    std::shared_ptr<Texture> white, dot, softSquare;
    std::unordered_map<uint64_t, RenderTarget> targets;
    int drawCalls = 0;

    // Per-frame lists, kept to avoid allocating every frame.
    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> meshes;
    std::vector<MeshRenderer*> blended;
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
    void DrawBackdrops(int cullingMask);
    void DrawMeshes(int cullingMask);
    void DrawMesh(MeshRenderer& mr, const GpuMesh& gpu);
    void DrawShadows(int cullingMask);
    void DrawTransparent(int cullingMask);

    GLuint TextureOf(const std::shared_ptr<Texture>& t) { return cache.TextureFor(t ? *t : *white); }
    void PushSprite(const Sprite& sprite, const Mat4& model, const Vec4& color);
    void PushParticles(const ParticleEffect& effect);
    void ApplyMaskState(const SpriteRenderer* sr, uint32_t& currentKey, eSpriteMaskInteraction& currentMode);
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
    if (!lit.program.Build("lit", Shaders::LIT_VS, Shaders::LIT_FS, error) ||
        !backdrop.program.Build("backdrop", Shaders::BACKDROP_VS, Shaders::BACKDROP_FS, error))
        return false;
    auto& L = lit.program;
    lit.model = L.Uniform("uModel");
    lit.viewProj = L.Uniform("uViewProj");
    lit.normalMatrix = L.Uniform("uNormalMatrix");
    lit.tex = L.Uniform("uTex");
    lit.color = L.Uniform("uColor");
    lit.lightDir = L.Uniform("uLightDir");
    lit.lightColor = L.Uniform("uLightColor");
    lit.ambient = L.Uniform("uAmbient");
    lit.cameraPos = L.Uniform("uCameraPos");
    lit.lit = L.Uniform("uLit");
    backdrop.tex = backdrop.program.Uniform("uTex");
    backdrop.colorA = backdrop.program.Uniform("uColorA");
    backdrop.colorB = backdrop.program.Uniform("uColorB");

    glGenVertexArrays(1, &screenVao);
    glGenBuffers(1, &screenVbo);
    glBindVertexArray(screenVao);
    glBindBuffer(GL_ARRAY_BUFFER, screenVbo);
    const float strip[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    glBufferData(GL_ARRAY_BUFFER, sizeof(strip), strip, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glBindVertexArray(0);

    white = std::make_shared<Texture>();
    white->name = "white";
    white->width = white->height = 1;
    white->rgba = {255, 255, 255, 255};
    white->linearFilter = false;
    dot = MakeAlphaTexture(64, SoftDot);
    softSquare = MakeAlphaTexture(64, SoftSquare);
    return batch.Init(font, error);
}

void Renderer::RenderScene(Scene& scene, int fbWidth, int fbHeight)
{
    Impl& r = *m;
    r.drawCalls = 0;
    r.batch.ResetDrawCalls();
    r.Gather(scene);
    for (Camera* cam : r.cameras) {
        if (!cam->IsAlive() || !cam->isActiveAndEnabled())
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
    const Rgba bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, bg.a);
    glClearDepthf(1.0f);
    glClearStencil(0);
    glClear((camera.clearColor ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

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
        DrawBackdrops(camera.cullingMask);
    DrawMeshes(camera.cullingMask);
    DrawShadows(camera.cullingMask);
    DrawTransparent(camera.cullingMask);
}

void Renderer::Impl::DrawBackdrops(int cullingMask)
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    bool bound = false;
    for (Backdrop* b : backdrops) {
        if (!b->enabled() || b->opacity <= 0.0f || !InMask(b->gameObject(), cullingMask))
            continue;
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
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++drawCalls;
    }
}

void Renderer::Impl::DrawMeshes(int cullingMask)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    lit.program.Use();
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(lit.tex, 0);
    glUniform3f(lit.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
    Vec3 dir = glm::normalize(Vec3(0.45f, -1.0f, 0.55f)); // from the upper left front
    Rgba color{1.0f, 0.98f, 0.95f, 1.0f}, ambient{0.52f, 0.53f, 0.58f, 1};
    for (Light* l : lights)
        if (l->isActiveAndEnabled()) {
            dir = l->transform().forward();
            color = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
            ambient = l->ambient;
            break;
        }
    glUniform3f(lit.lightDir, dir.x, dir.y, dir.z);
    glUniform3f(lit.lightColor, color.r, color.g, color.b);
    glUniform3f(lit.ambient, ambient.r, ambient.g, ambient.b);

    blended.clear();
    for (MeshRenderer* mr : meshes) {
        if (!mr->enabled() || !mr->mesh || !InMask(mr->gameObject(), cullingMask))
            continue;
        if (mr->material && mr->material->GetColor("_Color").a < 0.999f) {
            blended.push_back(mr);
            continue;
        }
        if (const GpuMesh* gpu = cache.MeshFor(*mr->mesh))
            DrawMesh(*mr, *gpu);
    }
    if (!blended.empty()) {
        std::sort(blended.begin(), blended.end(), [this](MeshRenderer* a, MeshRenderer* b) {
            return glm::dot(a->transform().position() - cameraPos, cameraForward) >
                   glm::dot(b->transform().position() - cameraPos, cameraForward);
        });
        glDepthMask(GL_FALSE);
        for (MeshRenderer* mr : blended)
            if (const GpuMesh* gpu = cache.MeshFor(*mr->mesh))
                DrawMesh(*mr, *gpu);
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
}

void Renderer::Impl::DrawMesh(MeshRenderer& mr, const GpuMesh& gpu)
{
    const Mat4 model = mr.transform().localToWorldMatrix();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(lit.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    Rgba c{1, 1, 1, 1};
    GLuint tex = cache.TextureFor(*white);
    float litFlag = 1.0f;
    if (mr.material) {
        c = mr.material->GetColor("_Color");
        tex = TextureOf(mr.material->GetTexture("_MainTex"));
        litFlag = mr.material->shader == "lit" ? 1.0f : 0.0f;
    }
    glUniform4f(lit.color, c.r, c.g, c.b, c.a);
    glUniform1f(lit.lit, litFlag);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
}

void Renderer::Impl::DrawShadows(int cullingMask)
{
    blobs.clear();
    for (MeshRenderer* mr : meshes) {
        if (!mr->enabled() || !mr->castShadows || !mr->mesh || !InMask(mr->gameObject(), cullingMask))
            continue;
        const GpuMesh* gpu = cache.MeshFor(*mr->mesh);
        if (!gpu)
            continue;
        const Mat4 model = mr->transform().localToWorldMatrix();
        const Vec3 center = Vec3(model * Vec4((gpu->boundsMin + gpu->boundsMax) * 0.5f, 1.0f));
        const Vec3 scale = mr->transform().lossyScale();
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
    batch.Begin(QuadBatch::eKind::Sprite, cache.TextureFor(*softSquare));
    for (const ShadowBlob& b : blobs) {
        const float lift = std::max(b.bottom, 0.0f);
        const float alpha = 0.34f * std::clamp(1.0f - lift / 2.5f, 0.0f, 1.0f);
        if (alpha <= 0.01f)
            continue;
        const float half = (b.footprint * 1.32f + lift * 0.35f) * 0.5f;
        const float x = b.center.x + 0.04f + lift * 0.08f, z = b.center.z + 0.03f + lift * 0.06f;
        const Vec4 color(0.16f, 0.17f, 0.26f, alpha);
        batch.PushQuad({x - half, SHADOW_PLANE_Y, z - half}, {x + half, SHADOW_PLANE_Y, z - half},
                 {x + half, SHADOW_PLANE_Y, z + half}, {x - half, SHADOW_PLANE_Y, z + half}, {0, 0}, {1, 1}, color);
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

void Renderer::Impl::ApplyMaskState(const SpriteRenderer* sr, uint32_t& currentKey,
                                    eSpriteMaskInteraction& currentMode)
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
    if (mode == currentMode && key == currentKey)
        return;
    batch.Flush();
    if (mode == eSpriteMaskInteraction::None) {
        glDisable(GL_STENCIL_TEST);
    } else {
        if (key != currentKey) {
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
    currentMode = mode;
    currentKey = key;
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
    uint32_t maskKey = 0;
    eSpriteMaskInteraction maskMode = eSpriteMaskInteraction::None;
    for (const DrawItem& it : items) {
        switch (it.kind) {
        case DrawItem::eKind::Sprite: {
            auto* s = static_cast<SpriteRenderer*>(it.component);
            ApplyMaskState(s, maskKey, maskMode);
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
            ApplyMaskState(nullptr, maskKey, maskMode);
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
            ApplyMaskState(nullptr, maskKey, maskMode);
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
