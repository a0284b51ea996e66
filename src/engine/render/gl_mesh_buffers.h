#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <epoxy/gl.h>

#include "engine/render/mesh.h"

// GPU copies of meshes, one per Mesh id however many instances draw it, their vertex colours
// made linear (as the shaders light in linear light). A copy is dropped once its mesh is gone
// (checked by `sweep`).
class GlMeshBuffers {
public:
    struct Buffers {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei index_count = 0;
        GLsizei vertex_count = 0;
    };

    GlMeshBuffers() = default;
    ~GlMeshBuffers();
    GlMeshBuffers(const GlMeshBuffers&) = delete;
    GlMeshBuffers& operator=(const GlMeshBuffers&) = delete;

    // Uploads on first use.
    const Buffers& get(const MeshPtr& mesh);
    // Releases the buffers of meshes that no longer exist.
    void sweep();
    size_t count() const { return _entries.size(); }

private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        Buffers buffers;
    };
    static void _release(Buffers& b);

    std::unordered_map<uint64_t, Entry> _entries;
};
