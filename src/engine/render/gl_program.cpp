/*
 * Turns GLSL text into a linked program: puts one shared head before both stages, compiles each,
 * then links them. A failure is logged, frees the GL objects made on the way and leaves the
 * program already held in place, so build() can be called again on a working object.
 */
#include "engine/render/gl_program.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/render/gl_shader_sources.h"

namespace {

GLuint compile(GLenum stage, const std::string& source) {
    const GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zero byte, so that data() is a valid string even when the driver has no
        // log.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        zlog::error("render", strf("shader does not compile: %s", log.data()));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

bool GlProgram::build(const char* vertex, const char* fragment, std::string_view defines) {
    // GLSL wants #version first; the defines precede COMMON and the stage so that their #ifdefs
    // see them.
    const std::string head = "#version 330 core\n" + std::string(defines) + "\n" + gl_shaders::COMMON;
    const GLuint vs = compile(GL_VERTEX_SHADER, head + vertex);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, head + fragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader lives on until its program is deleted, so these calls only give up the
    // handles.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        zlog::error("render", strf("shader does not link: %s", log));
        glDeleteProgram(p);
        return false;
    }
    if (_id) glDeleteProgram(_id);
    _id = p;
    return true;
}
