/*
 * Owns one vertex array and one buffer whose contents are replaced on every upload. init() has to
 * run first, since it creates both objects and records the attribute layout that later uploads
 * rely on.
 */
#include "engine/render/gl_stream_buffer.h"

GlStreamBuffer::~GlStreamBuffer() {
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_vbo) glDeleteBuffers(1, &_vbo);
}

void GlStreamBuffer::init(std::span<const GlVertexAttribute> layout, size_t stride) {
    if (!_vao) glGenVertexArrays(1, &_vao);
    if (!_vbo) glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    set_layout(layout, stride);
    glBindVertexArray(0);
}

void GlStreamBuffer::set_layout(std::span<const GlVertexAttribute> layout, size_t stride) {
    for (size_t i = 0; i < layout.size(); ++i) {
        const auto location = static_cast<GLuint>(i);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, layout[i].components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(layout[i].offset));
    }
}

void GlStreamBuffer::_upload(const void* data, size_t bytes) {
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    if (bytes > _capacity) {
        // Reallocating keeps the buffer's name, so the recorded attribute pointers stay valid. An
        // upload of 1000 bytes reserves 2000, and later ones up to 2000 skip this step.
        _capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}
