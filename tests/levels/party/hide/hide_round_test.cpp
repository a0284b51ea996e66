// Whole hide-and-seek rounds with eight bots on the virtual clock.
#include <gtest/gtest.h>

#include "levels/party/arena_round.h"
#include "levels/party/hide/level_hide.h"

namespace {

TEST(HideRound, DinoHuntsCatchesAndTheResultsFollowTheCage) {
    arena_test::after_bot_rounds(LevelHide::ID, [] { return make_level_hide(); }, {1u, 2u}, 60 * 80,
                                 [](arena_test::ArenaRound& a) {
                                     const auto& l = a.as<LevelHide>();
                                     ASSERT_GE(l.dino, 0);
                                     EXPECT_GE(arena_test::events_tagged(a, "roar"), 1);
                                     EXPECT_GE(arena_test::events_tagged(a, "caught"), 1);
                                     // Every one still in the cage went out, and Dino by the half rule.
                                     for (const auto& [i, t] : l.caught) EXPECT_TRUE(a.main().racers()[i]->out);
                                     EXPECT_EQ(l.seeker()->out, static_cast<int>(l.caught.size()) * 2 < 7);
                                 });
}

}  // namespace
