// Treasure-hunt rounds on the virtual clock: taking, dropping and scoring chests, their return,
// the coin piles, the results, the team pushes, the bot, the bots' rounds in every world, and a
// client's sounds.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "levels/party/treasure/treasure_brain.h"
#include "levels/party/treasure/treasure_fixture.h"

namespace {

using treasure_test::Treasure;

// Two racers reach the same chest in one step, so the tie must be settled by their order in the
// racer list.
TEST(TreasureRound, TheEarlierRacerTakesAFreeChestAndRunsSlowerWithIt) {
    Treasure t(0);
    LevelTreasure& l = *t.level;
    ASSERT_TRUE(t.to_running());
    t.park_all();
    t.step();
    const glm::vec3 at = t.chest(0);
    // Both stand 0.5 m from the chest on opposite sides, and racer 5 is placed first, so neither
    // distance nor order of placement can explain why racer 3 gets it.
    Treasure::hold(t.racer(5), at + glm::vec3(0.5f, 0.5f, 0.0f));
    Treasure::hold(t.racer(3), at + glm::vec3(-0.5f, 0.5f, 0.0f));
    t.step();
    EXPECT_EQ(l.chests[0].carrier, &t.racer(3));
    EXPECT_EQ(t.racer(3).speed_mult, 0.85f);
    EXPECT_EQ(t.racer(5).speed_mult, 1.0f);
    EXPECT_EQ(t.round.sounds.played.back().name, "pop");
    EXPECT_EQ(t.round.sounds.played.back().db, -14.0f);
    // It rides 1.45 m above its carrier; one chest at a time.
    EXPECT_NEAR(t.chest(0).y, t.racer(3).global_position().y + 1.45f, 1e-4);
    // Racer 3 still carries chest 0, so standing on the free big chest must change nothing.
    Treasure::hold(t.racer(3), t.chest(8) + glm::vec3(0.0f, 0.5f, 0.0f));
    t.step();
    EXPECT_EQ(l.chests[8].carrier, nullptr);
    // The big one, taken by the local player, slows to 70 %.
    Treasure::hold(t.racer(0), t.chest(8) + glm::vec3(0.0f, 0.5f, 0.0f));
    t.step();
    EXPECT_EQ(l.chests[8].carrier, &t.racer(0));
    EXPECT_EQ(t.racer(0).speed_mult, 0.7f);
    EXPECT_EQ(t.round.sounds.played.back().db, -4.0f);
    // The urge depends on which argument is the carrier: 0.6 with racer 0 and its chest second,
    // 0.05 with the two swapped.
    EXPECT_EQ(l.push_urge(t.racer(1), t.racer(0)), std::optional<double>(0.6));
    EXPECT_EQ(l.push_urge(t.racer(0), t.racer(1)), std::optional<double>(0.05));
}

TEST(TreasureRound, AHitCarrierDropsTheChestAndMayNotRetakeItAtOnceOthersMay) {
    // The same drop is played twice, retaken once by the racer who lost the chest and once by
    // another.
    for (const bool other : {false, true}) {
        SCOPED_TRACE(other);
        Treasure t(1);
        LevelTreasure& l = *t.level;
        ASSERT_TRUE(t.to_running());
        t.park_all();
        Racer& a = t.racer(2);
        Treasure::hold(a, t.chest(1) + glm::vec3(0.0f, 0.5f, 0.0f));
        t.step();
        ASSERT_EQ(l.chests[1].carrier, &a);
        // The stun alone stands for the hit; the level notices it on the next step.
        a.stun = 0.55f;
        t.step();
        EXPECT_EQ(l.chests[1].carrier, nullptr);
        // The chest remembers who dropped it, which is what lets the wait apply to that racer
        // alone.
        EXPECT_EQ(l.chests[1].from, &a);
        EXPECT_EQ(a.speed_mult, 1.0f);
        EXPECT_NEAR(t.chest(1).x, a.global_position().x, 1e-4);
        EXPECT_EQ(t.chest(1).y, 0.0f);
        Racer& taker = other ? t.racer(4) : a;
        // Without this the stun itself could keep the racer from taking the chest, and the wait
        // would go untested.
        a.stun = 0.0f;
        Treasure::hold(taker, t.chest(1) + glm::vec3(0.0f, 0.5f, 0.0f));
        // After 30 steps, half a second, the former carrier is still refused while another racer
        // already has the chest. A further 30 steps are enough for the former carrier too.
        t.step(30);
        EXPECT_EQ(l.chests[1].carrier, other ? &taker : nullptr);
        if (!other) {
            t.step(30);
            EXPECT_EQ(l.chests[1].carrier, &a);
        }
    }
}

TEST(TreasureRound, ACarrierScoresAtItsBaseLineNotAtTheRivalsAndTheChestReturns) {
    Treasure t(3);
    LevelTreasure& l = *t.level;
    ASSERT_TRUE(t.to_running());
    t.park_all();
    Racer& red = t.racer(2);
    ASSERT_EQ(l.team(red), 0);
    // One small chest worth 1 and the big one worth 3, which together make the 4 points checked at
    // the end.
    for (const size_t i : {size_t{0}, size_t{8}}) {
        Treasure::hold(red, t.chest(i) + glm::vec3(0.0f, 0.5f, 0.0f));
        t.step();
        ASSERT_EQ(l.chests[i].carrier, &red);
        // In the blue base it keeps the chest.
        Treasure::hold(red, {l.BASE_X + 0.5f, 0.5f, 0.0f});
        t.step(3);
        EXPECT_EQ(l.chests[i].carrier, &red);
        // Red's base lies on the negative side. At 5 cm short of the line the chest is still
        // carried, and 5 cm past it the chest scores.
        Treasure::hold(red, {-l.BASE_X + 0.05f, 0.5f, 1.0f});
        t.step();
        EXPECT_EQ(l.chests[i].carrier, &red);
        Treasure::hold(red, {-l.BASE_X - 0.05f, 0.5f, 1.0f});
        t.step();
        EXPECT_EQ(l.chests[i].carrier, nullptr);
        EXPECT_EQ(red.speed_mult, 1.0f);
        EXPECT_EQ(t.events.back(), (Value::Array{Value("score"), Value(0), Value(l.chests[i].value)}));
        // A scored chest waits 5 m below the island until it returns.
        EXPECT_EQ(t.chest(i).y, -5.0f);
        // A racer falling past the chest below the island does not take it.
        Treasure::hold(t.racer(7), t.chest(i) + glm::vec3(0.0f, 0.3f, 0.0f));
        t.step();
        EXPECT_EQ(l.chests[i].carrier, nullptr);
        // Takes racer 7 off the hidden chest and red out of its base before the wait is timed.
        t.park_all();
        // The return takes 2 s, or 120 steps. One step has passed since the score, so 117 more
        // make 118 and the chest is still down; the next three make 121 and it is back.
        t.step(60 * 2 - 3);
        EXPECT_EQ(t.chest(i).y, -5.0f);
        t.step(3);
        EXPECT_EQ(t.chest(i).y, 0.0f);
        if (i == 8) {
            EXPECT_EQ(t.chest(i), glm::vec3(0.0f));
        }
    }
    EXPECT_EQ(l.score, (std::array<int, 2>{4, 0}));
    EXPECT_EQ(t.round.sounds.count("powerup"), 2);
    // Nobody is played here in an unattended round: no toast.
    EXPECT_TRUE(t.round.texts.toasts.empty());
    // One coin for each point, as long as the pile is under its limit.
    EXPECT_EQ(l.coins_shown(0), 4);
    EXPECT_EQ(l.result_text(red), std::optional<std::string>("ROSII: 4 p"));
}

TEST(TreasureRound, ACarrierKnockedIntoTheSeaDropsTheChestOneMetreInsideTheEdge) {
    Treasure t(5);
    LevelTreasure& l = *t.level;
    ASSERT_TRUE(t.to_running());
    t.park_all();
    Racer& r = t.racer(1);
    Treasure::hold(r, t.chest(3) + glm::vec3(0.0f, 0.5f, 0.0f));
    t.step();
    ASSERT_EQ(l.chests[3].carrier, &r);
    // Both positions are 4 m out to sea and differ only in height: at -0.9 the chest is still
    // held, at -1.1 it is dropped.
    Treasure::hold(r, {-3.0f, -0.9f, -l.HZ - 4.0f});
    t.step();
    EXPECT_EQ(l.chests[3].carrier, &r);
    Treasure::hold(r, {-3.0f, -1.1f, -l.HZ - 4.0f});
    t.step();
    EXPECT_EQ(l.chests[3].carrier, nullptr);
    // Only the coordinate beyond the island is pulled in: x stays at -3, while z goes from 4 m
    // outside the edge to 1 m inside it.
    EXPECT_NEAR(t.chest(3).x, -3.0f, 1e-4);
    EXPECT_NEAR(t.chest(3).z, -l.HZ + 1.0f, 1e-4);
}

TEST(TreasureRound, CoinPilesStopAtFortyAndEqualScoresMarkNobody) {
    Treasure t(6);
    LevelTreasure& l = *t.level;
    ASSERT_TRUE(t.to_running());
    t.park_all();
    // Team 1 has more points although both piles show 40, so the winner must come from the scores
    // and not from the coins.
    l.score = {40, 45};
    t.step();
    EXPECT_EQ(l.coins_shown(0), 40);
    EXPECT_EQ(l.coins_shown(1), 40);
    EXPECT_EQ(l.deciding_team(), 1);
    l.score = {7, 7};
    // A tenth of a second before the 80 s are up, so the 30 steps carry the round past its end
    // with the scores still level.
    t.main().set_race_time(79.9);
    t.step(30);
    ASSERT_EQ(t.main().state(), Main::State::RESULTS);
    EXPECT_TRUE(t.main().out_order().empty());
    EXPECT_EQ(l.result_title(&t.racer(0)), std::optional<std::string>("EGAL!"));
}

TEST(TreasureRound, TheStatusLineShowsBothScoresAndWhatThePlayerShouldDo) {
    Treasure t(0);
    LevelTreasure& l = *t.level;
    ASSERT_TRUE(t.to_running());
    t.park_all();
    l.score = {2, 6};
    // The player's team is asked from the level, so the expected text holds whichever side racer 0
    // is on.
    const std::string own = l.team(t.racer(0)) == 0 ? "ROSII" : "ALBASTRII";
    EXPECT_EQ(l.status_text(), "ROSII 2  -  6 ALBASTRII   (esti " + own + ")");
    Treasure::hold(t.racer(0), t.chest(2) + glm::vec3(0.0f, 0.5f, 0.0f));
    t.step();
    EXPECT_EQ(l.status_text(), "ROSII 2  -  6 ALBASTRII   Du-l la corabia ta!");
}

TEST(TreasureRound, TheBotCarriesHomeFetchesTheBestChestAndSteersRoundBarrels) {
    Treasure t(7);
    LevelTreasure& l = *t.level;
    ASSERT_TRUE(t.to_running());
    t.park_all();
    Racer& r = t.racer(3);
    TreasureBrain* b = TreasureBrain::of(r);
    ASSERT_NE(b, nullptr);
    // Fixed values, so that the targets below do not hang on what the brain was built with.
    b->role_t = 100.0;
    b->bully = false;
    b->skill = 0.99;
    // Beside the big chest, it goes for that one.
    Treasure::hold(r, {1.0f, 0.5f, 0.0f});
    // The brain is updated directly, without a round step, so the racer cannot pick up the chest
    // before its target is read.
    b->update(r, 1.0 / 60.0);
    EXPECT_EQ(b->target, glm::vec3(0.0f));
    Treasure::hold(r, t.chest(8) + glm::vec3(0.0f, 0.5f, 0.0f));
    t.step();
    ASSERT_EQ(l.chests[8].carrier, &r);
    b->update(r, 1.0 / 60.0);
    EXPECT_EQ(b->target, l.base_center(l.team(r)));
    // A barrel straight ahead bends the stick to one side.
    const TreasureArena::Barrel barrel = l.obstacles[0];
    // The barrel's centre lies exactly on the line to the goal, 1.5 m ahead of the racer and 5 m
    // short of the goal.
    const glm::vec3 from = barrel.centre + glm::vec3(-1.5f, 0.0f, 0.0f);
    const glm::vec2 s = b->steer(from, barrel.centre + glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_GT(s.x, 0.0f);
    // Either side will do, so only the size of the bend is checked.
    EXPECT_GT(std::abs(s.y), 0.3f);
    EXPECT_NEAR(glm::length(s), 0.9985f, 1e-3);
    // A goal 0.2 m away counts as reached, and the stick rests.
    EXPECT_EQ(b->steer(from, from + glm::vec3(0.2f, 0.0f, 0.0f)), glm::vec2(0.0f));
}

TEST(TreasureRound, InEveryWorldTheBotsPlayToAWinningTeam) {
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        Treasure t(w, 300u + static_cast<uint32_t>(w));
        LevelTreasure& l = *t.level;
        // The limit is 5 s longer than the 80 s round, so a round that never ends fails the next
        // check instead of looping forever.
        for (int i = 0; i < 60 * 85 && t.main().state() != Main::State::RESULTS; ++i) t.step();
        ASSERT_EQ(t.main().state(), Main::State::RESULTS);
        EXPECT_NEAR(t.main().race_time(), 80.0, 0.1);
        const int won = l.deciding_team();
        // This must stop the test on a negative team, because the cast below would turn it into a
        // huge index.
        ASSERT_GE(won, 0) << l.score[0] << " " << l.score[1];
        EXPECT_GT(l.score[static_cast<size_t>(won)], 0);
        for (const Racer* r : t.main().racers()) {
            if (l.team(*r) != won) {
                EXPECT_TRUE(r->out);
            }
        }
    }
}

TEST(TreasureRound, AClientHearsEveryScoreAlikeAndDropsABadOne) {
    Treasure client(0, 11, treasure_test::Role::CLIENT);
    LevelTreasure& c = *client.level;
    c.net_event({Value("score"), Value(1), Value(3)});
    EXPECT_EQ(client.round.sounds.count("powerup"), 1);
    EXPECT_EQ(client.round.sounds.played.back().db, -6.0f);
    // Each bad event has one wrong value: here 4 points, though chests are worth 1 or 3, and next
    // team 3, though the teams are 0 and 1. The sound count must stay at 1.
    c.net_event({Value("score"), Value(1), Value(4)});
    c.net_event({Value("score"), Value(3), Value(1)});
    EXPECT_EQ(client.round.sounds.count("powerup"), 1);
}

}  // namespace
