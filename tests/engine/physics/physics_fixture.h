#pragma once

#include <cmath>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/node3d.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body.h"

// A world with a tree, helpers to build bodies, and a walker that steps a character the way
// the game does: gravity, then a move with the floor snap while on the floor. Tables of cases
// build one per case.
struct PhysicsScene {
    static constexpr float DT = 1.0f / 60.0f;
    static constexpr float GRAVITY = 32.0f;
    static constexpr CapsuleSpec STANDING{0.4f, 0.45f, 0.65f};
    static constexpr CapsuleSpec CROUCHED{0.4f, 0.01f, 0.41f};

    PhysicsWorld world;  // declared first: outlives the tree and its bodies
    SceneTree tree;

    StaticBody* box(glm::vec3 center, glm::vec3 half, glm::vec3 rotation = glm::vec3(0.0f)) {
        auto* b = tree.root().make_child<StaticBody>(world, "box");
        b->set_position(center);
        b->set_rotation(rotation);
        b->add_box(half);
        return b;
    }
    // A floor whose top face is at height y.
    StaticBody* floor_at(float y, float half = 50.0f) { return box({0, y - 0.5f, 0}, {half, 0.5f, half}); }

    // A ramp rising toward -z from (0, 0, z0), `deg` degrees steep (negative: falling).
    StaticBody* ramp(float deg, float z0 = 0.0f, float half_len = 10.0f) {
        const float a = glm::radians(deg);
        const glm::vec3 n(0.0f, std::cos(a), std::sin(a));
        const glm::vec3 along(0.0f, std::sin(a), -std::cos(a));
        return box(glm::vec3(0, 0, z0) + along * half_len - n * 0.5f, {3.0f, 0.5f, half_len}, {a, 0, 0});
    }

    CharacterBody* character(glm::vec3 feet, const char* name = "racer") {
        auto* c = tree.root().make_child<CharacterBody>(world, STANDING, CROUCHED, name);
        c->set_position(feet);
        c->update_transform();
        return c;
    }

    // One game-like step: horizontal velocity held at `run`, gravity, move, snap on the floor.
    void walk(CharacterBody& c, glm::vec3& v, glm::vec3 run, glm::vec3 carry = glm::vec3(0.0f)) {
        world.sync();
        const bool was_on_floor = c.is_on_floor();
        v.x = run.x;
        v.z = run.z;
        v.y -= GRAVITY * DT;
        const glm::vec3 snap = was_on_floor && v.y <= 0.0f ? glm::vec3(0, -0.3f, 0) : glm::vec3(0.0f);
        v = c.move_and_slide(v + carry, DT, snap) - carry;
        world.end_step();
    }
    void walk_for(CharacterBody& c, glm::vec3& v, glm::vec3 run, float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / DT)); ++i) walk(c, v, run);
    }
};

// The scene as a fixture, for tests with one world.
class PhysicsFixture : public ::testing::Test, public PhysicsScene {};
