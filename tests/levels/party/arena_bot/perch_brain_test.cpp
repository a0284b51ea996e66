// The perch bot against a flat arena whose hooks the tests set.
#include <cmath>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_bot/perch_hooks.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

class PerchArena final : public LevelBase, public PerchHooks {
public:
    void build() override {
        mode = LevelMode::SURVIVAL;
        round_time = 60.0;
        box({0.0f, 0.0f}, 0.0f, {40.0f, 1.0f, 40.0f}, {0.5f, 0.8f, 0.4f, 1.0f});
        for (int i = 0; i < 8; ++i) spawn_points.push_back({-7.0f + 2.0f * static_cast<float>(i), 0.5f, 0.0f});
    }
    glm::vec3 bot_target(Racer& /*r*/, PerchBrain& /*brain*/) override {
        ++target_asks;
        return goal;
    }
    std::optional<glm::vec3> bot_flee(Racer& /*r*/) override {
        ++flee_asks;
        return flee;
    }
    std::optional<bool> bot_jump(Racer& /*r*/) override {
        if (!offers_jump) return std::nullopt;
        ++jump_asks;
        return jump;
    }

    glm::vec3 goal{0.0f};
    std::optional<glm::vec3> flee;
    bool offers_jump = false;
    bool jump = false;
    int target_asks = 0;
    int flee_asks = 0;
    int jump_asks = 0;
};

struct PerchFixture : ::testing::Test {
    static constexpr double DT = 1.0 / 60.0;

    void SetUp() override {
        h.levels.add("perch", [] { return std::make_unique<PerchArena>(); });
        h.plan.level = "perch";
        h.start();
        level = static_cast<PerchArena*>(h.main->level());
        racer = h.main->racers().front();
        racer->set_mirrored_floor(true);
        racer->can_control = true;
    }

    PerchBrain brain(double skill) { return PerchBrain(*h.main, skill); }
    glm::vec3 pos() const { return racer->global_position(); }

    round_test::RoundHarness h;
    PerchArena* level = nullptr;
    Racer* racer = nullptr;
};

TEST_F(PerchFixture, CarriesTheBrainKindTag) {
    PerchBrain b = brain(0.5);
    EXPECT_EQ(static_cast<const Brain&>(b).kind(), "perch");
    round_test::ScriptedBrain other(round_test::stand_still());
    EXPECT_NE(other.kind(), "perch");
}

TEST_F(PerchFixture, WalksToTheTargetAtFullOrSlowStrength) {
    struct Row {
        double skill;
        float dist;
        float strength;
    };
    for (const Row& row : {Row{0.99, 6.0f, 0.9985f}, Row{0.7, 6.0f, 0.955f}, Row{0.99, 1.0f, 0.549f},
                           Row{0.8, 0.4f, 0.0f}}) {
        SCOPED_TRACE(row.dist);
        level->goal = pos() + glm::vec3(row.dist, 0.0f, 0.0f);
        PerchBrain b = brain(row.skill);
        b.update(*racer, DT);
        EXPECT_NEAR(glm::length(racer->move_input), row.strength, 0.01f);
        if (row.strength > 0.0f) {
            EXPECT_GT(racer->move_input.x, 0.0f);
            EXPECT_NEAR(racer->move_input.y, 0.0f, 1e-4f);
        }
    }
}

TEST_F(PerchFixture, LowSkillWobblesEvenAtTheGoal) {
    level->goal = pos();
    PerchBrain b = brain(0.2);
    bool moved = false;
    for (int i = 0; i < 30; ++i) {
        b.update(*racer, DT);
        EXPECT_LE(std::abs(racer->move_input.x), 0.2f * 0.8f * 1.0f + 1e-4f);
        EXPECT_EQ(racer->move_input.y, 0.0f);
        moved = moved || racer->move_input.x != 0.0f;
    }
    EXPECT_TRUE(moved);
}

TEST_F(PerchFixture, AsksForTargetsOnATimerAndAfterAReset) {
    level->goal = pos() + glm::vec3(5.0f, 0.0f, 0.0f);
    PerchBrain b = brain(0.99);
    b.update(*racer, DT);
    EXPECT_EQ(level->target_asks, 1);
    // At skill 0.99 the timer lies in 0.4 to 1.0 s.
    for (int i = 0; i < 23; ++i) b.update(*racer, DT);
    EXPECT_EQ(level->target_asks, 1);
    for (int i = 0; i < 40; ++i) b.update(*racer, DT);
    EXPECT_GE(level->target_asks, 2);
    const int before = level->target_asks;
    b.reset_waypoint(*racer);
    b.update(*racer, DT);
    EXPECT_EQ(level->target_asks, before + 1);
}

TEST_F(PerchFixture, FleesAtFullStrengthOnlyFromAVectorLongerThanAHundredth) {
    level->goal = pos() + glm::vec3(0.0f, 0.0f, -0.3f);
    PerchBrain b = brain(0.99);
    b._flee_notice = 10.0;  // keeps heeding
    b._sees_danger = true;
    level->flee = glm::vec3(0.01f, 0.0f, 0.0f);
    b.update(*racer, DT);
    EXPECT_FLOAT_EQ(glm::length(racer->move_input), 0.0f);
    level->flee = glm::vec3(0.0f, 0.0f, 3.0f);
    b.update(*racer, DT);
    EXPECT_NEAR(glm::length(racer->move_input), 0.9985f, 1e-3f);
    EXPECT_LT(racer->move_input.y, -0.9f);  // toward +z
    b._sees_danger = false;
    const int asks = level->flee_asks;
    b.update(*racer, DT);
    EXPECT_EQ(level->flee_asks, asks);
    EXPECT_FLOAT_EQ(glm::length(racer->move_input), 0.0f);
}

TEST_F(PerchFixture, JumpsWhenStuckAfterSevenTenthsOfASecond) {
    level->goal = pos() + glm::vec3(5.0f, 0.0f, 0.0f);
    PerchBrain b = brain(0.99);
    int first = -1;
    for (int i = 0; i < 60 && first < 0; ++i) {
        racer->want_jump = false;
        racer->velocity = glm::vec3(0.0f);
        b.update(*racer, DT);
        if (racer->want_jump) first = i;
    }
    // 0.7 s is 42 steps; the jump comes on the step that passes it.
    EXPECT_GE(first, 41);
    EXPECT_LE(first, 42);
}

TEST_F(PerchFixture, NeverJumpsWithoutControlInTheAirOrWithinTheCooldown) {
    level->goal = pos() + glm::vec3(1.5f, 2.0f, 0.0f);  // a climb
    PerchBrain b = brain(0.99);
    racer->can_control = false;
    b.update(*racer, DT);
    EXPECT_FALSE(racer->want_jump);
    racer->can_control = true;
    racer->set_mirrored_floor(false);
    b.update(*racer, DT);
    EXPECT_FALSE(racer->want_jump);
    racer->set_mirrored_floor(true);
    b.update(*racer, DT);
    EXPECT_TRUE(racer->want_jump);
    int next = -1;
    for (int i = 0; i < 40 && next < 0; ++i) {
        racer->want_jump = false;
        b.update(*racer, DT);
        if (racer->want_jump) next = i;
    }
    // 0.4 s of cooldown is 24 steps.
    EXPECT_GE(next, 23);
    EXPECT_LE(next, 24);
}

TEST_F(PerchFixture, TheJumpHookRestsHalfASecondAfterATrueAnswer) {
    level->goal = pos() + glm::vec3(0.2f, 0.0f, 0.0f);
    level->offers_jump = true;
    level->jump = true;
    PerchBrain b = brain(0.99);
    b.update(*racer, DT);
    EXPECT_EQ(level->jump_asks, 1);
    b._jump_cd = 0.0;  // free of the jump cooldown, the decision pause alone holds
    for (int i = 0; i < 29; ++i) {
        b.update(*racer, DT);
        b._jump_cd = 0.0;
    }
    EXPECT_EQ(level->jump_asks, 1);
    for (int i = 0; i < 2; ++i) {
        b.update(*racer, DT);
        b._jump_cd = 0.0;
    }
    EXPECT_EQ(level->jump_asks, 2);
}

TEST_F(PerchFixture, JumpsOverAGapAheadWhileRunning) {
    // Running toward the edge of the 40 m floor at x = 20.
    racer->set_global_position({19.5f, 0.5f, 0.0f});
    level->goal = {30.0f, 0.0f, 0.0f};
    int jumps = 0;
    for (int k = 0; k < 20; ++k) {
        PerchBrain b = brain(0.99);
        racer->want_jump = false;
        racer->velocity = {5.0f, 0.0f, 0.0f};
        b.update(*racer, DT);
        if (racer->want_jump) ++jumps;
    }
    EXPECT_GE(jumps, 16);
    racer->set_global_position({0.0f, 0.5f, 0.0f});
    PerchBrain b = brain(0.99);
    racer->want_jump = false;
    racer->velocity = {5.0f, 0.0f, 0.0f};
    b.update(*racer, DT);
    EXPECT_FALSE(racer->want_jump);
}

}  // namespace
