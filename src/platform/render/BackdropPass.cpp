/*
 * Draws a camera's backdrops by reusing one static grid, changing only the colours and texture
 * between them. Init must succeed first, with a GL context current. Gather then collects the
 * scene's backdrops as raw pointers, which must stay alive until the last Draw that uses them. For
 * a camera, OpaqueIndex finds where drawing can start, and its result goes to Draw with the same
 * culling mask and no Gather in between, since it is an index into the gathered list.
 */
#include "platform/render/BackdropPass.h"

#include "platform/engine/Backdrop.h"
#include "platform/engine/Scene.h"
#include "platform/render/GpuCache.h"
#include "platform/render/RenderView.h"
#include "platform/render/Shaders.h"

#include <algorithm>

namespace {
constexpr int COLUMNS = 3, ROWS = 6; // enough for smooth light; triangles cost
}

BackdropPass::~BackdropPass()
{
    // GL ignores the name 0, so this also works when Init never ran or stopped early.
    glDeleteBuffers(1, &m_ibo);
    glDeleteBuffers(1, &m_vbo);
    glDeleteVertexArrays(1, &m_vao);
}

bool BackdropPass::Init(std::string& error)
{
    if (!m_program.Build("backdrop", Shaders::BACKDROP_VS, Shaders::BACKDROP_FS, error))
        return false;
    m_tex = m_program.Uniform("uTex");
    m_colorA = m_program.Uniform("uColorA");
    m_colorB = m_program.Uniform("uColorB");

    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    std::vector<float> grid;
    // Positions run from -1 to 1 on both axes; with 3 columns, x takes -1, -1/3, 1/3 and 1.
    for (int y = 0; y <= ROWS; ++y)
        for (int x = 0; x <= COLUMNS; ++x)
            grid.insert(grid.end(), {-1.0f + 2.0f * x / COLUMNS, -1.0f + 2.0f * y / ROWS, 0.0f});
    std::vector<GLushort> gridIndices;
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < COLUMNS; ++x) {
            // A row holds COLUMNS + 1 = 4 vertices, so the first cell has a = 0, b = 1, c = 5, d =
            // 4 and gives triangles 0 1 5 and 0 5 4, both counter-clockwise.
            const auto a = static_cast<GLushort>(y * (COLUMNS + 1) + x);
            const auto b = static_cast<GLushort>(a + 1), c = static_cast<GLushort>(a + COLUMNS + 2),
                       d = static_cast<GLushort>(a + COLUMNS + 1);
            gridIndices.insert(gridIndices.end(), {a, b, c, a, c, d});
        }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m_ibo);
    // The vertex array records this binding, so it must be bound here; Draw binds nothing but the
    // vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(gridIndices.size() * sizeof(GLushort)),
                 gridIndices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 12, nullptr);
    glBindVertexArray(0);
    return true;
}

void BackdropPass::Gather(Scene& scene)
{
    m_backdrops.clear();
    scene.FindObjectsOfType(m_backdrops);
}

bool BackdropPass::Visible(const Backdrop& b, int cullingMask)
{
    // OpaqueIndex and Draw share this test, so the backdrop chosen to replace the clear is not
    // skipped when drawn.
    return b.enabled() && b.opacity > 0.0f && InCullingMask(*b.gameObject(), cullingMask);
}

bool BackdropPass::Opaque(const Backdrop& b, GpuCache& cache)
{
    if (b.opacity < 1.0f || b.color.a < 1.0f)
        return false;
    if (!b.material)
        return true;
    const Material& m = *b.material;
    const bool gradient = m.shader == eShader::Gradient;
    // The weaker end of a gradient decides: alphas 1.0 and 0.8 give 0.8, which is not opaque.
    const float a = gradient ? std::min(m.GetColor(ShaderProperty::ColorA).a, m.GetColor(ShaderProperty::ColorB).a)
                             : m.GetColor(ShaderProperty::Color).a;
    const auto t = m.GetTexture(ShaderProperty::MainTex);
    return a >= 1.0f && (!t || cache.IsOpaque(*t));
}

int BackdropPass::OpaqueIndex(int cullingMask, GpuCache& cache) const
{
    // Later matches overwrite earlier ones: if 0 and 2 are opaque and 1 is not, the result is 2.
    int last = -1;
    for (size_t i = 0; i < m_backdrops.size(); ++i)
        if (Visible(*m_backdrops[i], cullingMask) && Opaque(*m_backdrops[i], cache))
            last = static_cast<int>(i);
    return last;
}

void BackdropPass::Draw(int cullingMask, int opaqueIndex, GpuCache& cache, const Texture& white)
{
    bool bound = false;
    // Backdrops under a fully opaque one are never seen: start from the last opaque one.
    const size_t first = opaqueIndex < 0 ? 0 : static_cast<size_t>(opaqueIndex);
    for (size_t i = first; i < m_backdrops.size(); ++i) {
        Backdrop* b = m_backdrops[i];
        if (!Visible(*b, cullingMask))
            continue;
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        if (static_cast<int>(i) == opaqueIndex)
            glDisable(GL_BLEND); // in place of the clear: every pixel written
        else
            glEnable(GL_BLEND);
        // Program and grid are bound at the first visible backdrop and kept for the rest.
        if (!bound) {
            m_program.Use();
            glUniform1i(m_tex, 0);
            glBindVertexArray(m_vao);
            bound = true;
        }
        // The two ends of the gradient; without a gradient material they stay equal, which gives a
        // flat colour.
        Rgba a = b->color, c = b->color;
        GLuint tex = cache.TextureFor(white);
        if (b->material) {
            const Material& mat = *b->material;
            if (mat.shader == eShader::Gradient) {
                const Rgba ca = mat.GetColor(ShaderProperty::ColorA), cb = mat.GetColor(ShaderProperty::ColorB);
                a = {a.r * ca.r, a.g * ca.g, a.b * ca.b, a.a * ca.a};
                c = {c.r * cb.r, c.g * cb.g, c.b * cb.b, c.a * cb.a};
            } else {
                const Rgba col = mat.GetColor(ShaderProperty::Color);
                a = c = {a.r * col.r, a.g * col.g, a.b * col.b, a.a * col.a};
            }
            const auto texture = mat.GetTexture(ShaderProperty::MainTex);
            tex = cache.TextureFor(texture ? *texture : white);
        }
        // Opacity scales both ends last: a combined alpha of 0.5 at opacity 0.5 is sent as 0.25.
        a.a *= b->opacity;
        c.a *= b->opacity;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform4f(m_colorA, a.r, a.g, a.b, a.a);
        glUniform4f(m_colorB, c.r, c.g, c.b, c.a);
        glDrawElements(GL_TRIANGLES, COLUMNS * ROWS * 6, GL_UNSIGNED_SHORT, nullptr);
        ++m_drawCalls;
    }
    // Blending is on again even if the opaque backdrop came last. Depth testing and depth writes
    // stay off after a draw, so a later pass that needs them must enable them.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_BLEND);
}
