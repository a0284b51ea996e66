#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/physics/static_body.h"
#include "kit/hazards/danger_source.h"
#include "kit/hazards/hazard_env.h"
#include "kit/hazards/hazard_parts.h"
#include "round/net_synced.h"

class Area;
class Racer;

// Base of the hazards that are themselves static bodies on the world layer (tiles, gates, lifts):
// the same services, clock and parts as Hazard. Needs `env.physics`.
class BodyHazard : public StaticBody {
public:
    explicit BodyHazard(const HazardEnv& env, std::string name = "hazard");

    const HazardEnv& env() const { return _env; }
    Main* main() const { return _env.main; }

    double clock = 0.0;

    void set_stepping(bool on) { set_physics_processing(on); }
    [[nodiscard]] bool is_stepping() const { return is_physics_processing(); }

    [[nodiscard]] static Racer* racer_of(Node* body) { return hazard_parts::racer_of(body); }
    Area* add_area_box(Node3D& parent, glm::vec3 half, glm::vec3 center, std::string name = "area") {
        return hazard_parts::add_area_box(_env, parent, half, center, std::move(name));
    }
    void play(std::string_view name, float volume_db, float pitch) const {
        hazard_parts::play(_env, name, volume_db, pitch);
    }
    [[nodiscard]] float rand_range(float a, float b) const { return hazard_parts::rand_range(_env, a, b); }

private:
    HazardEnv _env;
};
