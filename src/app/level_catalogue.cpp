#include "app/level_catalogue.h"

#include "levels/courses/bear/level_bear.h"
#include "levels/courses/curte/level_curte.h"
#include "levels/courses/level.h"
#include "round/level/level_registry.h"

void register_levels(LevelRegistry& registry) {
    registry.add(Level::ID, [] { return make_level_race(); });
    registry.add(LevelBear::ID, [] { return make_level_bear(); });
    registry.add(LevelCurte::ID, [] { return make_level_curte(); });
}
