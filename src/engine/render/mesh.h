#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

// An axis-aligned box; empty until a point is added.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool empty = true;

    void add(glm::vec3 p);
    void add(const Aabb& other);
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    // The box around this one after the transform.
    Aabb transformed(const glm::mat4& m) const;
};

struct Vertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};  // sRGB, as the game gives colours
    glm::vec2 uv{0.0f};     // only textured primitives (quads) set it; builders leave it zero
};

// Triangle mesh data built on the CPU; front faces are clockwise seen from outside.
// Immutable once shared: instances hold it by shared_ptr<const Mesh>, and the renderer uploads it
// once however many instances draw it.
class Mesh {
public:
    Mesh() = default;
    Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    // Builds from a flat triangle list (three vertices each), merging identical vertices.
    static Mesh from_triangles(std::span<const Vertex> triangle_list);

    const std::vector<Vertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }
    size_t triangle_count() const { return _indices.size() / 3; }
    const Aabb& bounds() const { return _bounds; }
    bool is_empty() const { return _indices.empty(); }
    // Unique per mesh object, for the renderer's buffer cache.
    uint64_t id() const { return _id; }

private:
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    Aabb _bounds;
    uint64_t _id = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;
