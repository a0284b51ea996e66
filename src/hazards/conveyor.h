#pragma once

#include <vector>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;
class MeshInstance;

// A belt that pushes racers standing on it along world +z, back against the course.
class Conveyor final : public Hazard {
public:
    static constexpr float FAST = 3.5f;  // m/s: faster belts get yellow bars

    explicit Conveyor(const HazardEnv& env) : Hazard(env, "conveyor") {}

    float width = 5.0f;
    float length = 16.0f;
    float speed = 3.0f;
    std::vector<NodeRef<MeshInstance>> bars;
    NodeRef<Area> area;

    void setup(float p_width, float p_length, float p_speed);

    void physics_process(double delta) override;

private:
    int _racers_in = 0;  // in `area`, by its entries and exits
};
