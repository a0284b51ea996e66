/*
 * Settles which world a level is built in, derives the generator's seed from it, and gives the
 * level its row in that world's colours.
 */
#include "round/level/level_world.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "kit/themes.h"
#include "level_rows/level_rows.h"
#include "round/level/level_base.h"
#include "round/level/level_context.h"

int LevelWorld::choose(const LevelContext& ctx) { return ctx.pick_variant ? ctx.pick_variant() : ctx.world; }

void LevelWorld::seed(Random& rng, int v, uint64_t base, uint64_t step) {
    rng.set_seed(base + step * static_cast<uint64_t>(Themes::world(v)));
}

void LevelWorld::apply(LevelBase& level, std::string_view id, int v) {
    const LevelRow* found = find_level(id);
    if (!found) {
        zlog::error("level", "no level row for " + std::string(id));
        return;
    }
    // The found row is const, so the sky is changed in a copy.
    LevelRow row = *found;
    const ThemeColors& t = Themes::pick(v);
    row.env_sky = RowColor{t.sky[1].r, t.sky[1].g, t.sky[1].b, 1.0f};
    level.apply_row(row);
    // Read after apply_row, so the title goes before the goal as that call leaves it.
    level.goal = level.tr(Themes::title(v)) + ": " + level.goal;
    Themes::apply_env(level, v);
}
