#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"

class Camera3D;
class Main;
class PhysicsWorld;
class Racer;

// The round's one camera: follows the local racer (or the first still in) with smoothing, comes
// in under ceilings but not beside walls, and stands at the podium for the results.
class RoundCamera {
public:
    static constexpr float FOV = 65.0f;
    static constexpr float NEAR = 0.25f;
    static constexpr float FAR = 75.0f;
    static constexpr float SMOOTH = 6.0f;   // share of the way per second
    static constexpr float HEAD = 1.2f;     // the ceiling ray starts this high above the target
    static constexpr float CEILING = 2.6f;  // hits lower than this above the target are walls
    static constexpr float PULL = 0.4f;     // metres from the hit toward the head
    static constexpr glm::vec3 PODIUM_EYE{0.0f, 1.4f, 8.0f};
    static constexpr glm::vec3 PODIUM_LOOK{0.0f, -0.5f, 0.0f};

    // Adds the camera to the controller, placed behind `player`.
    void build(Main& main);
    void update(const Main& main, double delta);
    void to_podium(glm::vec3 podium_pos);

    // `player` while in, else the first racer still in, else `player`.
    [[nodiscard]] static Racer* target(const Main& main);
    // Where the camera goes for a smoothed position: under a ceiling, the hit moved toward the
    // head; otherwise the smoothed position itself.
    [[nodiscard]] static glm::vec3 ceiling_rule(const PhysicsWorld* world, glm::vec3 target_pos, glm::vec3 smoothed);
    // The stick turned camera-relative on levels with a position-dependent camera.
    [[nodiscard]] glm::vec2 cam_input(const Main& main, glm::vec2 v) const;

    [[nodiscard]] Camera3D* camera() const;
    [[nodiscard]] Racer* followed() const;

private:
    [[nodiscard]] static glm::vec3 _offset(const Main& main, glm::vec3 target_pos);

    NodeRef<Camera3D> _cam;
    NodeRef<Racer> _followed;
    std::optional<glm::vec3> _smoothed;
};
