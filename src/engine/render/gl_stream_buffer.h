#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <epoxy/gl.h>

// One float attribute of an interleaved vertex; its location is its place in the layout.
struct GlVertexAttribute {
    GLint components;
    size_t offset;
};

// A vertex array over one buffer of interleaved vertices that are rebuilt on the CPU each
// frame. The buffer grows to twice the largest upload, so later frames only overwrite it.
class GlStreamBuffer {
public:
    GlStreamBuffer() = default;
    ~GlStreamBuffer();
    GlStreamBuffer(const GlStreamBuffer&) = delete;
    GlStreamBuffer& operator=(const GlStreamBuffer&) = delete;

    void init(std::span<const GlVertexAttribute> layout, size_t stride);
    // Leaves the vertex array bound with `vertices` at the front of its buffer.
    template <class Vertex>
    void upload(const std::vector<Vertex>& vertices) {
        _upload(vertices.data(), vertices.size() * sizeof(Vertex));
    }

    // Points the attributes of the bound vertex array into the bound array buffer.
    static void set_layout(std::span<const GlVertexAttribute> layout, size_t stride);

private:
    void _upload(const void* data, size_t bytes);

    GLuint _vao = 0;
    GLuint _vbo = 0;
    size_t _capacity = 0;
};
