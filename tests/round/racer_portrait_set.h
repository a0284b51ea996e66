#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/world_environment.h"

namespace racer_visual_test {

// The set of a racer's picture: sky, sun, a green floor and the current camera on a racer
// standing at the origin. `floor_name` keeps clear of a stage's own floor body.
inline Camera3D* add_portrait_set(Node& root, const std::string& floor_name) {
    auto* env = root.make_child<WorldEnvironment>("env");
    env->environment().background_color = {0.55f, 0.75f, 0.95f};
    env->environment().ambient_energy = 0.45f;
    auto* sun = root.make_child<DirectionalLight>("sun");
    sun->set_rotation({-0.9f, 0.5f, 0.0f});
    auto floor_mat = std::make_shared<Material>();
    floor_mat->albedo = {0.45f, 0.7f, 0.4f, 1.0f};
    auto* floor = root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::cube({20.0f, 1.0f, 20.0f})),
                                                floor_mat, floor_name);
    floor->set_position({0.0f, -0.5f, 0.0f});
    auto* cam = root.make_child<Camera3D>("cam");
    cam->set_fov(50.0f);
    cam->set_position({0.0f, 1.3f, -3.0f});
    cam->look_at({0.0f, 0.95f, 0.0f});
    cam->set_current(true);
    return cam;
}

}  // namespace racer_visual_test
