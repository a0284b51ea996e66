#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/render/camera3d.h"
#include "engine/render/particles.h"

// A field of falling or rising particles (snow, embers, spores) that travels with the camera.
class Snow : public Particles {
public:
    static constexpr float LIFETIME = 5.0f;  // s, also simulated ahead so the field starts full
    static constexpr float SPREAD = 15.0f;   // degrees around straight down

    explicit Snow(std::string name = {}) : Particles(std::move(name)) {}

    // Colour, particle count, square edge in metres and initial speed downward in m/s (negative
    // starts the particles upward). Called after the node was added to the level.
    void setup(glm::vec4 c, int amount = 160, float p_size = 0.12f, float fall = 2.0f);

    // The emitter's place relative to the camera, in world axes.
    glm::vec3 offset() const { return _offset; }
    void set_offset(glm::vec3 offset) { _offset = offset; }

    void process(double delta) override;

private:
    Camera3D* _current_camera();

    glm::vec3 _offset{0.0f, 8.0f, -8.0f};
    NodeRef<Camera3D> _camera;
    double _search_wait = 0.0;  // s until the tree is searched again for a current camera
};
