/*
 * Gathers a hazard's services from a level's context or straight from the round controller.
 */
#include "hazards/hazard_env.h"

#include "round/controller/round_controller.h"
#include "round/level/level_context.h"

HazardEnv HazardEnv::from(const LevelContext& ctx) {
    HazardEnv env;
    env.main = ctx.main;
    env.physics = ctx.physics;
    env.rng = ctx.rng;
    // The sound comes through the controller, so a level without one gets silent hazards.
    env.sound = ctx.main ? ctx.main->services().sound : nullptr;
    env.meshes = ctx.meshes;
    return env;
}

HazardEnv HazardEnv::from(Main& main) {
    const RoundServices& svc = main.services();
    return HazardEnv{&main, svc.physics, svc.rng, svc.sound, svc.meshes};
}
