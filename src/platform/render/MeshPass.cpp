/*
 * Draws the scene's meshes with as few instanced calls as their meshes and textures allow. Gather
 * collects the renderers and lights; Draw then turns the renderers visible in one view into
 * entries, splits them into solid and see-through, sorts both lists and hands them to DrawRun in
 * runs that share a mesh and a texture. Solid runs go first and write depth, see-through entries
 * follow one at a time from far to near. Init must have built the programs before anything is
 * drawn.
 */
#include "platform/render/MeshPass.h"

#include "platform/engine/Rendering.h"
#include "platform/engine/Scene.h"
#include "platform/render/GpuCache.h"
#include "platform/render/RenderView.h"
#include "platform/render/Shaders.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

namespace {
// Alpha from which a mesh's colour counts as solid.
constexpr float SOLID_ALPHA = 0.999f;
} // namespace

MeshPass::~MeshPass() { glDeleteBuffers(1, &m_instanceVbo); }

// Builds three programs from the same sources, told apart by one define, and stops at the first
// that fails.
bool MeshPass::Init(std::string& error)
{
    struct Variant {
        LitProgram* program;
        const char *name, *define;
    };
    for (const Variant& v : {Variant{&m_litPlain, "lit", ""}, Variant{&m_litTextured, "lit textured", "LIT_TEXTURED"},
                             Variant{&m_litFace, "lit rounded face", "LIT_ROUNDED_FACE"}}) {
        LitProgram* lit = v.program;
        // GLSL ES wants the version directive on the very first line, so the define and the shared
        // lighting code come after it.
        std::string header = "#version 300 es\n";
        if (*v.define)
            header += std::string("#define ") + v.define + " 1\n";
        if (!lit->program.Build(v.name, (header + Shaders::LIGHTING + Shaders::LIT_VS).c_str(),
                                (header + Shaders::LIT_FS).c_str(), error))
            return false;
        auto& L = lit->program;
        lit->viewProj = L.Uniform("uViewProj");
        lit->tex = L.Uniform("uTex");
        lit->lightDir = L.Uniform("uLightDir");
        lit->lightColor = L.Uniform("uLightColor");
        lit->ambient = L.Uniform("uAmbient");
        lit->cameraPos = L.Uniform("uCameraPos");
        lit->face = L.Uniform("uFace");
        lit->faceSmooth = L.Uniform("uFaceSmooth");
    }
    glGenBuffers(1, &m_instanceVbo);
    return true;
}

// Draw works on the pointers found here, so the objects must still exist when it runs.
void MeshPass::Gather(Scene& scene)
{
    m_meshes.clear();
    m_lights.clear();
    scene.FindObjectsOfType(m_meshes);
    scene.FindObjectsOfType(m_lights);
}

// A texture wins over the rounded face: a mesh with both is drawn by the textured program.
bool MeshPass::RoundedFace(const MeshEntry& e) { return !e.texture && e.mesh->roundedFace.x > 0.0f; }

// Sends the camera and light once per program and Draw call, and does nothing while the same
// program stays in use. Draw must have chosen the light before the first call, and it clears
// m_currentLit so that a new view or light is not missed.
void MeshPass::UseLit(LitProgram& p, const RenderView& view)
{
    if (m_currentLit == &p)
        return;
    m_currentLit = &p;
    p.program.Use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform1i(p.tex, 0);
    glUniform3f(p.cameraPos, view.position.x, view.position.y, view.position.z);
    glUniform3f(p.lightDir, m_lightDir.x, m_lightDir.y, m_lightDir.z);
    glUniform3f(p.lightColor, m_lightColor.r, m_lightColor.g, m_lightColor.b);
    glUniform3f(p.ambient, m_ambientColor.r, m_ambientColor.g, m_ambientColor.b);
}

void MeshPass::GatherVisible(const RenderView& view, GpuCache& cache)
{
    m_visible.clear();
    for (MeshRenderer* mr : m_meshes) {
        if (!mr->enabled() || !mr->mesh || !view.Sees(*mr->gameObject()))
            continue;
        const Material* material = mr->material.get();
        MeshEntry& e = m_visible.emplace_back();
        e.renderer = mr;
        // Depth along the view direction, not straight-line distance: an offset of (3, 0, 4) with
        // forward (0, 0, 1) gives 4, not 5.
        e.distance = glm::dot(mr->transform().position() - view.position, view.forward);
        e.mesh = mr->mesh.get();
        e.gpu = cache.MeshFor(*mr->mesh);
        e.texture = material ? material->GetTexture(ShaderProperty::MainTex).get() : nullptr;
        e.model = mr->transform().localToWorldMatrix();
        e.color = material ? material->GetColor(ShaderProperty::Color) : Rgba::White();
        // A mesh without a material is drawn white and lit.
        e.lit = !material || material->shader == eShader::Lit;
        // An odd number of negative scales flips the winding: (-1, 1, 1) has determinant -1, while
        // (-1, -1, 1) has 1 and counts as unmirrored.
        e.mirrored = glm::determinant(glm::mat3(e.model)) < 0.0f;
    }
    // Split only once m_visible is complete: both lists point into it, and growing it could move
    // its entries.
    m_opaque.clear();
    m_blended.clear();
    for (const MeshEntry& e : m_visible)
        (e.color.a < SOLID_ALPHA ? m_blended : m_opaque).push_back(&e);
}

void MeshPass::Draw(const RenderView& view, GpuCache& cache)
{
    GatherVisible(view, cache);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Pieces are closed shapes: their inner faces are never seen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    m_currentLit = nullptr;
    m_lightDir = glm::normalize(Vec3(0.45f, -1.0f, 0.55f)); // from the upper left front
    m_lightColor = {1.0f, 0.98f, 0.95f, 1.0f};
    m_ambientColor = {0.52f, 0.53f, 0.58f, 1};
    // The first active light replaces the defaults above and the rest are ignored. Intensity
    // scales its colour but not its ambient part.
    for (Light* l : m_lights)
        if (l->isActiveAndEnabled()) {
            m_lightDir = l->transform().forward();
            m_lightColor = {l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1};
            m_ambientColor = l->ambient;
            break;
        }

    // Same mesh and texture together, each run near to far, so hidden surfaces fail the depth test
    // before they are shaded; one instanced call per run.
    auto key = [](const MeshEntry* e) { return std::make_pair(e->mesh, e->texture); };
    std::sort(m_opaque.begin(), m_opaque.end(), [&](const MeshEntry* a, const MeshEntry* b) {
        const auto ka = key(a), kb = key(b);
        // Keys compare by address. Which group comes first does not matter here, only that equal
        // keys end up side by side.
        if (ka != kb)
            return ka < kb;
        return a->distance < b->distance;
    });
    // Runs whose nearest member is nearer go first: the pieces before the tiles they stand on.
    m_runs.clear();
    // Each run covers [begin, end): keys A A B give {0, 2} and {2, 3}. Its first entry is also its
    // nearest, thanks to the sort above.
    for (size_t i = 0; i < m_opaque.size();) {
        size_t j = i + 1;
        while (j < m_opaque.size() && key(m_opaque[j]) == key(m_opaque[i]))
            ++j;
        m_runs.push_back({m_opaque[i]->distance, i, j});
        i = j;
    }
    std::sort(m_runs.begin(), m_runs.end(), [](const MeshRun& a, const MeshRun& b) { return a.nearest < b.nearest; });
    for (const MeshRun& run : m_runs)
        DrawRun(std::span(m_opaque).subspan(run.begin, run.end - run.begin), view, cache);
    if (!m_blended.empty()) {
        std::sort(m_blended.begin(), m_blended.end(),
                  [](const MeshEntry* a, const MeshEntry* b) { return a->distance > b->distance; });
        // See-through meshes are still tested against the solid ones but write no depth, so they
        // cannot cut each other out.
        glDepthMask(GL_FALSE);
        for (size_t i = 0; i < m_blended.size(); ++i)
            DrawRun(std::span(m_blended).subspan(i, 1), view, cache); // one by one, in order
        // Depth writes must come back on, since the mask also governs clearing the depth buffer.
        glDepthMask(GL_TRUE);
    }
    // DrawRun changes blending and winding as it goes, so the pass ends in a fixed state: no
    // culling, counter-clockwise fronts, blending on.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glEnable(GL_BLEND);
}

// Mesh, texture, solidity and face shape are read from the first entry and hold for the whole run:
// solid runs share mesh and texture, and see-through runs have a single entry.
void MeshPass::DrawRun(std::span<const MeshEntry* const> run, const RenderView& view, GpuCache& cache)
{
    const MeshEntry& first = *run.front();
    const GpuMesh* gpu = first.gpu;
    if (!gpu)
        return;
    const Texture* texture = first.texture;
    // A software rasteriser reads back every pixel it blends: solid surfaces skip that, unless
    // their texture has see-through texels or their edge is smoothed where it is drawn.
    const bool solid = first.color.a >= SOLID_ALPHA && (texture ? cache.IsOpaque(*texture) : !RoundedFace(first));
    solid ? glDisable(GL_BLEND) : glEnable(GL_BLEND);
    if (RoundedFace(first)) {
        UseLit(m_litFace, view);
        // Set for each run, not in UseLit, because the face shape belongs to the mesh and can
        // change while the program stays.
        glUniform2f(m_litFace.face, first.mesh->roundedFace.x, first.mesh->roundedFace.y);
        glUniform1f(m_litFace.faceSmooth, m_smoothFaces ? 1.0f : 0.0f);
    } else {
        UseLit(texture ? m_litTextured : m_litPlain, view);
    }
    // Mirrored instances wind the other way; they are rare, so they go in their own calls.
    for (int mirrored = 0; mirrored < 2; ++mirrored) {
        m_instances.clear();
        for (const MeshEntry* e : run) {
            if (e->mirrored != (mirrored == 1))
                continue;
            // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2,
            // 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the
            // stretched surface.
            const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(e->model)));
            InstanceData d;
            for (int c = 0; c < 4; ++c)
                d.model[c] = e->model[c];
            for (int c = 0; c < 3; ++c)
                d.normal[c] = Vec4(n[c], 0.0f);
            // The lit flag rides in the unused fourth component of the first normal column, so it
            // needs no attribute of its own.
            d.normal[0].w = e->lit ? 1.0f : 0.0f;
            d.color = Vec4(e->color.r, e->color.g, e->color.b, e->color.a);
            m_instances.push_back(d);
        }
        if (m_instances.empty())
            continue;
        // The view flips z (our world is left-handed), which turns outward faces clockwise on
        // screen; a mirroring scale turns them back.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        if (texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, cache.TextureFor(*texture));
        }
        glBindVertexArray(gpu->vao);
        glBindBuffer(GL_ARRAY_BUFFER, m_instanceVbo);
        // Giving the buffer a new store for each call lets the driver keep the old one for draws
        // that still read it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_instances.size() * sizeof(InstanceData)),
                     m_instances.data(), GL_STREAM_DRAW);
        // Four model columns, three normal columns and the colour make eight Vec4s, at locations 4
        // to 11 after the mesh's own. Offsets step by one Vec4, so InstanceData must stay tightly
        // packed and in the order the shader expects. The divisor of 1 moves them on once per
        // instance, not per vertex.
        for (GLuint a = 0; a < 8; ++a) {
            glEnableVertexAttribArray(4 + a);
            glVertexAttribPointer(4 + a, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<const void*>(static_cast<uintptr_t>(a * sizeof(Vec4))));
            glVertexAttribDivisor(4 + a, 1);
        }
        // The null pointer means offset 0 in the index buffer recorded in the mesh's vertex array.
        glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, gpu->indexType, nullptr,
                                static_cast<GLsizei>(m_instances.size()));
        ++m_drawCalls;
    }
}
