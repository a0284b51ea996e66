#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include <glm/glm.hpp>

#include "engine/physics/physics_types.h"

class Area;
class CollisionBody;
class Node;

// The collision world: owns the broadphase of every registered body and answers queries.
// Detection only; nothing here integrates motion or pushes bodies.
//
// Usage:
//   PhysicsWorld world;                               // a plain service, passed by reference
//   auto* floor = level->make_child<StaticBody>(world, "floor");
//   floor->set_position({0, -0.5f, 0});
//   floor->add_box({20, 0.5f, 20});                   // joins the world with the node
//   auto* racer = level->make_child<CharacterBody>(world, standing, crouched, "racer");
//   auto* area = pad->make_child<Area>(world, "area");
//   area->set_collision_mask(LAYER_RACERS);
//   area->add_box({1, 0.5f, 1});
//   area->on_body_entered = [](Node& body) { ... };
//   // each fixed step:
//   world.sync();                     // before the tree's physics step
//   tree.physics_step(delta);         // hazards poll areas, racers call move_and_slide
//   world.end_step();                 // after it
//   if (auto hit = world.ray(from, to, LAYER_WORLD, exclude)) use(hit->point, hit->node);
//
// Frame order within one physics step:
//   1. sync(): deferred switches still pending are applied; moving bodies, characters and areas
//      re-read their nodes' global transforms; every area refreshes its list of bodies inside
//      (areas in the order they joined) and then the entry and exit notifications fire.
//   2. The tree's physics step. Hazards read the lists of step 1. Moving bodies are re-read
//      once more before the first character move or query of the step, so a mover placed
//      earlier in the step is where racers meet it.
//   3. end_step(): switches made with set_collision_enabled_deferred() take effect.
// A body placed right after it joined is re-read once at the next sync() or query; later
// moves need update_transform() or set_moving(true).
// Bodies are ordered by the order in which they joined the world; results never depend on
// pointer values.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void sync();
    void end_step();

    // Closest hit on the segment from `from` to `to` among bodies whose layer meets `mask`.
    [[nodiscard]] std::optional<RayHit> ray(glm::vec3 from, glm::vec3 to, uint32_t mask,
                                            std::span<const Node* const> exclude = {}) const;
    // Whether anything on the mask's layers lies on the segment: the first hit ends the search,
    // for callers that need no point or normal.
    [[nodiscard]] bool ray_blocked(glm::vec3 from, glm::vec3 to, uint32_t mask,
                                   std::span<const Node* const> exclude = {}) const;

    size_t body_count() const;
    size_t area_count() const;

    // The Bullet side, for the bodies and areas of this folder only (physics_local.h).
    struct Local;
    Local& local() const { return *_local; }

private:
    std::unique_ptr<Local> _local;
};
