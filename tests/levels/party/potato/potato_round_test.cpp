// Whole hot-cannonball rounds with eight bots on the virtual clock.
#include <gtest/gtest.h>

#include "levels/party/arena_round.h"
#include "levels/party/potato/level_potato.h"

namespace {

TEST(PotatoRound, BallsComeGoRoundAndBlowUpUntilTheRoundEnds) {
    // The checks run on finished bot rounds from two seeds, so the bounds below are loose: they
    // must hold for each seed, not match one particular course of play.
    arena_test::after_bot_rounds(LevelPotato::ID, [] { return make_level_potato(); }, {1u, 2u}, 60 * 200,
                                 [](arena_test::ArenaRound& a) {
                                     const int booms = arena_test::events_tagged(a, "boom");
                                     EXPECT_GE(booms, 5);
                                     // More passes than explosions means that a ball changes hands
                                     // more than once on average before it blows up.
                                     EXPECT_GT(arena_test::events_tagged(a, "pass"), booms);
                                     // Every ball but the last was followed by a new one.
                                     EXPECT_GE(arena_test::events_tagged(a, "new"), booms);
                                     int lost = 0, out = 0;
                                     for (const Racer* r : a.main().racers()) {
                                         // Counts racers with 0 or 1 lives left; a negative count
                                         // is not taken as a loss.
                                         lost += r->lives >= 0 && r->lives < 2 ? 1 : 0;
                                         out += r->out ? 1 : 0;
                                     }
                                     EXPECT_GT(lost, 0);
                                     // At least one of the eight must still be in.
                                     EXPECT_LT(out, 8);
                                 });
}

}  // namespace
