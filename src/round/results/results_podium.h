#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"

class LevelBase;
class Main;
class Racer;
class Random;
class SoundSink;

// The podium far from the course: its boxes, the racers on its steps with their hops, and the
// confetti over it.
class ResultsPodium {
public:
    static constexpr glm::vec3 BASE_SIZE{16.0f, 1.0f, 12.0f};
    static constexpr glm::vec3 WALL_SIZE{16.0f, 6.0f, 1.0f};
    static constexpr float WALL_BACK = 5.0f;
    static constexpr float STEP_SIDE = 1.7f;
    static constexpr float STAND_LIFT = 0.1f;
    static constexpr double HOP_EVERY = 0.35;
    static constexpr double HOP_CHANCE = 0.5;
    static constexpr float HOP_SPEED = 6.5f;
    static constexpr glm::vec3 HOP_SQUASH{0.8f, 1.25f, 0.8f};

    // Boxes through the level's `box`, so they are solid like the course.
    static void build(LevelBase& level, glm::vec3 pos);
    // Places `lineup` on the steps facing the camera; every other racer is hidden and stopped.
    void place(Main& main, const std::vector<Racer*>& lineup, glm::vec3 pos);
    // Three emitters in world space, added to the level, with their sounds.
    static void confetti(LevelBase& level, glm::vec3 pos, SoundSink& sound);
    // Every HOP_EVERY seconds each racer on the floor jumps with chance HOP_CHANCE.
    void hop(double delta, Random& rng);

    [[nodiscard]] std::vector<Racer*> racers() const;

private:
    std::vector<NodeRef<Racer>> _on_podium;
    double _hop_t = 0.0;
};
