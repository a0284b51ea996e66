/*
 * Copies a level's data row into the level object: rules and texts first, then camera, environment
 * and colours. Optional entries that are absent leave the level's present values alone.
 */
#include "engine/core/log.h"
#include "engine/render/environment.h"
#include "engine/render/world_environment.h"
#include "level_rows/level_rows.h"
#include "round/level/level_base.h"

namespace {

glm::vec3 rgb(RowColor c) { return {c.r, c.g, c.b}; }
glm::vec4 rgba(RowColor c) { return {c.r, c.g, c.b, c.a}; }
glm::vec3 vec(RowVec v) { return {v.x, v.y, v.z}; }

}  // namespace

// An unknown id is logged and changes nothing, so the level keeps the values it had.
void LevelBase::apply_row(std::string_view id) {
    const LevelRow* row = find_level(id);
    if (!row) {
        zlog::error("level", "no level row for " + std::string(id));
        return;
    }
    apply_row(*row);
}

void LevelBase::apply_row(const LevelRow& row) {
    mode = row.mode;
    lives = row.lives;
    round_time = row.round_time;
    kill_y = row.kill_y;
    title = tr(row.title_key);
    goal = tr(row.goal_key);
    record_key = std::string(row.record_key);
    if (row.cam_offset) cam_offset = vec(*row.cam_offset);
    if (row.cam_look) cam_look = vec(*row.cam_look);
    // The environment is set up with or without a sky colour, and before the gradient and fog
    // entries are applied.
    if (row.env_sky) {
        setup_env(rgb(*row.env_sky));
    } else {
        setup_env();
    }
    if (row.sky) {
        const RowSky& s = *row.sky;
        sky_gradient(rgb(s.top), rgb(s.horizon), rgb(s.sun), rgb(s.ambient), s.energy);
    }
    if (row.fog_begin) {
        // The fog start is skipped without notice when the level has no environment node.
        if (WorldEnvironment* e = env.get()) e->environment().fog_begin = *row.fog_begin;
    }
    if (row.wall) wall_color = rgba(*row.wall);
    if (row.dust) dust_color = rgba(*row.dust);
}
