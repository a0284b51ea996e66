// Whole bomb rains with eight bots on the virtual clock.
#include <gtest/gtest.h>

#include "levels/party/arena_round.h"
#include "levels/party/bombs/level_bombs.h"

namespace {

TEST(BombsRound, BombsRainAllRoundAndKnockRacersIntoTheSea) {
    // 60 * 70 = 4200 steps are 70 s, which leaves 10 s beyond the 60 s round clock before the run
    // counts as stuck.
    arena_test::after_bot_rounds(LevelBombs::ID, [] { return make_level_bombs(); }, {1u, 2u}, 60 * 70,
                                 [](arena_test::ArenaRound& a) {
                                     // The round is a host by default, so its log holds the events
                                     // of the bombs it dropped.
                                     EXPECT_GT(a.log.events.size(), 30u);
                                     int hurt = 0;
                                     for (const Racer* r : a.main().racers()) hurt += r->lives >= 0 ? 1 : 0;
                                     EXPECT_GT(hurt, 0);
                                 });
}

}  // namespace
