#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "hazards/hazard_env.h"
#include "hazards/hazard_parts.h"

class Area;
class Node;
class Node3D;
class Racer;

// What every hazard has, over the node kind it is: the services given at creation, the hazard
// clock and the shared parts (mask-2 areas, the racer test, sounds, draws).
template <class Base>
class HazardCore : public Base {
public:
    template <class... BaseArgs>
    explicit HazardCore(const HazardEnv& env, BaseArgs&&... base_args)
        : Base(std::forward<BaseArgs>(base_args)...), _env(env) {}

    const HazardEnv& env() const { return _env; }
    Main* main() const { return _env.main; }

    // Seconds since the hazard was built, advanced by the kind's physics step.
    double clock = 0.0;

    // A level holds a hazard still (clock and pose stand) and lets it go again.
    void set_stepping(bool on) { this->set_physics_processing(on); }
    [[nodiscard]] bool is_stepping() const { return this->is_physics_processing(); }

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
