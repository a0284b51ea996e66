/*
 * Holds the building blocks that hazards share: racer-sensing areas, coloured mesh parts, sounds,
 * random draws and the checking of network numbers. The functions keep no state and take what they
 * need from the environment passed in. Missing physics, sound, generator or mesh cache each has a
 * fallback, so a hazard can also be built on its own.
 */
#include "hazards/hazard_parts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "kit/mesh_cache.h"
#include "kit/props.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace hazard_parts {

Racer* racer_of(Node* body) { return dynamic_cast<Racer*>(body); }

// The handlers hold count by reference, so it must live as long as the area can report. They
// replace any handlers set before.
void count_racers(Area& area, int& count) {
    count = 0;
    area.on_body_entered = [&count](Node& body) { count += racer_of(&body) ? 1 : 0; };
    // An exit whose entry went unheard (the racer gone by then) does not take it below zero.
    area.on_body_exited = [&count](Node& body) { count -= racer_of(&body) && count > 0 ? 1 : 0; };
}

// Returns null without physics, which callers must check. Only bodies on the racers' layer are
// looked for.
Area* add_area_box(const HazardEnv& env, Node3D& parent, glm::vec3 half, glm::vec3 center, std::string name) {
    if (!env.physics) return nullptr;
    auto* area = parent.make_child<Area>(*env.physics, std::move(name));
    area->set_collision_mask(LAYER_RACERS);
    area->set_position(center);
    area->add_box(half);
    return area;
}

Area* add_area_cylinder(const HazardEnv& env, Node3D& parent, float radius, float height, glm::vec3 center,
                        std::string name) {
    if (!env.physics) return nullptr;
    auto* area = parent.make_child<Area>(*env.physics, std::move(name));
    area->set_collision_mask(LAYER_RACERS);
    area->set_position(center);
    area->add_cylinder(radius, height);
    return area;
}

MeshInstance* commit_part(Props& p, Node& parent, glm::vec4 color, bool unshaded) {
    MeshInstance* part = p.commit(parent, unshaded);
    // Colours the part through its own material, so other parts keep theirs.
    if (part) part->own_material().albedo = color;
    return part;
}

MeshPtr cube_mesh(const HazardEnv& env) { return MeshCache::cube_of(env.meshes); }

MeshPtr sphere_mesh(const HazardEnv& env) {
    if (env.meshes) return env.meshes->sphere();
    Props p(Props::Options{.single = true});
    p.sphere(glm::vec3(0.0f), 1.0f, glm::vec4(1.0f), 10, 6);
    return p.mesh();
}

MeshPtr cylinder_mesh(const HazardEnv& env) {
    if (env.meshes) return env.meshes->cylinder();
    Props p(Props::Options{.single = true});
    // From y = -1 to 1 with radius 1, so a scale on this mesh acts as half height and radius, not
    // full size.
    p.cyl({0.0f, -1.0f, 0.0f}, 1.0f, 1.0f, 2.0f, glm::vec4(1.0f), 10);
    return p.mesh();
}

MaterialPtr shared_mat(const HazardEnv& env, glm::vec4 color, bool unshaded) {
    // A cached material may be in use elsewhere; changing it later would recolour those parts too.
    if (env.meshes) return env.meshes->mat(color, unshaded);
    auto mat = std::make_shared<Material>();
    mat->albedo = color;
    mat->shading = unshaded ? Material::Shading::UNSHADED : Material::Shading::LIT;
    return mat;
}

MeshInstance* shared_part(const HazardEnv& env, Node& parent, MeshPtr mesh, glm::vec3 pos, glm::vec3 size,
                          glm::vec4 color, glm::vec3 rot, bool unshaded) {
    auto* part = parent.make_child<MeshInstance>(std::move(mesh), shared_mat(env, color, unshaded));
    part->set_position(pos);
    part->set_rotation(rot);
    part->set_scale(size);
    return part;
}

MeshInstance* shared_cube(const HazardEnv& env, Node& parent, glm::vec3 pos, glm::vec3 size, glm::vec4 color,
                          glm::vec3 rot, bool unshaded) {
    return shared_part(env, parent, cube_mesh(env), pos, size, color, rot, unshaded);
}

void play(const HazardEnv& env, std::string_view name, float volume_db, float pitch) {
    if (env.sound) env.sound->play(name, volume_db, pitch);
}

float rand_range(const HazardEnv& env, float a, float b) {
    // Without a generator the result is fixed: 4 to 5.5 gives 4.75.
    return env.rng ? static_cast<float>(env.rng->randf_range(a, b)) : 0.5f * (a + b);
}

// Clamps before the cast, because converting an out-of-range value to int is undefined; double
// holds both bounds exactly. Fractions are cut towards zero: with bounds 0 and 255, 2.9 gives 2
// and 300 gives 255. NaN and infinities give no value, leaving the choice to the caller.
std::optional<int> net_int(float v, int lo, int hi) {
    if (!std::isfinite(v)) return std::nullopt;
    const double c = std::clamp(static_cast<double>(v), static_cast<double>(lo), static_cast<double>(hi));
    return static_cast<int>(c);
}

// Negative times become 0, and non-finite ones give no value.
std::optional<double> net_clock(float v) {
    if (!std::isfinite(v)) return std::nullopt;
    return std::clamp(static_cast<double>(v), 0.0, NET_CLOCK_MAX);
}

}  // namespace hazard_parts
