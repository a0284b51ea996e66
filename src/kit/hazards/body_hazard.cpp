/*
 * Builds the static-body base from the given services; env.physics is dereferenced at once, so it
 * must not be null.
 */
#include "kit/hazards/body_hazard.h"

BodyHazard::BodyHazard(const HazardEnv& env, std::string name) : StaticBody(*env.physics, std::move(name)), _env(env) {
    set_scripted(true);
}
