#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "kit/hazards/danger_source.h"
#include "kit/hazards/hazard_env.h"
#include "kit/hazards/hazard_parts.h"
#include "kit/hazards/threat_source.h"
#include "round/net_synced.h"

class Area;
class Racer;

// Base of the hazards that are plain 3D nodes: the services given at creation, the hazard clock
// and the shared parts (mask-2 areas, the racer test, sounds, checked network numbers).
// Kinds that are solid bodies themselves derive from BodyHazard, which offers the same.
// Synced kinds also derive from NetSynced; bot-visible ones from DangerSource or ThreatSource.
class Hazard : public Node3D {
public:
    explicit Hazard(const HazardEnv& env, std::string name = "hazard") : Node3D(std::move(name)), _env(env) {}

    const HazardEnv& env() const { return _env; }
    Main* main() const { return _env.main; }

    // Seconds since the hazard was built, advanced by the kind's physics step.
    double clock = 0.0;

    // A level holds a hazard still (clock and pose stand) and lets it go again.
    void set_stepping(bool on) { set_physics_processing(on); }
    [[nodiscard]] bool is_stepping() const { return is_physics_processing(); }

    [[nodiscard]] static Racer* racer_of(Node* body) { return hazard_parts::racer_of(body); }
    Area* add_area_box(Node3D& parent, glm::vec3 half, glm::vec3 center, std::string name = "area") {
        return hazard_parts::add_area_box(_env, parent, half, center, std::move(name));
    }
    Area* add_area_cylinder(Node3D& parent, float radius, float height, glm::vec3 center,
                            std::string name = "area") {
        return hazard_parts::add_area_cylinder(_env, parent, radius, height, center, std::move(name));
    }
    void play(std::string_view name, float volume_db, float pitch) const {
        hazard_parts::play(_env, name, volume_db, pitch);
    }
    [[nodiscard]] float rand_range(float a, float b) const { return hazard_parts::rand_range(_env, a, b); }

protected:
    // Kinds that are handed the round controller in their setup.
    void set_main(Main* m) { _env.main = m; }

private:
    HazardEnv _env;
};
