#pragma once
// Lit meshes: every visible mesh renderer shaded by the scene's first light, opaque ones grouped by
// mesh and texture into instanced calls (near runs first), blended ones one by one far to near.
#include "platform/engine/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderView.h"
#include "platform/render/ShaderProgram.h"

#include <span>
#include <string>
#include <vector>

class GpuCache;
class Light;
class MeshRenderer;
class Scene;
struct GpuMesh;
struct Mesh;
struct Texture;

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

class MeshPass {
public:
    MeshPass() = default;
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;
    ~MeshPass();

    bool Init(std::string& error);
    void Gather(Scene& scene);
    void Draw(const RenderView& view, GpuCache& cache);
    // What the last Draw saw, for the contact shades.
    std::span<const MeshEntry> Visible() const { return m_visible; }
    // The light the last Draw shaded with.
    Lighting CurrentLighting() const { return {m_lightDir, m_lightColor, m_ambientColor}; }
    // Whether rounded-square faces are smoothed along their edge (else cut hard, for measuring).
    void SetSmoothFaces(bool smooth) { m_smoothFaces = smooth; }
    int DrawCalls() const { return m_drawCalls; }
    void ResetDrawCalls() { m_drawCalls = 0; }

private:
    struct LitProgram {
        ShaderProgram program;
        GLint viewProj = -1, tex = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1;
        GLint face = -1, faceSmooth = -1;
    };
    // One mesh instance as the lit program reads it.
    struct InstanceData {
        Vec4 model[4];
        Vec4 normal[3]; // normal matrix columns; normal[0].w = 1 when lit
        Vec4 color;
    };
    struct MeshRun {
        float nearest;
        size_t begin, end;
    };

    // Fills m_visible, m_opaque and m_blended for this camera.
    void GatherVisible(const RenderView& view, GpuCache& cache);
    void UseLit(LitProgram& program, const RenderView& view);
    // Drawn by the rounded-face program: an untextured mesh that names its rounded square.
    static bool RoundedFace(const MeshEntry& e);
    // One instanced call per winding for entries sharing a mesh and texture.
    void DrawRun(std::span<const MeshEntry* const> run, const RenderView& view, GpuCache& cache);

    LitProgram m_litPlain, m_litTextured, m_litFace;
    LitProgram* m_currentLit = nullptr;
    bool m_smoothFaces = true;
    GLuint m_instanceVbo = 0;
    std::vector<InstanceData> m_instances;
    std::vector<MeshRenderer*> m_meshes;
    std::vector<Light*> m_lights;
    Vec3 m_lightDir{0, -1, 0};
    Rgba m_lightColor{1, 1, 1, 1}, m_ambientColor{0.5f, 0.5f, 0.5f, 1};
    std::vector<MeshEntry> m_visible;
    std::vector<const MeshEntry*> m_opaque, m_blended;
    std::vector<MeshRun> m_runs;
    int m_drawCalls = 0;
};
