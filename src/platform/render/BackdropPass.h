#pragma once
// Full-screen backdrops behind everything a camera draws, in creation order. The last opaque one
// stands in for the colour clear, and those under it are skipped.
#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"

#include <string>
#include <vector>

class Backdrop;
class GpuCache;
class Scene;
struct Texture;

class BackdropPass {
public:
    BackdropPass() = default;
    BackdropPass(const BackdropPass&) = delete;
    BackdropPass& operator=(const BackdropPass&) = delete;
    ~BackdropPass();

    bool Init(std::string& error);
    void Gather(Scene& scene);
    // The last visible backdrop that hides everything below it, or -1.
    int OpaqueIndex(int cullingMask, GpuCache& cache) const;
    // Draws the visible backdrops from opaqueIndex on (all when -1), the opaque one without blending.
    void Draw(int cullingMask, int opaqueIndex, GpuCache& cache, const Texture& white);
    int DrawCalls() const { return m_drawCalls; }
    void ResetDrawCalls() { m_drawCalls = 0; }

private:
    static bool Visible(const Backdrop& b, int cullingMask);
    static bool Opaque(const Backdrop& b, GpuCache& cache);

    ShaderProgram m_program;
    GLint m_tex = -1, m_colorA = -1, m_colorB = -1;
    GLuint m_vao = 0, m_vbo = 0, m_ibo = 0;
    std::vector<Backdrop*> m_backdrops;
    int m_drawCalls = 0;
};
