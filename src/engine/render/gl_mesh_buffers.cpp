/*
 * Keeps one set of GPU buffers per mesh id, filled when get first meets the mesh. Entries hold the
 * mesh weakly, so the cache does not keep it alive; sweep frees the buffers of expired ones. The
 * GL context must be current for all of this, destruction included.
 */
#include "engine/render/gl_mesh_buffers.h"

#include <cstddef>
#include <vector>

#include "engine/render/gl_stream_buffer.h"
#include "engine/render/srgb.h"

namespace {

constexpr GlVertexAttribute MESH_LAYOUT[] = {
    {3, offsetof(Vertex, position)},
    {3, offsetof(Vertex, normal)},
    {4, offsetof(Vertex, color)},
    {2, offsetof(Vertex, uv)},
};

}  // namespace

GlMeshBuffers::~GlMeshBuffers() {
    for (auto& [id, e] : _entries) _release(e.buffers);
}

void GlMeshBuffers::_release(Buffers& b) {
    glDeleteVertexArrays(1, &b.vao);
    glDeleteBuffers(1, &b.vbo);
    glDeleteBuffers(1, &b.ibo);
    b = {};
}

// The mesh must not be null. A known id returns at once without rereading the vertices. The
// reference survives later insertions, but not the sweep that erases its entry.
const GlMeshBuffers::Buffers& GlMeshBuffers::get(const MeshPtr& mesh) {
    auto it = _entries.find(mesh->id());
    if (it != _entries.end()) return it->second.buffers;
    Entry e;
    e.mesh = mesh;
    Buffers& b = e.buffers;
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    // Once here rather than for every vertex of every frame (a software rasteriser shades
    // vertices on the thread that draws).
    std::vector<Vertex> verts = mesh->vertices();
    // Negative channels are raised to 0 before conversion; alpha is not a colour and stays as it
    // is.
    for (Vertex& v : verts) v.color = glm::vec4(srgb_to_linear(glm::max(glm::vec3(v.color), glm::vec3(0.0f))), v.color.a);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it must be bound while b.vao is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    const auto& idx = mesh->indices();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    GlStreamBuffer::set_layout(MESH_LAYOUT, sizeof(Vertex));
    glBindVertexArray(0);
    // Written before the move below, as b refers into e.
    b.index_count = static_cast<GLsizei>(idx.size());
    b.vertex_count = static_cast<GLsizei>(verts.size());
    return _entries.emplace(mesh->id(), std::move(e)).first->second.buffers;
}

void GlMeshBuffers::sweep() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.mesh.expired()) {
            _release(it->second.buffers);
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}
