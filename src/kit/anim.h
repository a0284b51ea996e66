#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"

class Random;

// Spins and bobs whatever is placed under it (gears, blades, buoys; children placed away from its
// origin circle around it, which makes flocks).
class Anim : public Node3D {
public:
    // Decor only: where nobody watches, its frame update is passed over.
    explicit Anim(std::string name = {}) : Node3D(std::move(name)) { set_display_only(true); }

    // Once, after the node is placed: keeps its current local height as the bob's centre and
    // draws a start time in [0, 2π) from `rng` (one draw, made on every peer).
    void setup(Random& rng, glm::vec3 p_spin, float p_bob = 0.0f, float p_speed = 1.0f);

    glm::vec3 spin() const { return _spin; }
    float bob() const { return _bob; }
    float bob_speed() const { return _bob_speed; }

    void process(double delta) override;

private:
    glm::vec3 _spin{0.0f};  // Euler angle rates, rad/s
    float _bob = 0.0f;      // vertical amplitude, m; 0 = no bob
    float _bob_speed = 1.0f;  // rad/s
    float _base = 0.0f;
    double _t = 0.0;
};
