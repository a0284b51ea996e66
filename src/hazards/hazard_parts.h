#pragma once

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "hazards/hazard_env.h"
#include "kit/mesh_cache.h"

class Area;
class MeshInstance;
class Props;
class Node;
class Node3D;
class Racer;

// The parts every hazard kind shares, whether it is a plain node or a solid body.
namespace hazard_parts {

[[nodiscard]] Racer* racer_of(Node* body);
// Keeps `count` at the racers inside `area`, from its entries and exits: a step with nobody in it
// need not read the area (after a room server's sleep, a cache miss an area). It takes the area's
// entry and exit hooks; `count` must outlive the area.
void count_racers(Area& area, int& count);
// Null without a physics world.
Area* add_area_box(const HazardEnv& env, Node3D& parent, glm::vec3 half, glm::vec3 center, std::string name);
Area* add_area_cylinder(const HazardEnv& env, Node3D& parent, float radius, float height, glm::vec3 center,
                        std::string name);
// Commits a single builder under `parent` with its own material tinted `color` (the geometry is
// built white, so the part is recoloured through its material alone).
MeshInstance* commit_part(Props& p, Node& parent, glm::vec4 color, bool unshaded = false);
// The unit cube: the cache's, or one of the hazard's own without a cache.
[[nodiscard]] MeshPtr cube_mesh(const HazardEnv& env);
// The cache's unit sphere (radius 1) and cylinder (radius 1, height 2, centred), or fresh ones.
[[nodiscard]] MeshPtr sphere_mesh(const HazardEnv& env);
[[nodiscard]] MeshPtr cylinder_mesh(const HazardEnv& env);
// The mesh the cache keeps under `key`, made by `make` and stored on first use; made afresh
// without a cache.
template <class Make>
[[nodiscard]] MeshPtr cached_mesh(const HazardEnv& env, const std::string& key, Make&& make);
// The cache's shared material of `color`, or a fresh one without a cache (never recolour it).
[[nodiscard]] MaterialPtr shared_mat(const HazardEnv& env, glm::vec4 color, bool unshaded = false);
// A part drawn from a shared mesh, scaled to `size`, in a shared material (never recoloured).
MeshInstance* shared_part(const HazardEnv& env, Node& parent, MeshPtr mesh, glm::vec3 pos, glm::vec3 size,
                          glm::vec4 color, glm::vec3 rot = glm::vec3(0.0f), bool unshaded = false);
// A part drawn from the shared unit cube, scaled to `size`, in a shared material (never recoloured).
MeshInstance* shared_cube(const HazardEnv& env, Node& parent, glm::vec3 pos, glm::vec3 size, glm::vec4 color,
                          glm::vec3 rot = glm::vec3(0.0f), bool unshaded = false);
void play(const HazardEnv& env, std::string_view name, float volume_db, float pitch);
[[nodiscard]] float rand_range(const HazardEnv& env, float a, float b);
// `from` moved by at most `step` toward `to`, never past it.
[[nodiscard]] inline float toward(float from, float to, float step) {
    return from < to ? std::min(to, from + step) : std::max(to, from - step);
}

inline constexpr double NET_CLOCK_MAX = 1.0e7;
// Non-finite gives nothing; anything else is clamped into [lo, hi] before it becomes an int.
[[nodiscard]] std::optional<int> net_int(float v, int lo, int hi);
// Non-finite gives nothing; anything else is clamped into [0, NET_CLOCK_MAX].
[[nodiscard]] std::optional<double> net_clock(float v);

// Bot queries sample their window at most this many times, whatever window they are asked about.
inline constexpr int MAX_SAMPLES = 2000;
// True when `hit(t)` holds for some t from max(0, t0) to t1 inclusive in steps of `step`.
template <class F>
[[nodiscard]] bool any_sample(float t0, float t1, double step, F&& hit) {
    const double start = std::max(0.0, static_cast<double>(t0));
    if (!(static_cast<double>(t1) >= start) || !std::isfinite(start)) return false;
    const double count = std::min(static_cast<double>(MAX_SAMPLES), std::floor((t1 - start) / step + 1e-6));
    const int n = static_cast<int>(count);
    for (int i = 0; i <= n; ++i) {
        if (hit(start + i * step)) return true;
    }
    return false;
}

}  // namespace hazard_parts

template <class Make>
MeshPtr hazard_parts::cached_mesh(const HazardEnv& env, const std::string& key, Make&& make) {
    if (!env.meshes) return make();
    if (MeshPtr kept = env.meshes->fetch(key)) return kept;
    MeshPtr made = make();
    if (made) (void)env.meshes->store(key, made);
    return made;
}
