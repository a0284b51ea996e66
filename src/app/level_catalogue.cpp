#include "app/level_catalogue.h"

#include "round/level_registry.h"

void register_levels(LevelRegistry& registry) {
    (void)registry;
}
