#pragma once

#include <string>

#include "engine/physics/static_body.h"
#include "hazards/danger_source.h"
#include "hazards/hazard_core.h"
#include "round/controller/net_synced.h"

// Base of the hazards that are themselves static bodies on the world layer (tiles, gates, lifts):
// the same services, clock and parts as Hazard. Needs `env.physics`.
class BodyHazard : public HazardCore<StaticBody> {
public:
    explicit BodyHazard(const HazardEnv& env, std::string name = "hazard");
};
