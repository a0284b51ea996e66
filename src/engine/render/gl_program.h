#pragma once

#include <string>
#include <string_view>

#include <epoxy/gl.h>

// One linked GLSL 3.30 program built from sources with a block of #defines in front.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (and logged with the compiler's words) when a stage does not compile or link.
    [[nodiscard]] bool build(const char* vertex, const char* fragment, std::string_view defines = {});
    bool is_valid() const { return _id != 0; }
    void use() const { glUseProgram(_id); }
    GLint uniform(const char* name) const { return glGetUniformLocation(_id, name); }
    GLuint id() const { return _id; }

private:
    GLuint _id = 0;
};
