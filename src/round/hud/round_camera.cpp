/*
 * Drives the round's camera. build creates it and hands it to the controller, update then eases it
 * toward the followed racer each frame, and to_podium places it for the results. The smoothed
 * position is stored apart from the camera's real one, so a ceiling can pull the camera in without
 * disturbing the smoothing.
 */
#include "round/hud/round_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera3d.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

Camera3D* RoundCamera::camera() const { return _cam.get(); }

Racer* RoundCamera::followed() const { return _followed.get(); }

void RoundCamera::build(Main& main) {
    auto cam = std::make_unique<Camera3D>("camera");
    cam->set_fov(FOV);
    cam->set_clip(NEAR, FAR);
    cam->set_current(true);
    // The plain offset even on levels with a position camera: the first frames swing it round.
    const glm::vec3 first = main.level() ? main.level()->cam_offset : LevelBase::CAM_OFFSET;
    if (main.player()) cam->set_position(main.player()->global_position() + first);
    _cam = main.add(std::move(cam));
    // Cleared so that the first update starts smoothing from where this camera was just placed.
    _smoothed.reset();
    _followed = main.player();
}

glm::vec3 RoundCamera::_offset(const Main& main, glm::vec3 target_pos) {
    if (!main.level()) return LevelBase::CAM_OFFSET;
    if (const CameraHooks* hooks = main.level()->camera_hooks()) return hooks->cam_offset_for(target_pos);
    return main.level()->cam_offset;
}

Racer* RoundCamera::target(const Main& main) {
    if (main.player() && !main.player()->out) return main.player();
    for (Racer* r : main.racers()) {
        if (!r->out) return r;
    }
    return main.player();
}

// The ray runs from above the target's head to the smoothed position. With the target at y 0, a
// hit at y 4 counts as a ceiling and pulls the camera in, while one at y 2 counts as a wall and is
// ignored.
glm::vec3 RoundCamera::ceiling_rule(const PhysicsWorld* world, glm::vec3 target_pos, glm::vec3 smoothed) {
    if (!world) return smoothed;
    const glm::vec3 head = target_pos + glm::vec3(0.0f, HEAD, 0.0f);
    const auto hit = world->ray(head, smoothed, LAYER_WORLD);
    if (!hit || hit->point.y - target_pos.y <= CEILING) return smoothed;
    const glm::vec3 to_head = head - hit->point;
    const float len = glm::length(to_head);
    // Moves at most the whole way to the head, never past it, and a hit practically at the head is
    // used as it is to avoid dividing by zero.
    return len > 1e-4f ? hit->point + to_head / len * std::min(PULL, len) : hit->point;
}

void RoundCamera::update(const Main& main, double delta) {
    Camera3D* cam = _cam.get();
    Racer* t = target(main);
    _followed = t;
    if (!cam || !t) return;
    const glm::vec3 pos = t->global_position();
    const glm::vec3 wanted = pos + _offset(main, pos);
    if (!_smoothed) _smoothed = cam->global_position();
    // At 60 frames a second this is about 0.1 of the remaining way. The cap stops frames longer
    // than 1/6 s from overshooting, and a negative delta counts as zero.
    const float k = std::min(1.0f, SMOOTH * static_cast<float>(std::max(0.0, delta)));
    *_smoothed += (wanted - *_smoothed) * k;
    cam->set_global_position(ceiling_rule(main.services().physics, pos, *_smoothed));
    const glm::vec3 look = main.level() ? main.level()->cam_look : LevelBase::CAM_LOOK;
    cam->look_at(pos + look);
}

// Leaves the smoothed position alone, so a later update with a target would take the camera back
// to the racer.
void RoundCamera::to_podium(glm::vec3 podium_pos) {
    Camera3D* cam = _cam.get();
    if (!cam) return;
    cam->set_global_position(podium_pos + PODIUM_EYE);
    cam->look_at(podium_pos + PODIUM_LOOK);
}

glm::vec2 RoundCamera::cam_input(const Main& main, glm::vec2 v) const {
    const Camera3D* cam = _cam.get();
    if (!cam || !main.level() || !main.level()->camera_hooks() || v == glm::vec2(0.0f)) return v;
    const glm::mat3 basis = cam->global_basis();
    glm::vec3 forward{-basis[2].x, 0.0f, -basis[2].z};
    glm::vec3 right{basis[0].x, 0.0f, basis[0].z};
    // A camera looking straight down has no flat forward direction to normalize, so the stick is
    // returned unturned.
    if (glm::length(forward) < 1e-5f || glm::length(right) < 1e-5f) return v;
    forward = glm::normalize(forward);
    right = glm::normalize(right);
    const glm::vec3 w = right * v.x + forward * v.y;
    // World -z is stick up. A camera facing -z leaves the stick unchanged; one facing +x turns (0,
    // 1) into (1, 0).
    return {w.x, -w.z};
}
