// Whole jump-rope rounds on the virtual clock: the rope in the countdown, its tocks, its hits and
// throws, the second rope and its texts, the bots' jumps decided once a pass, the revive slot, and
// the round's end in every world.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_checks.h"
#include "levels/party/arena_round.h"
#include "levels/party/coarda/level_coarda.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;

constexpr double PI = std::numbers::pi;
constexpr double STEP = 1.0 / 60.0;

// Each call builds a fresh round from the level's factory. The same seed gives the same round, so
// the numbers asserted below are repeatable.
ArenaRound coarda(uint32_t seed) { return ArenaRound(LevelCoarda::ID, [] { return make_level_coarda(); }, seed); }

// Every racer held still at its mark on the strip, shielded unless a test says otherwise.
void freeze(ArenaRound& a) {
    const auto& racers = a.main().racers();
    for (size_t i = 0; i < racers.size(); ++i) {
        Racer& r = *racers[i];
        // With its own physics off, a racer neither falls nor walks. Its velocity therefore stays
        // exactly what the rope last wrote, which is why the tests can compare throws with plain
        // equality.
        r.set_physics_processing(false);
        r.set_global_position({-7.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f});
        r.velocity = glm::vec3(0.0f);
        // The shield is far longer than the stretches simulated here, so a test that wants a hit
        // must clear it on the racer concerned after calling this.
        r.protect = 100.0f;
    }
}

// Keeps the order of play, so a test can check the sequence of sounds as well as their number.
std::vector<float> pitches(const ArenaRound& a, std::string_view name) {
    std::vector<float> out;
    for (const auto& p : a.sound.plays) {
        if (p.name == name) out.push_back(p.pitch);
    }
    return out;
}

TEST(CoardaRound, DuringTheCountdownTheRopeHangsAtTheTopAndNothingSounds) {
    ArenaRound a = coarda(3);
    auto& l = a.level<LevelCoarda>();
    for (int i = 0; i < 120; ++i) a.step();
    ASSERT_EQ(a.main().state(), Main::State::COUNTDOWN);
    // The node turns by the negated angle. The angle is held at π before the clock starts, so the
    // node reads −π throughout the countdown.
    EXPECT_FLOAT_EQ(l.rope_a.get()->rotation().x, static_cast<float>(-PI));
    EXPECT_FALSE(l.rope_b.get()->is_visible());
    EXPECT_EQ(a.plays("tock"), 0);
    EXPECT_EQ(a.plays("boing"), 0);
    EXPECT_EQ(l.status_text(), "Stati pe fasie. Sari cand coarda trece pe jos!");
}

TEST(CoardaRound, ATockSoundsAtEveryHalfTurnHigherAtTheTop) {
    ArenaRound a = coarda(4);
    ASSERT_TRUE(a.to_running());
    a.step();
    ASSERT_EQ(a.plays("tock"), 1);
    EXPECT_EQ(a.sound.plays.back().db, -10.0f);
    // By 3 s the rope has passed the top at the start and the ground once (at about 1.51 s).
    while (a.main().race_time() < 3.0) {
        // Repeated before each step so that all racers stay shielded and on their marks while the
        // rope goes round.
        freeze(a);
        a.step();
    }
    EXPECT_EQ(pitches(a, "tock"), (std::vector<float>{1.1f, 1.0f}));
    // The count is in half turns of the angle. At 3 s the angle is π + 6 + 0.01625·9, about 9.29
    // rad or 2.96 half turns, so the second is the latest one completed. The next top comes at
    // about 3.07 s, just after the loop stops.
    EXPECT_EQ(a.level<LevelCoarda>().last_cross(), 2);
}

// Five racers share one rope, each placed to test one condition. The span reaches an x of −8.5 but
// not 8.7, a shield cancels the hit, and a racer 4 m up is caught by the rope at its top instead
// of on the ground.
TEST(CoardaRound, TheRopeThrowsWhomeverItCatchesAlongItsWayButNotTheShieldedOrThoseBeyondTheStrip) {
    ArenaRound a = coarda(5);
    ASSERT_TRUE(a.to_running());
    freeze(a);
    const auto& rs = a.main().racers();
    Racer& middle = *rs[1];
    Racer& edge = *rs[2];
    Racer& beyond = *rs[3];
    Racer& shielded = *rs[4];
    Racer& high = *rs[5];
    middle.set_global_position({0.0f, 0.0f, 0.0f});
    edge.set_global_position({-8.5f, 0.0f, 0.0f});
    beyond.set_global_position({8.7f, 0.0f, 0.0f});
    shielded.set_global_position({2.0f, 0.0f, 0.0f});
    high.set_global_position({-4.0f, 4.0f, 0.0f});
    for (Racer* r : {&middle, &edge, &beyond, &high}) r->protect = 0.0f;
    shielded.protect = 5.0f;
    // At the start the rope is at the top: the high racer is thrown back, toward −z.
    a.step();
    EXPECT_EQ(high.velocity, glm::vec3(0.0f, 8.5f, -8.5f));
    EXPECT_GT(high.stun, 0.0f);
    EXPECT_EQ(middle.velocity, glm::vec3(0.0f));
    // Shielded again so that the high racer is not thrown a second time while the clock runs on to
    // the ground pass.
    high.protect = 100.0f;
    while (a.main().race_time() < 1.7) a.step();
    // At the ground it travels toward +z.
    EXPECT_EQ(middle.velocity, glm::vec3(0.0f, 8.5f, 8.5f));
    EXPECT_EQ(edge.velocity, glm::vec3(0.0f, 8.5f, 8.5f));
    EXPECT_EQ(beyond.velocity, glm::vec3(0.0f));
    EXPECT_EQ(shielded.velocity, glm::vec3(0.0f));
    // One for the high racer at the top, then one each for the middle and edge racers at the
    // ground.
    ASSERT_GE(a.plays("boing"), 3);
    for (const auto& p : a.sound.plays) {
        if (p.name != "boing") continue;
        EXPECT_EQ(p.db, -12.0f);
        EXPECT_EQ(p.pitch, 0.9f);
    }
}

// The first race time from `from` on at which the first rope is at the top.
double rope_at_top(double from) {
    // The scan cannot step over the top. At the full 4.6 rad/s a step of 0.0005 s turns the rope
    // by 0.0023 rad, while the accepted band is 0.04 rad wide.
    for (double t = from;; t += 0.0005) {
        // std::remainder gives a value from −π to π, so the top lies at both ends of that range.
        // Just before it the result is near +π and just after it near −π, hence the two
        // comparisons.
        if (std::abs(std::remainder(LevelCoarda::angle_at(t), 2.0 * PI) - PI) < 0.02 ||
            std::abs(std::remainder(LevelCoarda::angle_at(t), 2.0 * PI) + PI) < 0.02) {
            return t;
        }
    }
}

// The instant is chosen so that the two ropes cannot be confused. With the first at the top, about
// 4.95 m up, a standing racer can be thrown only by a rope half a turn away. The same set-up is
// run before and after the 45 s mark, and the outcome must change.
TEST(CoardaRound, FromFortyFiveSecondsASecondRopeTurnsOppositeTheFirst) {
    ArenaRound a = coarda(6);
    auto& l = a.level<LevelCoarda>();
    ASSERT_TRUE(a.to_running());
    freeze(a);
    Racer& r = *a.main().racers()[1];
    r.set_global_position({0.0f, 0.0f, 0.0f});
    // Before 45 s nothing sweeps the ground while the rope is at the top.
    r.protect = 0.0f;
    // The clock is set one step early because the step itself advances it, so the level evaluates
    // the rope at exactly the time that was looked up.
    a.main().set_race_time(rope_at_top(40.0) - STEP);
    a.step();
    EXPECT_EQ(r.velocity, glm::vec3(0.0f));
    EXPECT_FALSE(l.rope_b.get()->is_visible());
    // From 45 s the second rope sweeps it then.
    const double t = rope_at_top(45.0);
    a.main().set_race_time(t - STEP);
    a.step();
    EXPECT_EQ(r.velocity, glm::vec3(0.0f, 8.5f, 8.5f));
    EXPECT_TRUE(l.rope_b.get()->is_visible());
    // The second rope has no angle of its own. It is the first one's plus π, negated for the node
    // in the same way.
    EXPECT_FLOAT_EQ(l.rope_b.get()->rotation().x, static_cast<float>(-(LevelCoarda::angle_at(t) + PI)));
}

// Setting the clock is enough to change the texts, with no step between. The cases sit on either
// side of each switch: the warning starts at 40 s, five seconds ahead of the rope, and the large
// text goes out between 46.4 and 46.6 s.
TEST(CoardaRound, TheTextsWarnOfTheSecondRopeAndCallItDouble) {
    ArenaRound a = coarda(7);
    auto& l = a.level<LevelCoarda>();
    ASSERT_TRUE(a.to_running());
    struct Case {
        double t;
        std::string status;
        std::string centre;
    };
    const Case cases[] = {{0.5, "Sari peste coarda! (tot mai repede)", ""},
                          {39.9, "Sari peste coarda! (tot mai repede)", ""},
                          {40.0, "Atentie: vine a doua coarda!", ""},
                          {44.9, "Atentie: vine a doua coarda!", ""},
                          {45.0, "DOUA CORZI! Sari de doua ori mai des!", "DUBLU!"},
                          {46.4, "DOUA CORZI! Sari de doua ori mai des!", "DUBLU!"},
                          {46.6, "DOUA CORZI! Sari de doua ori mai des!", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        a.main().set_race_time(c.t);
        EXPECT_EQ(l.status_text(), c.status);
        EXPECT_EQ(l.center_text(), c.centre);
    }
}

// Recomputes the jump window independently of the level and compares the two at each step. Outside
// the window no bot may ask to jump. Inside it the wish must equal the decision stored for that
// pass, and that decision must not change from one step to the next.
TEST(CoardaRound, BotsDecideOncePerPassAndJumpThroughItsWindowButThePlayerIsNeverMadeToJump) {
    ArenaRound a = coarda(8);
    auto& l = a.level<LevelCoarda>();
    ASSERT_TRUE(a.to_running());
    freeze(a);
    const auto& rs = a.main().racers();
    Racer& player = *rs[0];
    player.is_player = true;
    // One bot stands off the centre line, so the rope reaches it later than the others and its
    // window shifts accordingly.
    rs[2]->set_global_position({-3.0f, 0.0f, 0.6f});
    std::map<const Racer*, std::map<long, bool>> seen;
    int decisions = 0;
    int jumps = 0;
    for (int i = 0; i < 60 * 25; ++i) {
        for (Racer* r : rs) {
            // The wish is cleared before each step, so a true value afterwards was set during that
            // step and is not left over from an earlier one.
            r->want_jump = false;
            r->protect = 100.0f;
        }
        a.step();
        const double t = a.main().race_time();
        const double ang = LevelCoarda::angle_at(t);
        // The rope's speed at this time, from 2 to 4.6 rad/s over 80 s. It turns the remaining
        // angle into seconds.
        const double w = 2.0 + (4.6 - 2.0) * std::min(t / 80.0, 1.0);
        EXPECT_FALSE(player.want_jump);
        for (size_t k = 1; k < rs.size(); ++k) {
            const Racer& r = *rs[k];
            SCOPED_TRACE(testing::Message() << "racer " << k << " t " << t);
            // The angle past the lowest point at which the rope is over this racer's z, on its
            // circle of radius 2.4. For z = 0.6 that is asin(0.25), about 0.253 rad. The clamp
            // keeps asin defined for a racer beyond the circle.
            const double az = std::asin(std::clamp(r.global_position().z / 2.4f, -1.0f, 1.0f));
            double ahead = std::fmod(az - ang, 2.0 * PI);
            // std::fmod keeps the sign of its first operand, so a negative result needs one more
            // turn to become the angle still to go.
            if (ahead < 0.0) ahead += 2.0 * PI;
            // The bot may jump from 0.3 s down to 0.08 s before the rope arrives. At 2 rad/s that
            // is from 0.6 to 0.16 rad ahead.
            const bool window = ahead / w >= 0.08 && ahead / w <= 0.3;
            if (!window) {
                EXPECT_FALSE(r.want_jump);
                continue;
            }
            const auto d = l.bot_decision(r);
            ASSERT_TRUE(d.has_value());
            // The pass number stays the same during the whole approach and goes up by one as the
            // rope goes by. For z = 0, an angle of 6.0 gives 0 and one of 6.3 gives 1.
            EXPECT_EQ(d->first, static_cast<long>(std::floor((ang - az) / (2.0 * PI))));
            auto& mine = seen[&r];
            if (const auto it = mine.find(d->first); it != mine.end()) {
                EXPECT_EQ(it->second, d->second);
            } else {
                mine[d->first] = d->second;
                ++decisions;
                jumps += d->second ? 1 : 0;
            }
            EXPECT_EQ(r.want_jump, d->second);
        }
    }
    EXPECT_FALSE(l.bot_decision(player).has_value());
    // Seven bots, about eleven passes each; at skill 0.5 most of them jump.
    EXPECT_GE(decisions, 70);
    EXPECT_GE(jumps, decisions * 8 / 10);
}

TEST(CoardaRound, AFallenRacerComesBackAtTheSlotFarthestFromEveryoneStillIn) {
    ArenaRound a = coarda(9);
    auto& l = a.level<LevelCoarda>();
    ASSERT_TRUE(a.to_running());
    freeze(a);
    // The racers stand at −7, −5 and so on up to 7. Slot 0 is 1 m from its nearest neighbours,
    // while ±1.75 are only 0.75 m from theirs. The asking racer counts too while it is still in:
    // otherwise −7, 2 m from the next one, would win.
    const auto& rs = a.main().racers();
    // With the row full at its marks, the middle slot.
    EXPECT_EQ(l.revive_point(*rs[0]), glm::vec3(0.0f, 0.5f, 0.0f));
    rs[4]->out = true;
    // Without the racer at x = 1, slot 1.75 has its nearest neighbour at 3, which is 1.25 m away
    // and beats the 1 m of slot 0.
    EXPECT_EQ(l.revive_point(*rs[0]), glm::vec3(1.75f, 0.5f, 0.0f));
    rs[4]->out = false;
    // One drops below the fall line from the middle: it is counted where it fell.
    Racer& fallen = *rs[3];
    fallen.set_global_position({0.0f, -2.0f, 0.0f});
    a.step();
    EXPECT_EQ(fallen.lives, 2);
    EXPECT_FALSE(fallen.out);
    // Slot −1.75 is 1.25 m from the racer at −3 and 1.75 m from the fall, so it wins over slot 0,
    // where the racer fell.
    EXPECT_NEAR(fallen.global_position().x, -1.75f, 1e-5);
    EXPECT_NEAR(fallen.global_position().y, 1.1f, 1e-5);
    EXPECT_NEAR(fallen.global_position().z, 0.0f, 1e-5);
    EXPECT_EQ(fallen.protect, 2.0f);
    // With nobody in, every slot ties and the first wins.
    for (Racer* r : rs) r->out = true;
    EXPECT_EQ(l.revive_point(*rs[0]), glm::vec3(-7.0f, 0.5f, 0.0f));
}

TEST(CoardaRound, EachBotKeepsToTheMarkOfItsSeat) {
    ArenaRound a = coarda(10);
    auto& l = a.level<LevelCoarda>();
    Racer& r = *a.main().racers()[1];
    PerchBrain* brain = PerchBrain::of(r);
    ASSERT_NE(brain, nullptr);
    // The marks run from −7 in steps of 2. Seat 3 gives −1, a seat of −1 falls back to the first
    // mark, and seat 10 wraps round the eight marks to the third, −3.
    for (const auto& [seat, x] : {std::pair{3, -1.0f}, std::pair{-1, -7.0f}, std::pair{10, -3.0f}}) {
        r.roster_idx = seat;
        for (int i = 0; i < 10; ++i) {
            const glm::vec3 t = l.bot_target(r, *brain);
            EXPECT_EQ(t.x, x);
            EXPECT_EQ(t.y, 0.0f);
            // The target may wander across the strip by up to 0.3 m, so it is sampled ten times
            // for each seat.
            EXPECT_LE(std::abs(t.z), 0.3f);
        }
    }
}

class CoardaWorlds : public ::testing::TestWithParam<int> {};

TEST_P(CoardaWorlds, TheRopeTakesLivesAndTheRoundEndsByItsRuleWithSomeoneStanding) {
    const int w = GetParam();
    ArenaRound a(LevelCoarda::ID, [] { return make_level_coarda(); }, 40u + static_cast<uint32_t>(w),
                 arena_test::Role::HOST, false, {.world = w, .q = 3});
    // The limit is in steps, 110 s of them, which leaves room for the countdown on top of the 100
    // s round.
    ASSERT_TRUE(a.run_to_end(60 * 110));
    Main& m = a.main();
    EXPECT_EQ(a.level<LevelCoarda>().v, w);
    arena_test::expect_end_with_someone_standing(a.main(), 100.0);
    int lost = 0;
    // Each racer starts with three lives. A negative value counts as nothing lost, so it cannot
    // inflate the sum.
    for (const Racer* r : m.racers()) lost += r->lives >= 0 ? 3 - std::max(r->lives, 0) : 0;
    EXPECT_GT(lost, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, CoardaWorlds, ::testing::Range(0, 10));

}  // namespace
