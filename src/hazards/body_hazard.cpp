/*
 * Builds the hazard core on the physics world, which must exist, and marks the body as scripted.
 */
#include "hazards/body_hazard.h"

BodyHazard::BodyHazard(const HazardEnv& env, std::string name) : HazardCore(env, *env.physics, std::move(name)) {
    set_scripted(true);
}
