#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/core/random.h"
#include "levels/party/arena_bot/perch_arena.h"
#include "round/level/level_base.h"
#include "round/level/level_hooks.h"

class Props;

// "coarda": the racers stand in a row on a narrow strip while two jelly figures turn a long rope
// round them, ever faster; from a moment of the world on a second rope turns opposite the first.
// The rope's angle is a function of the round clock alone, so every peer draws the same rope
// with no level numbers. Whoever the rope catches is thrown off and loses a life.
class LevelCoarda final : public LevelBase, public PerchArena, public SurvivalHooks {
public:
    static constexpr std::string_view ID = "coarda";
    static constexpr uint64_t SEED_BASE = 8101;
    static constexpr uint64_t SEED_STEP = 7919;
    static constexpr float HALF_X = 8.0f;
    static constexpr float HALF_Z = 1.5f;
    static constexpr float RR = 2.4f;
    static constexpr float HUB_Y = 2.55f;
    static constexpr double W0 = 2.0;
    static constexpr double W1 = 4.6;
    static constexpr double RAMP = 80.0;
    static constexpr float HIT_R = 0.45f;
    static constexpr float ROPE_X = HALF_X + 0.4f;
    static constexpr float HAND_X = HALF_X + 2.0f;
    static constexpr float JELLY_X = HALF_X + 2.9f;
    static constexpr float PED_TOP = HUB_Y - 0.15f;
    static constexpr float GROUND_BELOW = 2.4f;

    LevelCoarda() : LevelBase("level_coarda") {}

    int v = 0;
    Random rng;
    double double_at = 45.0;
    NodeRef<Node3D> rope_a;
    NodeRef<Node3D> rope_b;
    glm::vec4 C_FLOOR{1.0f};
    glm::vec4 C_ROPE{1.0f};

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] std::string center_text() const override;
    void physics_process(double delta) override;
    // Every peer turns the ropes from its own round clock.
    void process(double delta) override;

    SurvivalHooks* survival_hooks() override { return this; }
    [[nodiscard]] int alive_count() const override;
    [[nodiscard]] bool offers_alive_count() const override { return false; }
    [[nodiscard]] std::optional<glm::vec3> revive_point(const Racer& r) override;

    // The perch bot's hook: each bot keeps to its seat's mark.
    [[nodiscard]] glm::vec3 bot_target(Racer& r, PerchBrain& brain) override;

    // The rope's angle and angular speed at race time t.
    [[nodiscard]] static double angle_at(double t);
    [[nodiscard]] static double speed_at(double t);
    // Height and z of the rope's span at angle a.
    [[nodiscard]] static glm::vec2 span_at(double a);
    // Whether a racer with feet at `feet` is touched by the rope at angle a.
    [[nodiscard]] static bool hits(glm::vec3 feet, bool crouching, double a);
    [[nodiscard]] bool two_ropes(double t) const { return t >= double_at; }
    [[nodiscard]] long last_cross() const { return _last_cross; }
    // The pass a bot last decided on and whether it jumps in it; empty before its first.
    [[nodiscard]] std::optional<std::pair<long, bool>> bot_decision(const Racer& r) const;

private:
    void _world();
    void _strip();
    void _spawns();
    void _ropes();
    Node3D* _rope(std::string_view name);
    void _tock(double a);
    void _bot_jumps(double t, double a);
    void _hit_racers(double t, double a);
    [[nodiscard]] double _race_time() const;
    void _play(std::string_view name, float db, float pitch) const;

    // Scenery, in level_coarda_scenery.cpp.
    void _scenery();
    void _marks(Props& p) const;
    void _turners(Props& p) const;

    long _last_cross = 0;
    std::map<const Racer*, std::pair<long, bool>> _bot_cross;
};

// The jump rope for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_coarda();
