/*
 * Builds indexed meshes with bounds and unique ids. from_triangles() merges identical vertices
 * through a hash map keyed on their float values, then hands the result to the constructor, which
 * grows the bounding box over the positions.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <cstring>
#include <unordered_map>

namespace {

// Atomic, so meshes built on different threads still get distinct ids.
std::atomic<uint64_t> next_mesh_id{1};

struct VertexKey {
    float v[12];
    bool operator==(const VertexKey& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};

// Hashes the same bytes that equality compares, so equal keys get equal hashes. This relies on
// key_of() having unified the zeros.
struct VertexKeyHash {
    size_t operator()(const VertexKey& k) const {
        uint64_t h = 1469598103934665603ULL;
        const auto* bytes = reinterpret_cast<const unsigned char*>(k.v);
        for (size_t i = 0; i < sizeof k.v; ++i) h = (h ^ bytes[i]) * 1099511628211ULL;
        return static_cast<size_t>(h);
    }
};

VertexKey key_of(const Vertex& v) {
    VertexKey k{};
    const float src[12] = {v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z,
                           v.color.r,    v.color.g,    v.color.b,    v.color.a,  v.uv.x,     v.uv.y};
    for (int i = 0; i < 12; ++i) k.v[i] = src[i] == 0.0f ? 0.0f : src[i];  // -0 and +0 merge
    return k;
}

}  // namespace

void Aabb::add(glm::vec3 p) {
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = glm::min(min, p);
    max = glm::max(max, p);
}

void Aabb::add(const Aabb& other) {
    if (other.empty) return;
    add(other.min);
    add(other.max);
}

// Any corner can become an extreme under rotation, so all eight are transformed. A box from -1 to
// 1 in x and y, turned 45 degrees about z, grows to about ±1.41. An empty box stays empty.
Aabb Aabb::transformed(const glm::mat4& m) const {
    Aabb out;
    if (empty) return out;
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        out.add(glm::vec3(m * glm::vec4(corner, 1.0f)));
    }
    return out;
}

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<uint32_t> indices)
    : _vertices(std::move(vertices)), _indices(std::move(indices)), _id(next_mesh_id++) {
    // Reads the member, because the parameter has already been moved from.
    for (const auto& v : _vertices) _bounds.add(v.position);
}

Mesh Mesh::from_triangles(std::span<const Vertex> triangle_list) {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    indices.reserve(triangle_list.size());
    std::unordered_map<VertexKey, uint32_t, VertexKeyHash> seen;
    seen.reserve(triangle_list.size());
    // Drops an incomplete last triangle: 8 vertices give 6 usable ones.
    const size_t usable = triangle_list.size() - triangle_list.size() % 3;
    for (size_t i = 0; i < usable; ++i) {
        const Vertex& v = triangle_list[i];
        // The size before the push is the index a new vertex will get; a repeated one returns its
        // earlier index. Two triangles sharing an edge with equal attributes give 4 vertices and 6
        // indices, while differing normals or colours keep vertices apart.
        auto [it, inserted] = seen.try_emplace(key_of(v), static_cast<uint32_t>(vertices.size()));
        if (inserted) vertices.push_back(v);
        indices.push_back(it->second);
    }
    return Mesh(std::move(vertices), std::move(indices));
}
