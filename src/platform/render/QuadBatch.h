#pragma once
// Collects textured, coloured quads and draws them in as few calls as the texture, the program
// and the alpha cut-off allow. World sprites, labels, particles, contact shades and the UI all go
// through it.
#include "platform/engine/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"

#include <string>
#include <vector>

class FontAtlas;

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
    // Where the vertex lies across its quad, 0 to 1 each way; smoothed sprites soften their
    // quad's border by it. The middle is as far from every border as it gets.
    Vec2 edge{0.5f, 0.5f};
};

class QuadBatch {
public:
    // SmoothSprite: a sprite whose texture is opaque to its border, which would otherwise end in a
    // staircase when turned or tilted: its quad's border is softened over half a pixel.
    enum class eKind { None, Sprite, SmoothSprite, Text, Solid };
    static constexpr int MAX_QUADS = 16384; // 16-bit indices

    QuadBatch() = default;
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;
    ~QuadBatch();

    bool Init(FontAtlas& font, std::string& error);
    void SetViewProjection(const Mat4& viewProj);
    // Starts (or continues) a run; text runs use the font atlas as their texture.
    void Begin(eKind kind, GLuint texture, float alphaCutoff = -1.0f);
    void Flush();
    // Makes sure count more quads fit in the current run.
    void Reserve(size_t quads);
    void PushQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec2 uv0, Vec2 uv1, const Vec4& color);
    // Four corners counter-clockwise, each with its own uv and colour (gradients, fills, fans).
    void PushQuad(const QuadVertex& a, const QuadVertex& b, const QuadVertex& c, const QuadVertex& d);
    int DrawCalls() const { return m_drawCalls; }
    void ResetDrawCalls() { m_drawCalls = 0; }

private:
    struct Program {
        ShaderProgram program;
        GLint viewProj = -1, tex = -1, alphaCutoff = -1;
    };
    Program m_sprite, m_smoothSprite, m_text, m_solid;
    FontAtlas* m_font = nullptr;
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0;
    std::vector<QuadVertex> m_vertices;
    eKind m_kind = eKind::None;
    GLuint m_texture = 0;
    float m_cutoff = -1.0f;
    Mat4 m_viewProj{1.0f};
    int m_drawCalls = 0;
};
