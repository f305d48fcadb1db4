/*
 * Queues quads on the CPU and turns each run of them into one indexed draw call. Begin names the
 * program, texture and cut-off of a run and flushes when they change; the PushQuad overloads
 * append four vertices each, and Flush uploads and draws what has gathered. Init must have
 * succeeded before anything is flushed. Blending, depth, viewport and framebuffer are not recorded
 * with the run, so queued quads are drawn under whatever is set when Flush happens; flush before
 * changing those.
 */
#include "platform/render/QuadBatch.h"

#include "platform/render/FontAtlas.h"
#include "platform/render/Shaders.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

QuadBatch::~QuadBatch()
{
    // Zero until Init has built its programs, so a batch that never got that far makes no GL calls
    // here.
    if (m_vao) {
        glDeleteVertexArrays(1, &m_vao);
        glDeleteBuffers(1, &m_vbo);
        glDeleteBuffers(1, &m_ibo);
    }
}

bool QuadBatch::Init(FontAtlas& font, std::string& error)
{
    m_font = &font;
    // A failed build returns before any buffer exists and leaves its message in error.
    if (!m_sprite.program.Build("sprite", Shaders::QUAD_VS, Shaders::SPRITE_FS, error) ||
        !m_smoothSprite.program.Build("smooth sprite", Shaders::SMOOTH_QUAD_VS, Shaders::SMOOTH_SPRITE_FS, error) ||
        !m_text.program.Build("text", Shaders::QUAD_VS, Shaders::TEXT_FS, error) ||
        !m_solid.program.Build("solid", Shaders::QUAD_VS, Shaders::SOLID_FS, error))
        return false;
    for (Program* p : {&m_sprite, &m_smoothSprite, &m_text, &m_solid}) {
        p->viewProj = p->program.Uniform("uViewProj");
        p->tex = p->program.Uniform("uTex");
        p->alphaCutoff = p->program.Uniform("uAlphaCutoff");
    }
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(QuadVertex) * 4 * 1024, nullptr, GL_STREAM_DRAW);
    // The indices never change, so they are written once for the largest batch. Quad 1 has base 4
    // and gives 4, 5, 6 and 4, 6, 7; the last quad, 16383, has base 65532 and ends at 65535, the
    // highest value 16 bits hold.
    std::vector<GLushort> indices(static_cast<size_t>(MAX_QUADS) * 6);
    for (int q = 0; q < MAX_QUADS; ++q) {
        const auto base = static_cast<GLushort>(q * 4);
        const GLushort quad[6] = {base, static_cast<GLushort>(base + 1), static_cast<GLushort>(base + 2),
                                  base, static_cast<GLushort>(base + 2), static_cast<GLushort>(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + q * 6);
    }
    // Bound while the vertex array is, which records it: Flush gets the indices back by binding
    // the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The offsets follow QuadVertex field by field: 12 bytes of position, 8 of uv, 16 of colour,
    // then edge at 36. Changing the struct means changing these too.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<const void*>(20));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), reinterpret_cast<const void*>(36));
    glBindVertexArray(0);
    m_vertices.reserve(4096);
    return true;
}

void QuadBatch::SetViewProjection(const Mat4& viewProj)
{
    // Quads already queued belong to the old matrix, which Flush uploads, so they must go out
    // before it is replaced.
    Flush();
    m_viewProj = viewProj;
}

void QuadBatch::Begin(eKind kind, GLuint texture, float alphaCutoff)
{
    // The texture is compared for text and solid runs too, though Flush does not bind it for them;
    // passing different values there would split a run.
    if (kind == m_kind && texture == m_texture && alphaCutoff == m_cutoff)
        return;
    Flush();
    m_kind = kind;
    m_texture = texture;
    m_cutoff = alphaCutoff;
}

void QuadBatch::Reserve(size_t quads)
{
    // Flushing early keeps the coming quads together in one call. Asking for more than MAX_QUADS
    // still works, as PushQuad splits the run when it is full.
    if (m_vertices.size() + quads * 4 > static_cast<size_t>(MAX_QUADS) * 4)
        Flush();
}

void QuadBatch::Flush()
{
    // Quads pushed before the first Begin have no program to draw them and are dropped.
    if (m_vertices.empty() || m_kind == eKind::None) {
        m_vertices.clear();
        return;
    }
    Program& p = m_kind == eKind::Text           ? m_text
                 : m_kind == eKind::Solid        ? m_solid
                 : m_kind == eKind::SmoothSprite ? m_smoothSprite
                                                 : m_sprite;
    p.program.Use();
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(m_viewProj));
    glUniform1i(p.tex, 0);
    glUniform1f(p.alphaCutoff, m_cutoff);
    if (m_kind == eKind::Text) {
        m_font->Bind(GL_TEXTURE0);
    } else if (m_kind == eKind::Sprite || m_kind == eKind::SmoothSprite) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
    }
    glBindVertexArray(m_vao);
    // Unlike the index buffer, this binding is not part of the vertex array, and the upload below
    // needs it.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    const size_t quads = std::min(m_vertices.size() / 4, static_cast<size_t>(MAX_QUADS));
    // Giving the buffer new storage for each flush lets the driver avoid waiting for an earlier
    // draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(QuadVertex)), m_vertices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    ++m_drawCalls;
    // The kind, texture and cut-off stay, so a run interrupted by a full buffer carries on without
    // another Begin.
    m_vertices.clear();
}

void QuadBatch::PushQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 uv0, Vec2 uv1,
                         const Vec4& color)
{
    if (m_vertices.size() + 4 > static_cast<size_t>(MAX_QUADS) * 4)
        Flush();
    // uv0 belongs to corner a and uv1 to the opposite corner c; b and d mix the two. The last pair
    // is the corner's place across the quad.
    m_vertices.push_back({a, {uv0.x, uv0.y}, color, {0.0f, 0.0f}});
    m_vertices.push_back({b, {uv1.x, uv0.y}, color, {1.0f, 0.0f}});
    m_vertices.push_back({c, {uv1.x, uv1.y}, color, {1.0f, 1.0f}});
    m_vertices.push_back({d, {uv0.x, uv1.y}, color, {0.0f, 1.0f}});
}

void QuadBatch::PushQuad(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d)
{
    if (m_vertices.size() + 4 > static_cast<size_t>(MAX_QUADS) * 4)
        Flush();
    m_vertices.push_back(a);
    m_vertices.push_back(b);
    m_vertices.push_back(c);
    m_vertices.push_back(d);
}
