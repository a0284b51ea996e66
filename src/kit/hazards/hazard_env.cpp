/*
 * Collects the services a hazard uses into one HazardEnv, from a level context or from the round
 * controller. A context may come without a controller, and then the sound pointer stays null.
 */
#include "kit/hazards/hazard_env.h"

#include "round/level_context.h"
#include "round/main.h"

HazardEnv HazardEnv::from(const LevelContext& ctx) {
    HazardEnv env;
    env.main = ctx.main;
    env.physics = ctx.physics;
    env.rng = ctx.rng;
    env.sound = ctx.main ? ctx.main->services().sound : nullptr;
    env.meshes = ctx.meshes;
    return env;
}

// The values are matched by position, so they must follow the field order main, physics, rng,
// sound, meshes.
HazardEnv HazardEnv::from(Main& main) {
    const RoundServices& svc = main.services();
    return HazardEnv{&main, svc.physics, svc.rng, svc.sound, svc.meshes};
}
