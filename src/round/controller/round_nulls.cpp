#include "round/controller/round_nulls.h"

#include <cmath>

#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

glm::vec2 NullHud::cam_input(const Main& main, glm::vec2 v) const {
    LevelBase* level = main.level();
    const CameraHooks* hooks = level ? level->camera_hooks() : nullptr;
    const Racer* player = main.player();
    if (!hooks || !player) return v;
    // The stick's forward is -z for the usual camera behind the racer; turn it by the camera's yaw.
    const glm::vec3 off = hooks->cam_offset_for(player->global_position());
    const float yaw = std::atan2(off.x, off.z);
    const float c = std::cos(yaw), s = std::sin(yaw);
    const float x = v.x, z = -v.y;
    return {x * c + z * s, -(-x * s + z * c)};
}
