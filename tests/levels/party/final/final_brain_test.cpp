/*
 * Sets one racer on a known tile of a built final, calls FinalBrain's update or _pick directly,
 * and reads back the stick, the jump wish and the chosen target. Rig owns the round; a test
 * changes tile states and timers before the call, because the brain looks at them afresh each
 * time. Only the jump test runs the round and steps the physics. Elsewhere a tile's timer and the
 * racer's place stay as the test left them, so each update answers to exactly one scene.
 */
#include "levels/party/final/final_brain.h"

#include <gtest/gtest.h>

#include "hazards/falling_tile.h"
#include "levels/party/arena_round.h"
#include "levels/party/final/level_final.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;

constexpr double DT = 1.0 / 60.0;

// A countdown round: the racers stand still and the tiles are disarmed, so the test sets the scene.
struct Rig {
    explicit Rig(bool alone = true) : a(LevelFinal::ID, [] { return make_level_final(); }, 21) {
        // With alone set, every racer but the first is out, so nobody else sways the choice of
        // tile.
        if (alone) {
            for (Racer* r : a.main().racers()) r->out = r != a.main().racers().front();
        }
        Racer& r = racer();
        r.set_global_position(LevelFinal::tile_centre(0, 2, 2) + glm::vec3(0.0f, 0.05f, 0.0f));
        // No physics step follows the teleport, so the floor contact is set by hand.
        r.set_mirrored_floor(true);
    }
    LevelFinal& level() { return a.level<LevelFinal>(); }
    Racer& racer() { return *a.main().racers().front(); }
    FallingTile* tile(int layer, int row, int col) {
        return level().layers[static_cast<size_t>(layer)][static_cast<size_t>(row * 6 + col)].get();
    }
    ArenaRound a;
};

TEST(FinalBrain, LeavesEarlierWithMoreSkill) {
    Rig rig;
    for (double skill : {0.0, 0.5, 1.0}) {
        SCOPED_TRACE(skill);
        EXPECT_NEAR(FinalBrain(rig.a.main(), rig.level(), skill)._leave_at, 0.1 + 0.45 * skill, 1e-12);
    }
}

TEST(FinalBrain, PicksANeighbourNearTheMiddleAwayFromOthers) {
    Rig rig;
    FinalBrain brain(rig.a.main(), rig.level(), 1.0);  // no randomness
    // Tiles (2, 3) and (3, 2) tie: their centres (1.25, -1.25) and (-1.25, 1.25) both lie 1.77 m
    // from the middle.
    brain._pick(rig.racer(), rig.tile(0, 2, 2));
    EXPECT_EQ(brain.target.get(), rig.tile(0, 2, 3));  // equal to (3, 2), earlier in row-major order
    Racer& other = *rig.a.main().racers()[1];
    other.out = false;
    other.set_global_position(LevelFinal::tile_centre(0, 2, 3));
    brain._pick(rig.racer(), rig.tile(0, 2, 2));
    EXPECT_EQ(brain.target.get(), rig.tile(0, 3, 2));
    // An eliminated racer crowds nothing.
    other.out = true;
    // With the other racer out, (2, 3) would win the tie again, so only its shaking can send the
    // pick to (3, 2).
    rig.tile(0, 2, 3)->drop();
    brain._pick(rig.racer(), rig.tile(0, 2, 2));
    EXPECT_EQ(brain.target.get(), rig.tile(0, 3, 2));  // shaking tiles are no candidates
}

TEST(FinalBrain, StaysOnItsTileUntilTheShakeRunsDownToItsLeaveTime) {
    Rig rig;
    Racer& r = rig.racer();
    FinalBrain brain(rig.a.main(), rig.level(), 0.0);  // leaves at 0.1 s
    FallingTile* own = rig.tile(0, 2, 2);
    r.set_global_position(own->global_position() + glm::vec3(0.8f, 0.05f, 0.0f));
    own->drop();
    // 0.5 s is still above the 0.1 s leave time, so the bot stays and, being 0.8 m off centre,
    // only corrects its place.
    own->timer = 0.5f;
    brain.update(r, DT);
    EXPECT_NEAR(glm::length(r.move_input), 0.35f, 1e-5);
    EXPECT_LT(r.move_input.x, 0.0f);  // back toward the middle of the tile
    EXPECT_EQ(brain.target.get(), nullptr);
    r.set_global_position(own->global_position() + glm::vec3(0.3f, 0.05f, 0.0f));
    brain.update(r, DT);
    EXPECT_EQ(r.move_input, glm::vec2(0.0f));
    // Now below the leave time: the same update picks a target and runs for it at 0.9.
    own->timer = 0.05f;
    brain.update(r, DT);
    ASSERT_NE(brain.target.get(), nullptr);
    EXPECT_NE(brain.target.get(), own);
    EXPECT_NEAR(glm::length(r.move_input), 0.9f, 1e-5);
}

TEST(FinalBrain, ArrivingOnItsTargetClearsItAndStays) {
    Rig rig;
    Racer& r = rig.racer();
    FinalBrain brain(rig.a.main(), rig.level(), 1.0);
    brain.target = rig.tile(0, 2, 2);
    brain.update(r, DT);
    EXPECT_EQ(brain.target.get(), nullptr);
    EXPECT_EQ(r.move_input, glm::vec2(0.0f));
}

TEST(FinalBrain, WalksSlowlyTowardMinusZWhenItsFloorHasNoOtherSolidTile) {
    Rig rig;
    Racer& r = rig.racer();
    for (const auto& t : rig.level().layers[0]) {
        // A fallen tile is no candidate, so this leaves _pick nothing to choose on the floor.
        if (t.get() != rig.tile(0, 2, 2)) t.get()->net_set(2.0f);
    }
    FinalBrain brain(rig.a.main(), rig.level(), 0.5);
    FallingTile* own = rig.tile(0, 2, 2);
    own->drop();
    // Below the leave time of 0.1 + 0.45 * 0.5 = 0.325 s, so the bot wants to go but finds no
    // target. The stick's y is minus world z, hence (0, 0.3) for a walk toward -z.
    own->timer = 0.1f;
    brain.update(r, DT);
    EXPECT_EQ(brain.target.get(), nullptr);
    EXPECT_EQ(r.move_input, glm::vec2(0.0f, 0.3f));
}

TEST(FinalBrain, JumpsAGapAheadOnlyOnTheFloorAndNotAgainWithinItsCooldown) {
    Rig rig(false);
    ASSERT_TRUE(rig.a.to_running());
    Racer& r = rig.racer();
    FinalBrain brain(rig.a.main(), rig.level(), 1.0);
    brain.target = rig.tile(0, 2, 4);
    // At the edge of (2, 2) running toward +x: 1.2 m ahead lies the gap past (2, 3) once it is gone.
    rig.tile(0, 2, 3)->net_set(2.0f);
    rig.a.h.step();  // the fallen tile's collision goes with the step
    int jumps = 0;
    for (int trial = 0; trial < 50; ++trial) {
        // The racer's x is -1.25 + 0.6 = -0.65, so 1.2 m ahead is 0.55, inside the 0.1 to 2.4 span
        // of the fallen tile (2, 3).
        r.set_global_position(LevelFinal::tile_centre(0, 2, 2) + glm::vec3(0.6f, 0.05f, 0.0f));
        r.set_mirrored_floor(true);
        r.can_control = true;
        // Its own tile, shaking since the start, is about to go: the bot moves on.
        FallingTile* own = rig.tile(0, 2, 2);
        if (own->state == FallingTile::State::SOLID) own->drop();
        own->timer = 0.2f;
        r.velocity = {5.0f, 0.0f, 0.0f};
        r.want_jump = false;
        brain._jump_cd = 0.0;
        brain.update(r, DT);
        jumps += r.want_jump ? 1 : 0;
        // The cooldown starts whether or not the jump was drawn, so a missed draw is not repeated
        // on the next step.
        EXPECT_NEAR(brain._jump_cd, 0.4, 1e-12);
        r.want_jump = false;
        brain.update(r, DT);
        EXPECT_FALSE(r.want_jump);
    }
    EXPECT_GE(jumps, 45);  // 98 %
    // The cooldown is cleared as in the trials, so the missing floor contact is what holds the
    // jump back.
    r.set_mirrored_floor(false);
    brain._jump_cd = 0.0;
    r.want_jump = false;
    brain.update(r, DT);
    EXPECT_FALSE(r.want_jump);
}

}  // namespace
