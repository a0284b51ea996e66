// The wave bot: the coming wave, the sidestep before a high block, the jump over a low one.
#include <gtest/gtest.h>

#include "hazards/block_wave.h"
#include "levels/party/arena_round.h"
#include "levels/party/wave/level_wave.h"
#include "levels/party/wave/wave_brain.h"

namespace {

using arena_test::ArenaRound;

struct WaveBot : ::testing::Test {
    void SetUp() override {
        racer = a.main().racers().front();
        racer->set_mirrored_floor(true);
        racer->can_control = true;
    }
    LevelWave& level() { return a.as<LevelWave>(); }
    // A wave travelling toward +z, its lanes across x.
    BlockWave* wave(std::vector<int> types, float speed = 5.0f) { return level().make_wave(0, types, speed); }

    ArenaRound a{LevelWave::ID, [] { return make_level_wave(); }, 4, ArenaRound::Role::OFFLINE};
    Racer* racer = nullptr;
};

TEST_F(WaveBot, IsMadeByTheLevelWithItsKindTag) {
    auto brain = level().make_brain(a.main(), 0.5);
    ASSERT_TRUE(brain);
    EXPECT_EQ(brain->kind(), "wave");
}

TEST_F(WaveBot, StepsAsideIntoASafeLaneBeforeAHighBlock) {
    BlockWave* w = wave({2, 2, 2, 2, 2, 0, 2, 2, 2});
    // Lane 4 is the centre (lat 0); the nearest safe lane is 5, at lat 2 along `side`.
    const glm::vec3 start = w->side * 0.2f + glm::vec3(0.0f, 0.5f, 0.0f) + w->dir * -2.0f;
    racer->set_global_position(start);
    WaveBrain b(a.main(), level(), 0.9);
    b._plan.emplace_back(w, true);
    b._home_t = 100.0;
    b.update(*racer, 1.0 / 60.0);
    const glm::vec3 goal = w->side * 2.0f + w->dir * -2.0f;
    const glm::vec2 to{goal.x - start.x, goal.z - start.z};
    const glm::vec2 want = glm::vec2(to.x, -to.y) / glm::length(to);
    EXPECT_NEAR(racer->move_input.x, want.x, 1e-3f);
    EXPECT_NEAR(racer->move_input.y, want.y, 1e-3f);
    EXPECT_NEAR(glm::length(racer->move_input), 1.0f, 1e-3f);
}

TEST_F(WaveBot, WithoutAPlanItMeetsTheHighBlockOnItsWayHome) {
    BlockWave* w = wave({2, 2, 2, 2, 2, 0, 2, 2, 2});
    racer->set_global_position(w->side * 0.2f + glm::vec3(0.0f, 0.5f, 0.0f) + w->dir * -2.0f);
    WaveBrain b(a.main(), level(), 0.9);
    b._plan.emplace_back(w, false);
    b.home = racer->global_position();
    b._home_t = 100.0;
    b.update(*racer, 1.0 / 60.0);
    EXPECT_EQ(racer->move_input, glm::vec2(0.0f));
}

TEST_F(WaveBot, JumpsALowBlockInTheLastTenthOfASecond) {
    BlockWave* w = wave({1, 1, 1, 1, 1, 1, 1, 1, 1});
    WaveBrain b(a.main(), level(), 0.9);
    b._plan.emplace_back(w, true);
    b._home_t = 100.0;
    // The front starts 10.5 m behind the centre; place the racer so it arrives in 0.3 s, then 0.05 s.
    for (float secs : {0.3f, 0.05f}) {
        SCOPED_TRACE(secs);
        const float along = w->pos + 0.4f + 0.42f + secs * w->speed;
        racer->set_global_position(w->dir * along + glm::vec3(0.0f, 0.5f, 0.0f));
        b.home = racer->global_position();
        racer->want_jump = false;
        b.update(*racer, 1.0 / 60.0);
        EXPECT_NEAR(w->time_to(racer->global_position()), secs, 1e-3f);
        EXPECT_EQ(racer->want_jump, secs < 0.1f);
    }
    // The cooldown holds the next jump back.
    racer->want_jump = false;
    b.update(*racer, 1.0 / 60.0);
    EXPECT_FALSE(racer->want_jump);
    EXPECT_NEAR(b._jump_cd, 0.6 - 1.0 / 60.0, 1e-6);
}

TEST_F(WaveBot, DecidesOncePerWaveWhetherItPlans) {
    int plans = 0;
    constexpr int N = 300;
    racer->set_global_position({0.0f, 0.5f, 0.0f});
    for (int i = 0; i < N; ++i) {
        BlockWave* w = wave({0, 0, 0, 0, 0, 0, 0, 0, 0});
        WaveBrain b(a.main(), level(), 0.0);
        // 10.5 m away at 5 m/s: within 2.2 s once it has come 0.5 m closer.
        w->pos = -1.0f - 0.42f - 5.0f * 1.0f;
        b.update(*racer, 1.0 / 60.0);
        b.update(*racer, 1.0 / 60.0);
        ASSERT_EQ(b._plan.size(), 1u);
        plans += b._plan[0].second ? 1 : 0;
        w->queue_free();
        level().waves.clear();
    }
    // Skill 0 plans for half the waves.
    EXPECT_GT(plans, N * 38 / 100);
    EXPECT_LT(plans, N * 62 / 100);
}

}  // namespace
