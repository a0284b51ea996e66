// The bomb bot: one noticing decision per bomb, flight with the inward bend, the walk home.
#include <cmath>

#include <gtest/gtest.h>

#include "hazards/bomb.h"
#include "levels/party/arena_round.h"
#include "levels/party/bombs/bombs_brain.h"
#include "levels/party/bombs/level_bombs.h"

namespace {

using arena_test::ArenaRound;

// Bot tests that call the brain's update by hand on one racer of an offline round. The tests do
// not step the round, so control is handed over here, and bombs and positions stay where a test
// puts them.
struct BombsBot : ::testing::Test {
    void SetUp() override {
        racer = a.main().racers().front();
        racer->set_mirrored_floor(true);
        racer->can_control = true;
    }
    LevelBombs& level() { return a.as<LevelBombs>(); }

    ArenaRound a{LevelBombs::ID, [] { return make_level_bombs(); }, 4, ArenaRound::Role::OFFLINE};
    Racer* racer = nullptr;
};

TEST_F(BombsBot, IsMadeByTheLevelWithItsKindTag) {
    auto brain = level().make_brain(a.main(), 0.5);
    ASSERT_TRUE(brain);
    EXPECT_EQ(brain->kind(), "bombs");
}

TEST_F(BombsBot, RunsStraightAwayFromANoticedBomb) {
    racer->set_global_position({1.0f, 0.5f, 0.0f});
    level().make_bomb(0.0f, 0.0f, 1.5f, true);
    BombsBrain b(a.main(), level(), 0.9);
    // The entry pairs a bomb with the decision already made about it. Adding it by hand takes
    // chance out of the test: true means flee, false means the bomb was missed.
    b._noticed.emplace_back(level().bombs.back(), true);
    // Ten seconds on the home timer outlast the single short update, so no change of home mixes
    // into the result.
    b._home_t = 10.0;
    b.update(*racer, 1.0 / 60.0);
    EXPECT_NEAR(racer->move_input.x, 1.0f, 1e-4f);
    EXPECT_NEAR(racer->move_input.y, 0.0f, 1e-4f);
}

TEST_F(BombsBot, BendsItsFlightInwardNearTheEdge) {
    // 7 m out with the bomb on the inside: away is outward, the bend turns it back.
    racer->set_global_position({7.0f, 0.5f, 0.0f});
    level().make_bomb(5.5f, 1.0f, 1.5f, true);
    BombsBrain b(a.main(), level(), 0.9);
    b._noticed.emplace_back(level().bombs.back(), true);
    b._home_t = 10.0;
    b.update(*racer, 1.0 / 60.0);
    // From the bomb at (5.5, 1) to the racer at (7, 0), away is (0.83, -0.55), which points off
    // the island. Taking 1.2 of the outward direction from it leaves (-0.37, -0.55), or about
    // (-0.55, -0.83) at length 1: x now points inward.
    const glm::vec3 away = glm::normalize(glm::vec3(1.5f, 0.0f, -1.0f));
    const glm::vec3 want = glm::normalize(away - 1.2f * glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(glm::length(racer->move_input), 1.0f, 1e-4f);
    EXPECT_NEAR(racer->move_input.x, want.x, 1e-4f);
    // The stick's y is the opposite of world z, so a run towards -z is a positive y.
    EXPECT_NEAR(racer->move_input.y, -want.z, 1e-4f);
}

TEST_F(BombsBot, ABotThatMissedTheBombWalksHomeInsideTheCircle) {
    racer->set_global_position({0.5f, 0.5f, 0.0f});
    // The racer stands 0.5 m from the bomb, well inside its 1.5 m, so only the stored false keeps
    // it from fleeing.
    level().make_bomb(0.0f, 0.0f, 1.5f, true);
    BombsBrain b(a.main(), level(), 0.9);
    b._noticed.emplace_back(level().bombs.back(), false);
    b.home = {0.5f, 0.0f, -5.0f};
    b._home_t = 10.0;
    b.update(*racer, 1.0 / 60.0);
    // The walk slows as home gets near: 0.9 at 5 m, 0.5 at 1 m, and no input at 0.3 m.
    EXPECT_NEAR(racer->move_input.x, 0.0f, 1e-4f);
    EXPECT_NEAR(racer->move_input.y, 0.9f, 1e-4f);
    b.home = {0.5f, 0.0f, -1.0f};
    b.update(*racer, 1.0 / 60.0);
    EXPECT_NEAR(racer->move_input.y, 0.5f, 1e-4f);
    b.home = {0.5f, 0.0f, -0.3f};
    b.update(*racer, 1.0 / 60.0);
    EXPECT_EQ(racer->move_input, glm::vec2(0.0f));
}

TEST_F(BombsBot, DecidesOncePerBombWhetherItNoticedIt) {
    racer->set_global_position({1.0f, 0.5f, 0.0f});
    int noticed = 0;
    constexpr int N = 200;
    for (int i = 0; i < N; ++i) {
        Bomb* bomb = level().make_bomb(0.0f, 0.0f, 1.5f, false);
        // A new brain for each new bomb makes every pass a fresh decision, at the lowest skill.
        BombsBrain b(a.main(), level(), 0.0);
        b._home_t = 10.0;
        b.update(*racer, 1.0 / 60.0);
        // A flight has input of length 1, while the walk home above stays at 0.9, so 0.95 tells
        // the two apart. The five further updates must give the same answer, since a new draw each
        // frame would sooner or later notice every bomb.
        const bool first = glm::length(racer->move_input) > 0.95f;
        for (int k = 0; k < 5; ++k) {
            b.update(*racer, 1.0 / 60.0);
            EXPECT_EQ(glm::length(racer->move_input) > 0.95f, first);
        }
        EXPECT_EQ(b._noticed.size(), 1u);
        noticed += first ? 1 : 0;
        bomb->queue_free();
        // The next pass must find its own bomb alone, or its brain would hold more than one
        // decision.
        level().bombs.clear();
    }
    // Skill 0 notices 55 % of bombs.
    EXPECT_GT(noticed, N * 40 / 100);
    // About 110 of the 200 are expected; the bounds of 80 and 140 leave room for chance but would
    // catch a wrong rate.
    EXPECT_LT(noticed, N * 70 / 100);
}

TEST_F(BombsBot, AFarBombIsNoThreat) {
    racer->set_global_position({3.4f, 0.5f, 0.0f});
    level().make_bomb(0.0f, 0.0f, 1.5f, true);
    BombsBrain b(a.main(), level(), 0.99);
    // Home is where the racer stands, so any input at all would have to come from the bomb. At 3.4
    // m the brain does not even store a decision, which leaves it free to decide if the bomb
    // becomes a threat later.
    b.home = racer->global_position();
    b._home_t = 10.0;
    b.update(*racer, 1.0 / 60.0);
    EXPECT_TRUE(b._noticed.empty());
    EXPECT_EQ(racer->move_input, glm::vec2(0.0f));
}

}  // namespace
