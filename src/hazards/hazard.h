#pragma once

#include <string>

#include "engine/core/node3d.h"
#include "hazards/danger_source.h"
#include "hazards/hazard_core.h"
#include "hazards/threat_source.h"
#include "round/controller/net_synced.h"

// Base of the hazards that are plain 3D nodes: the services given at creation, the hazard clock
// and the shared parts (mask-2 areas, the racer test, sounds, checked network numbers).
// Kinds that are solid bodies themselves derive from BodyHazard, which offers the same.
// Synced kinds also derive from NetSynced; bot-visible ones from DangerSource or ThreatSource.
class Hazard : public HazardCore<Node3D> {
public:
    explicit Hazard(const HazardEnv& env, std::string name = "hazard") : HazardCore(env, std::move(name)) {}
};
