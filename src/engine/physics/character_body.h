#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/physics/collision_body.h"

// A kinematic character: a vertical capsule (two sizes, swapped by crouching) moved by
// sweeping it through the world and sliding along what it meets. It never pushes other bodies
// and never takes a floor's motion by itself: carrying is the caller's business.
class CharacterBody : public CollisionBody {
public:
    static constexpr int MAX_SLIDES = 4;
    static constexpr float FLOOR_MAX_ANGLE = 0.8726646f;  // 50 degrees
    static constexpr float SAFE_MARGIN = 0.01f;            // gap kept to surfaces, m

    CharacterBody(PhysicsWorld& world, CapsuleSpec standing, CapsuleSpec crouched,
                  std::string name = {});
    ~CharacterBody() override;

    // Moves by velocity * delta with up = +y, at most MAX_SLIDES slides, floors up to
    // FLOOR_MAX_ANGLE, no sliding down floors under straight-down motion, and then, when no
    // floor was met and `snap` is not zero, a sweep along `snap` that sticks to a floor at the
    // kept gap (moving back out to it when a sideways motion ended closer).
    // Starts by leaving whatever it is inside. Returns the velocity after the slides.
    // Running on a floor keeps the floor flag only with the snap (the gap kept to surfaces is
    // larger than one step's fall from a standstill).
    glm::vec3 move_and_slide(glm::vec3 velocity, float delta, glm::vec3 snap = glm::vec3(0.0f));
    // Whether moving by `motion` from here would hit something; moves nothing.
    [[nodiscard]] bool test_move(glm::vec3 motion) const;

    bool is_on_floor() const { return _on_floor; }
    // The floor met by the last move; zero when not on a floor.
    glm::vec3 floor_normal() const { return _floor_normal; }
    bool is_on_wall() const { return _on_wall; }
    bool is_on_ceiling() const { return _on_ceiling; }

    bool is_crouched() const { return _crouched; }
    void set_crouched(bool on);
    const CapsuleSpec& capsule() const { return _crouched ? _crouched_spec : _standing_spec; }

    // A move with the inputs of the last one, from where that one ended, while no body on the
    // mask's layers moved near where it looked, repeats its outcome without querying the world
    // (a racer at rest on its floor). On by default; off only to compare both ways.
    void set_repeat_moves(bool on);
    // Moves that repeated the last outcome since the body was made.
    uint64_t repeated_moves() const { return _repeated_moves; }

    // Re-reads the node's position (after a teleport); move_and_slide does it by itself.
    void update_transform() override;

    struct Local;

private:
    // Where a move ends: the node, the capsule and its broadphase box.
    void _place_center(glm::vec3 center, glm::vec3 lift);
    // The capsule at `center`, its broadphase box refreshed when it may have changed.
    void _put(glm::vec3 center);

    std::unique_ptr<Local> _local;
    CapsuleSpec _standing_spec;
    CapsuleSpec _crouched_spec;
    glm::vec3 _floor_normal{0.0f};
    uint64_t _repeated_moves = 0;
    bool _repeat_moves = true;
    bool _crouched = false;
    bool _on_floor = false;
    bool _on_wall = false;
    bool _on_ceiling = false;
};
