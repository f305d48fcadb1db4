/*
 * Softens the silhouettes of opaque, untextured meshes with a one-pixel ring that fades from the
 * mesh's colour to clear. Draw picks the meshes and AddOutline handles them one at a time: it
 * projects the distinct points from CandidatesFor, finds their convex hull in pixels and appends a
 * ring to the shared vertex and index lists. Draw then uploads these lists and issues a single
 * draw call. Init must have succeeded before, and the fade needs blending already enabled, as Draw
 * does not set it.
 */
#include "platform/render/EdgePass.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Rendering.h"
#include "platform/render/MeshPass.h"
#include "platform/render/RenderView.h"
#include "platform/render/Shaders.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace {
constexpr float FRINGE_PIXELS = 1.0f;
constexpr size_t MAX_CACHED_MESHES = 64;

// Twice the signed area of the triangle o, a, b: positive when it turns counter-clockwise.
float Cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }
} // namespace

EdgePass::~EdgePass()
{
    glDeleteBuffers(1, &m_ibo);
    glDeleteBuffers(1, &m_vbo);
    glDeleteVertexArrays(1, &m_vao);
}

bool EdgePass::Init(std::string& error)
{
    // GLSL wants the version directive before any other code, so it goes ahead of the lighting
    // chunk.
    const std::string header = "#version 300 es\n";
    if (!m_program.Build("edges", (header + Shaders::LIGHTING + Shaders::EDGE_VS).c_str(),
                         (header + Shaders::EDGE_FS).c_str(), error))
        return false;
    m_viewProj = m_program.Uniform("uViewProj");
    m_pixelToClip = m_program.Uniform("uPixelToClip");
    m_lightDir = m_program.Uniform("uLightDir");
    m_lightColor = m_program.Uniform("uLightColor");
    m_ambient = m_program.Uniform("uAmbient");
    m_cameraPos = m_program.Uniform("uCameraPos");
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        constexpr auto stride = static_cast<GLsizei>(sizeof(EdgeVertex));
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)));
    };
    attribute(0, 3, offsetof(EdgeVertex, position));
    attribute(1, 3, offsetof(EdgeVertex, normal));
    attribute(2, 2, offsetof(EdgeVertex, offset));
    attribute(3, 4, offsetof(EdgeVertex, color));
    attribute(4, 1, offsetof(EdgeVertex, lit));
    glBindVertexArray(0);
    return true;
}

const std::vector<EdgePass::Candidate>& EdgePass::CandidatesFor(const Mesh& mesh)
{
    // Checked before the lookup, so the reference returned below stays good until the next call.
    // The cache can reach 65 meshes; the call after that empties it.
    if (m_candidates.size() > MAX_CACHED_MESHES)
        m_candidates.clear();
    CachedCandidates& c = m_candidates[mesh.asset.id];
    // A changed version forces a rebuild, so whoever edits the vertices must also raise the mesh's
    // version.
    if (!c.points.empty() && c.version == mesh.asset.version)
        return c.points;
    c.version = mesh.asset.version;
    c.points.clear();
    for (const Vertex& v : mesh.vertices) {
        // Vertices within 1e-5 on each axis merge and the first one's normal is kept, so a cube
        // with 24 vertices leaves 8 points. The search is quadratic, which is why its result is
        // cached.
        const bool seen = std::any_of(c.points.begin(), c.points.end(), [&](const Candidate& p) {
            return glm::all(glm::lessThan(glm::abs(p.position - v.position), Vec3(1e-5f)));
        });
        if (!seen)
            c.points.push_back({v.position, v.normal});
    }
    return c.points;
}

// The hull matches the silhouette only for convex shapes; on others the ring bridges the hollows.
void EdgePass::AddOutline(const MeshEntry& e, const Mat4& viewProj, Vec2 halfSize)
{
    const std::vector<Candidate>& points = CandidatesFor(*e.mesh);
    const Mat4 mvp = viewProj * e.model;
    m_projected.clear();
    for (uint32_t i = 0; i < points.size(); ++i) {
        const Vec4 clip = mvp * Vec4(points[i].position, 1.0f);
        if (clip.w <= 1e-3f)
            return; // reaching behind the eye: no outline is worth the trouble
        // From -1..1 to pixels: at a width of 800, x = 0 lands on 400. The index leads back to the
        // point after sorting.
        m_projected.push_back({(Vec2(clip) / clip.w + 1.0f) * halfSize, i});
    }
    if (m_projected.size() < 3)
        return;
    // Andrew's monotone chain, counter-clockwise in pixels (y up).
    std::sort(m_projected.begin(), m_projected.end(), [](const Projected& a, const Projected& b) {
        return a.pixel.x < b.pixel.x || (a.pixel.x == b.pixel.x && a.pixel.y < b.pixel.y);
    });
    m_hull.assign(m_projected.size() * 2, {});
    size_t k = 0;
    for (const Projected& p : m_projected) {
        // Zero counts as a wrong turn too, so repeated points and points along a straight edge
        // drop out: of (0,0), (1,0), (2,0) the middle one goes.
        while (k >= 2 && Cross(m_hull[k - 2].pixel, m_hull[k - 1].pixel, p.pixel) <= 0.0f)
            --k;
        m_hull[k++] = p;
    }
    // The way back starts at the second-last point, as the last already ends the first chain; the
    // lower bound keeps that chain from being popped.
    for (size_t i = m_projected.size() - 1, lower = k + 1; i-- > 0;) {
        const Projected& p = m_projected[i];
        while (k >= lower && Cross(m_hull[k - 2].pixel, m_hull[k - 1].pixel, p.pixel) <= 0.0f)
            --k;
        m_hull[k++] = p;
    }
    const size_t n = k - 1; // the last point repeats the first
    // A flat mesh seen edge-on leaves two corners and gets no ring. Indices are 16-bit and each
    // corner adds two vertices, so a mesh that would pass the limit is left out whole.
    if (n < 3 || m_vertices.size() + n * 2 > 65535)
        return;

    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(e.model)));
    const Vec4 opaque(e.color.r, e.color.g, e.color.b, 1.0f), clear(e.color.r, e.color.g, e.color.b, 0.0f);
    const auto base = static_cast<uint16_t>(m_vertices.size());
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = m_hull[(i + n - 1) % n].pixel, here = m_hull[i].pixel, next = m_hull[(i + 1) % n].pixel;
        // Outward normals of the two hull edges meeting here (the hull runs counter-clockwise).
        auto outward = [](Vec2 a, Vec2 b) {
            // The right-hand side of the edge: a bottom edge running along (1, 0) gives (0, -1),
            // pointing down and out.
            const Vec2 d = b - a;
            const float len = glm::length(d);
            return len > 1e-6f ? Vec2(d.y, -d.x) / len : Vec2(0.0f);
        };
        const Vec2 n0 = outward(prev, here), n1 = outward(here, next);
        Vec2 miter = n0 + n1;
        const float len = glm::length(miter);
        // Opposite normals cancel to zero length, which cannot be normalised, so the first one is
        // used.
        miter = len > 1e-6f ? miter / len : n0;
        // As wide as a pixel across each edge, within reason at the sharp corners.
        const float cosHalf = std::max(glm::dot(miter, n0), 0.5f);
        // At a square corner cosHalf is about 0.707, so the offset is 1.41 pixels long and still 1
        // pixel from both edges. The floor of 0.5 limits it to 2 pixels.
        const Vec2 offset = miter * (FRINGE_PIXELS / cosHalf);
        const Candidate& c = points[m_hull[i].index];
        const Vec3 world = Vec3(e.model * Vec4(c.position, 1.0f));
        const Vec3 normal = normalMatrix * c.normal;
        const float lit = e.lit ? 1.0f : 0.0f;
        // Each corner adds its inner vertex, then its outer one; the indices below rely on this
        // order.
        m_vertices.push_back({world, normal, Vec2(0.0f), opaque, lit});
        m_vertices.push_back({world, normal, offset, clear, lit});
    }
    for (size_t i = 0; i < n; ++i) {
        // The last corner joins the first: with four corners, base 0 and i = 3, a = 6 and b = 0,
        // giving triangles 6 0 1 and 6 1 7.
        const auto a = static_cast<uint16_t>(base + i * 2), b = static_cast<uint16_t>(base + ((i + 1) % n) * 2);
        m_indices.insert(m_indices.end(), {a, b, static_cast<uint16_t>(b + 1), a, static_cast<uint16_t>(b + 1),
                                           static_cast<uint16_t>(a + 1)});
    }
}

void EdgePass::Draw(std::span<const MeshEntry> meshes, bool casters, const RenderView& view, const Lighting& light,
                    int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_vertices.clear();
    m_indices.clear();
    const Vec2 halfSize(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
    // The ring starts fully opaque, so translucent meshes are left out. One call covers either the
    // shadow casters or the others, so drawing both takes two calls.
    for (const MeshEntry& e : meshes)
        if (e.gpu && e.mesh->smoothOutline && !e.texture && e.color.a >= 0.999f && e.renderer->castShadows == casters)
            AddOutline(e, view.viewProj, halfSize);
    if (m_indices.empty())
        return;
    m_program.Use();
    glUniformMatrix4fv(m_viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform2f(m_pixelToClip, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
    glUniform3f(m_lightDir, light.direction.x, light.direction.y, light.direction.z);
    glUniform3f(m_lightColor, light.color.r, light.color.g, light.color.b);
    glUniform3f(m_ambient, light.ambient.r, light.ambient.g, light.ambient.b);
    glUniform3f(m_cameraPos, view.position.x, view.position.y, view.position.z);
    glEnable(GL_DEPTH_TEST);
    // The ring's inner edge lies on the mesh's own vertices, so equal depth has to pass.
    glDepthFunc(GL_LEQUAL);
    // The fading ring must not write depth, or it would hide things drawn behind it later.
    glDepthMask(GL_FALSE);
    // The ring's triangles run clockwise in pixels with y up, so culling back faces could remove
    // them; culling stays off afterwards.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(EdgeVertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * sizeof(uint16_t)),
                 m_indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    // Depth writes must be on again for later passes, and for glClear to clear depth.
    glDepthMask(GL_TRUE);
    ++m_drawCalls;
}
