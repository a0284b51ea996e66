#include "app/level_catalogue.h"

#include "levels/courses/level.h"
#include "levels/party/bombs/level_bombs.h"
#include "levels/party/colors/level_colors.h"
#include "levels/party/wave/level_wave.h"
#include "round/level/level_registry.h"

void register_levels(LevelRegistry& registry) {
    registry.add(Level::ID, [] { return make_level_race(); });
    registry.add(LevelBombs::ID, [] { return make_level_bombs(); });
    registry.add(LevelColors::ID, [] { return make_level_colors(); });
    registry.add(LevelWave::ID, [] { return make_level_wave(); });
}
