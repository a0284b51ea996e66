#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;

// A log that rolls down a slope and flattens each racer it meets once, then thins away and frees
// itself. Made at run time by the log-slope levels, the same on every peer.
class RollingLog : public Hazard {
public:
    static constexpr float GROW_TIME = 0.35f;
    static constexpr float SHRINK_TIME = 0.35f;
    static constexpr float GROW_FROM = 0.3f;
    static constexpr float KNOCK_AWAY = 3.0f;
    static constexpr float KNOCK_UP = 1.0f;

    explicit RollingLog(const HazardEnv& env, std::string name = "rolling_log") : Hazard(env, std::move(name)) {}

    float radius = 0.45f;
    float half_len = 6.5f;
    float speed = 5.0f;
    glm::vec3 dir{0.0f, 0.0f, 1.0f};  // unit, a slope's downhill direction
    float travel = 40.0f;             // metres still to roll
    NodeRef<Node3D> roll;             // turns; its last child is the stripe (a boulder's spot)
    NodeRef<Area> area;

    // Place it first: at the top of a slope, lifted by the radius along the slope's normal.
    void setup(float p_radius, float p_half_len, float p_speed, glm::vec3 p_dir, float p_travel, glm::vec4 c);

    [[nodiscard]] float age() const { return _age; }
    [[nodiscard]] bool is_thinning() const { return travel <= 0.0f; }
    [[nodiscard]] bool has_hit(const Racer& r) const;

    void physics_process(double delta) override;

protected:
    // The look under `roll`; a subclass draws its own.
    virtual void _build_visual(glm::vec4 c);

private:
    void _hit_racers();

    std::vector<NodeRef<Racer>> _hit;
    float _age = 0.0f;
    float _ended = 0.0f;  // seconds since the travel ran out

    int _racers_in = 0;  // in `area`, by its entries and exits
};
