#pragma once
// Smooth outlines without multisampling: around each convex lit mesh that asks for it (the pieces
// and the board's tiles), a strip one pixel wide along its silhouette on screen, in the mesh's own
// shading, fading from opaque to clear. The silhouette is the convex hull of the mesh's projected
// vertices, worked out each frame, so it holds for any pose, mid-somersault included.
#include "platform/engine/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct Lighting;
struct MeshEntry;
struct Mesh;
struct RenderView;

class EdgePass {
public:
    EdgePass() = default;
    EdgePass(const EdgePass&) = delete;
    EdgePass& operator=(const EdgePass&) = delete;
    ~EdgePass();

    bool Init(std::string& error);
    // Blended over what is drawn, depth tested against it: nearer things hide the strips. The
    // outlines of shadow casters, or of the rest: what lies on the ground goes under the contact
    // shades with its outline, and what stands on it over them.
    void Draw(std::span<const MeshEntry> meshes, bool casters, const RenderView& view, const Lighting& light, int width,
              int height);
    int DrawCalls() const { return m_drawCalls; }
    void ResetDrawCalls() { m_drawCalls = 0; }

private:
    struct EdgeVertex {
        Vec3 position;
        Vec3 normal;
        Vec2 offset;
        Vec4 color;
        float lit;
    };
    struct Candidate {
        Vec3 position, normal;
    };
    // The mesh's distinct vertex positions: the silhouette is made of some of them.
    const std::vector<Candidate>& CandidatesFor(const Mesh& mesh);
    void AddOutline(const MeshEntry& entry, const Mat4& viewProj, Vec2 halfSize);

    ShaderProgram m_program;
    GLint m_viewProj = -1, m_pixelToClip = -1, m_lightDir = -1, m_lightColor = -1, m_ambient = -1, m_cameraPos = -1;
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0;
    struct CachedCandidates {
        uint32_t version = 0;
        std::vector<Candidate> points;
    };
    std::unordered_map<uint64_t, CachedCandidates> m_candidates;
    // Scratch for one frame.
    struct Projected {
        Vec2 pixel;
        uint32_t index;
    };
    std::vector<Projected> m_projected, m_hull;
    std::vector<EdgeVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    int m_drawCalls = 0;
};
