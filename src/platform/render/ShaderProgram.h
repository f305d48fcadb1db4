#pragma once
// A compiled GLES 3 program. Callers look its uniform locations up once, after building it.
#include "platform/render/Gl.h"

#include <string>
#include <string_view>

class ShaderProgram {
public:
    ShaderProgram() = default;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    ~ShaderProgram();

    // False with a message in error when a stage does not compile or link.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(m_program); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(m_program, name); }

private:
    GLuint m_program = 0;
};
