/*
 * Builds simple jelly figures out of spheres and hangs them under a given node. The shape of a
 * colour is built on first use and then kept, so jellies of one colour from the same maker share a
 * mesh, and its jellies of different colours still share one material. A change to that material
 * therefore shows on jellies already made.
 */
#include "bubble/plain_jellies.h"

#include "bubble/shape_builder.h"
#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"

namespace {

// Portocaliu, Albastru, Verde, Roz, Mov, Galben, Turcoaz, Rosu, Alb, Gri inchis, Maro, Lime.
constexpr std::array<glm::vec3, 12> PALETTE = {{
    {1.0f, 0.55f, 0.15f},
    {0.2f, 0.5f, 1.0f},
    {0.25f, 0.78f, 0.3f},
    {1.0f, 0.45f, 0.75f},
    {0.6f, 0.35f, 0.9f},
    {1.0f, 0.85f, 0.2f},
    {0.2f, 0.85f, 0.8f},
    {0.92f, 0.2f, 0.2f},
    {0.95f, 0.95f, 0.95f},
    {0.3f, 0.3f, 0.35f},
    {0.55f, 0.35f, 0.2f},
    {0.65f, 0.9f, 0.2f},
}};

}  // namespace

const std::array<glm::vec3, 12>& PlainJellies::palette() { return PALETTE; }

MeshPtr PlainJellies::_mesh(int color) {
    // Wraps the colour number into 0..11, negatives too: -1 % 12 is -1 in C++, plus 12 gives 11,
    // while 14 gives 2.
    const size_t i = static_cast<size_t>(((color % 12) + 12) % 12);
    if (_meshes[i]) return _meshes[i];
    ShapeBuilder b;
    const glm::vec4 body(PALETTE[i], 1.0f);
    // Radius 0.5 stretched by 1.1 around y = 0.55 puts the lowest point of the body at y = 0, on
    // the node's origin.
    b.sphere({0.0f, 0.55f, 0.0f}, 0.5f, body, 16, 10, {1.0f, 1.1f, 0.95f});
    b.sphere({0.0f, 0.12f, 0.0f}, 0.42f, body * glm::vec4(0.85f, 0.85f, 0.85f, 1.0f), 14, 6, {1.05f, 0.35f, 1.0f});
    for (const float side : {-1.0f, 1.0f}) {
        b.sphere({0.17f * side, 0.72f, -0.4f}, 0.13f, {1.0f, 1.0f, 1.0f, 1.0f}, 10, 6);
        // The pupil reaches z = -0.57 and the white only -0.53, so the pupil shows in front
        // instead of being buried.
        b.sphere({0.17f * side, 0.72f, -0.51f}, 0.06f, {0.05f, 0.05f, 0.08f, 1.0f}, 8, 5);
    }
    _meshes[i] = b.mesh();
    return _meshes[i];
}

Jelly PlainJellies::make(Node3D& parent, const JellySpec& spec) {
    if (!_material) {
        _material = std::make_shared<Material>();
        _material->roughness = 0.4f;
    }
    auto* body = parent.make_child<Node3D>("jelly");
    auto* visual = body->make_child<MeshInstance>(_mesh(spec.color), _material, "visual");
    return {NodeRef<Node3D>(body), NodeRef<Node3D>(visual)};
}

Value PlainJellies::random_look(Random& rng) {
    // The stand-in has no looks; the draw keeps the screen's sequence as it would be.
    Value::Dict look;
    look["v"] = static_cast<int>(rng.randi_range(0, 4));
    return look;
}
