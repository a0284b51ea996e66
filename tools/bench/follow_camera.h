#pragma once

// The round's camera without its smoothing, for benches that draw a round headless.
#include "engine/render/camera3d.h"
#include "round/hud/round_camera.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace bench {

// Behind the first racer still in.
inline void follow(round_test::RoundHarness& h, Camera3D& cam) {
    Racer* r = RoundCamera::target(*h.main);
    if (!r) return;
    const LevelBase* level = h.main->level();
    const glm::vec3 at = r->global_position();
    cam.set_position(at + (level ? level->cam_offset : LevelBase::CAM_OFFSET));
    cam.look_at(at + (level ? level->cam_look : LevelBase::CAM_LOOK));
}

}  // namespace bench
