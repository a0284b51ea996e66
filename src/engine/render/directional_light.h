#pragma once

#include <glm/glm.hpp>

#include "engine/core/node3d.h"

// The sun: parallel light travelling along the node's -z axis, optionally casting shadows from
// shadow maps in up to two splits of the view's depth.
class DirectionalLight : public Node3D {
public:
    explicit DirectionalLight(std::string name = {}) : Node3D(std::move(name)) {}

    glm::vec3 color() const { return _color; }  // sRGB
    void set_color(glm::vec3 c) { _color = c; }
    float energy() const { return _energy; }
    void set_energy(float e) { _energy = e; }

    bool has_shadows() const { return _shadows; }
    void set_shadows(bool on) { _shadows = on; }
    // What fully shadowed ground receives of the sun, per channel (sRGB).
    glm::vec3 shadow_color() const { return _shadow_color; }
    void set_shadow_color(glm::vec3 c) { _shadow_color = c; }
    // 1 or 2 splits; the first covers `shadow_split` of the range.
    int shadow_splits() const { return _splits; }
    void set_shadow_splits(int n) { _splits = n < 2 ? 1 : 2; }
    float shadow_max_distance() const { return _max_distance; }
    void set_shadow_max_distance(float m) { _max_distance = m > 0.0f ? m : _max_distance; }
    float shadow_split() const { return _split; }
    void set_shadow_split(float share) { _split = glm::clamp(share, 0.05f, 0.95f); }
    bool shadow_blend_splits() const { return _blend; }
    void set_shadow_blend_splits(bool on) { _blend = on; }
    // Pushes the lookup away from the surface, in shadow-map texels.
    float shadow_bias() const { return _bias; }
    void set_shadow_bias(float b) { _bias = glm::clamp(b, 0.0f, 10.0f); }

    // The world direction the light travels in (unit length).
    glm::vec3 direction() const;

private:
    glm::vec3 _color{1.0f};
    float _energy = 1.0f;
    bool _shadows = false;
    glm::vec3 _shadow_color{0.0f};
    int _splits = 2;
    float _max_distance = 50.0f;
    float _split = 0.3f;
    bool _blend = true;
    float _bias = 0.25f;
};
