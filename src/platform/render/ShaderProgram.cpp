/*
 * Turns two GLSL sources into a linked program object that its owner deletes on destruction. Build
 * compiles the vertex stage, then the fragment stage, and links them; at the first failure it
 * stops and puts the program's name and the failing step before the driver's log.
 */
#include "platform/render/ShaderProgram.h"

#include <vector>

namespace {
GLuint Compile(GLenum stage, const char* source, std::string& error)
{
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed char, so a driver that gives no log yields an empty message instead
        // of a read past the buffer.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

ShaderProgram::~ShaderProgram()
{
    if (m_program)
        glDeleteProgram(m_program);
}

bool ShaderProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                          std::string& error)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) {
        error = std::string(name) + " vertex shader: " + error;
        return false;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        error = std::string(name) + " fragment shader: " + error;
        return false;
    }
    m_program = glCreateProgram();
    glAttachShader(m_program, vs);
    glAttachShader(m_program, fs);
    // Fixed attribute slots so every vertex layout works with every program.
    glBindAttribLocation(m_program, 0, "aPosition");
    glBindAttribLocation(m_program, 1, "aNormal");
    glBindAttribLocation(m_program, 2, "aUv");
    glBindAttribLocation(m_program, 3, "aColor");
    // Attribute slots take effect at link time, so the bindings above must come first. Once
    // attached, the shaders are merely flagged by glDeleteShader and live on until the program
    // lets go of them.
    glLinkProgram(m_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(m_program, sizeof(log), nullptr, log);
        error = std::string(name) + " link: " + log;
        // The failed program object stays in m_program, and the destructor deletes it.
        return false;
    }
    return true;
}
