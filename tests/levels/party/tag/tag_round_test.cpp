// Whole slime-tag rounds on the virtual clock: the first slimers, the head start, falls, touches,
// the end in the knockout show and the bots' rounds in several worlds.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "levels/party/tag/tag_round.h"
#include "round/results/results_rules.h"

namespace {

using tag_test::Field;
using tag_test::Role;
using tag_test::TagRound;

// One tick of the virtual clock, used as slack where a clock comparison could land a step early or
// late.
constexpr double STEP = 1.0 / 60.0;

// Only starters carry a negative time, so the sign alone tells them from racers slimed during the
// round.
std::vector<int> starters(const LevelTag& l) {
    std::vector<int> out;
    for (const auto& [i, t] : l.slimed) {
        if (t < 0.0) out.push_back(i);
    }
    return out;
}

TEST(TagRound, TwoOfSixOrMoreStartSlimedBesideTheCentreInTheLastHalfSecondOfTheCountdown) {
    // Six is the smallest field that gets two starters; eight is the fixture's default.
    for (int n : {8, 6}) {
        SCOPED_TRACE(n);
        TagRound t({.racers = n});
        LevelTag& l = t.level();
        // The 1e-6 keeps rounding in the summed clock from adding a step at -0.5, where the
        // marking may already have happened and the assertion would fail.
        while (t.main().race_time() < -0.5 - 1e-6) {
            ASSERT_TRUE(l.slimed.empty()) << t.main().race_time();
            t.step();
        }
        // Two steps carry the clock surely past -0.5, to about -0.47, which is still inside the
        // countdown.
        t.step();
        t.step();
        EXPECT_LT(t.main().race_time(), 0.0);
        const std::vector<int> s = starters(l);
        ASSERT_EQ(s.size(), 2u);
        ASSERT_EQ(l._order.size(), 2u);
        const glm::vec3 first = t.racer(static_cast<size_t>(l._order[0])).global_position();
        const glm::vec3 second = t.racer(static_cast<size_t>(l._order[1])).global_position();
        EXPECT_NEAR(first.x, 0.0f, 1e-3);
        // The starters stand on opposite sides of the centre stem. Its radius is 1.4 m, so 2.6 m
        // leaves 1.2 m between its surface and the racer's middle.
        EXPECT_NEAR(first.z, 2.6f, 1e-3);
        EXPECT_NEAR(second.x, 0.0f, 1e-3);
        EXPECT_NEAR(second.z, -2.6f, 1e-3);
        // Nothing is sent or heard: clients read it from the level array.
        EXPECT_EQ(t.slime_events(), 0);
        EXPECT_EQ(t.sounds.count("splat"), 0);
    }
}

TEST(TagRound, FiveOrFewerStartWithOneAndALoneRacerWithNone) {
    struct Row {
        int racers;
        size_t slimed;
    };
    for (const Row& row : {Row{5, 1}, Row{2, 1}, Row{1, 0}}) {
        SCOPED_TRACE(row.racers);
        TagRound t({.racers = row.racers});
        // Half a second in, the starters are marked but touches do not count yet, so the number of
        // slimed racers is the number of starters.
        t.run_to(0.5);
        EXPECT_EQ(t.level().slimed.size(), row.slimed);
    }
}

TEST(TagRound, StartingSlimersWaitOnTheSpotUntilThreeSecondsAndNobodyIsTouchedBefore) {
    TagRound t({.seed = 8});
    LevelTag& l = t.level();
    t.run_to(0.0);
    ASSERT_EQ(l._order.size(), 2u);
    Racer& a = t.racer(static_cast<size_t>(l._order[0]));
    // A clean racer stands in its reach all the head start.
    size_t clean = 0;
    while (l.is_it(t.racer(clean))) ++clean;
    Racer& b = t.racer(clean);
    // With its own step off, the clean racer cannot walk away from the slimer between placements.
    b.set_physics_processing(false);
    // Stops just short of three seconds so that clock rounding cannot let the first valid touch
    // into the loop.
    while (t.main().race_time() < 2.95) {
        b.set_global_position(a.global_position() + glm::vec3(0.3f, 0.0f, 0.0f));
        t.step();
        ASSERT_LT(glm::length(glm::vec2(a.global_position().x, a.global_position().z - 2.6f)), 0.05f);
        ASSERT_FALSE(l.is_it(b));
    }
    t.run_to(3.0 + 2.0 * STEP);
    EXPECT_TRUE(l.is_it(b));
    // One event for the touch alone: the two starters never produced any.
    EXPECT_EQ(t.slime_events(), 1);
    // Free to walk from three seconds on.
    t.run_to(5.0);
    EXPECT_GT(glm::length(glm::vec2(a.global_position().x, a.global_position().z - 2.6f)), 0.5f);
}

TEST(TagRound, ACleanRacerThatFallsIsPutBackSixMetresOutAndSlimedAtOnce) {
    TagRound t({.seed = 9});
    LevelTag& l = t.level();
    // One second in, the head start still rules out touches, so only the fall can slime this
    // racer.
    t.run_to(1.0);
    size_t i = 0;
    while (l.is_it(t.racer(i))) ++i;
    Racer& r = t.racer(i);
    // At x = 30 the racer is well beyond the 19 m island and already below its surface, so a
    // single step must put it back.
    r.set_global_position({30.0f, -2.5f, 0.0f});
    t.step();
    const glm::vec3 p = r.global_position();
    // The 1.5 m of slack leaves room for a nudge out of a stem near the 6 m circle.
    EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 6.0f, 1.5f);
    EXPECT_GT(p.y, 0.0f);
    ASSERT_TRUE(l.is_it(r));
    EXPECT_NEAR(l.slimed.at(static_cast<int>(i)), 1.0, 2.0 * STEP);
    EXPECT_EQ(t.slime_events(), 1);
    EXPECT_EQ(*t.events.back()[1].as_real(), static_cast<double>(i));
    // Slimed racers fall too: put back, with their first time.
    const double first = l.slimed.at(static_cast<int>(i));
    t.run_to(4.0);
    r.set_global_position({30.0f, -2.5f, 0.0f});
    t.step();
    EXPECT_GT(r.global_position().y, 0.0f);
    EXPECT_EQ(l.slimed.at(static_cast<int>(i)), first);
    // This counts events of the whole round, so it also relies on nobody else being slimed by 4 s
    // with this seed; another seed may need another time.
    EXPECT_EQ(t.slime_events(), 1);
}

TEST(TagRound, ATouchSlimesAndKnocksAwayUnlessTheSlimerIsFreshOrTooHighOrFar) {
    TagRound t({.seed = 10});
    LevelTag& l = t.level();
    t.run_to(4.0);
    // From here racers move only when the test places them, while the level still checks touches
    // at each step.
    t.freeze();
    const size_t a = static_cast<size_t>(l._order[0]);
    std::vector<size_t> clean;
    for (size_t i = 0; i < 8; ++i) {
        if (!l.is_it(t.racer(i))) clean.push_back(i);
    }
    ASSERT_GE(clean.size(), 5u);
    // Parks the field 3 m apart at z = 8, out of reach of one another, and leaves the slimer alone
    // at z = -8 so that each row tests one pair.
    for (size_t i = 0; i < 8; ++i) t.racer(i).set_global_position({-12.0f + 3.0f * static_cast<float>(i), 0.02f, 8.0f});
    const glm::vec3 at{0.0f, 0.02f, -8.0f};
    t.racer(a).set_global_position(at);
    struct Row {
        glm::vec3 off;
        bool slimed;
    };
    // The first is 0.95 m away on the flat, too far. The second is only 0.5 m away but 1.35 m
    // higher. The third is sqrt(0.36 + 0.36), about 0.85 m away, at the same height, and is
    // slimed.
    const Row rows[] = {{{0.95f, 0.0f, 0.0f}, false}, {{0.0f, 1.35f, 0.5f}, false}, {{0.6f, 0.0f, 0.6f}, true}};
    for (size_t k = 0; k < std::size(rows); ++k) {
        SCOPED_TRACE(k);
        Racer& b = t.racer(clean[k]);
        // Cleared so that a protection left from earlier cannot be what prevents the touch.
        b.protect = 0.0f;
        b.set_global_position(at + rows[k].off);
        t.step();
        EXPECT_EQ(l.is_it(b), rows[k].slimed);
        if (rows[k].slimed) {
            // The knock points from the slimer to the touched racer: 3 m/s on the flat, about 2.12
            // each on x and z, plus 2.5 upward.
            const glm::vec3 want = glm::normalize(glm::vec3(0.6f, 0.0f, 0.6f)) * 3.0f + glm::vec3(0.0f, 2.5f, 0.0f);
            EXPECT_NEAR(b.velocity.x, want.x, 1e-3);
            EXPECT_NEAR(b.velocity.y, want.y, 1e-3);
            EXPECT_NEAR(b.velocity.z, want.z, 1e-3);
        }
        b.set_global_position({-12.0f + 3.0f * static_cast<float>(clean[k]), 0.02f, 8.0f});
    }
    // The freshly slimed racer slimes nobody for 1.5 s.
    Racer& fresh = t.racer(clean[2]);
    Racer& next = t.racer(clean[3]);
    // Eight metres from the first slimer, so that only the fresh one can reach the next racer.
    fresh.set_global_position({8.0f, 0.02f, -8.0f});
    const double since = t.main().race_time();
    while (t.main().race_time() - since < 1.45) {
        next.set_global_position({8.3f, 0.02f, -8.0f});
        t.step();
        ASSERT_FALSE(l.is_it(next));
    }
    // The wait is measured from the step that slimed the fresh racer, and two further steps absorb
    // clock rounding.
    t.run_to(since + 1.5 + 2.0 * STEP);
    next.set_global_position({8.3f, 0.02f, -8.0f});
    t.step();
    EXPECT_TRUE(l.is_it(next));
}

TEST(TagRound, WithFiveInTheKnockoutShowTheFirstTouchEndsTheRoundAndTheThreeCleanQualify) {
    TagRound t({.seed = 12, .racers = 5, .q = 3});
    LevelTag& l = t.level();
    // Past the three-second head start, so the touch below counts at once.
    t.run_to(3.5);
    t.freeze();
    ASSERT_EQ(l.slimed.size(), 1u);
    ASSERT_EQ(l.alive_count(), 4);
    EXPECT_EQ(t.main().state(), Main::State::RUNNING);
    const size_t a = static_cast<size_t>(l._order[0]);
    // Whichever racer is not the single starter; with one slimed, any other index is clean.
    const size_t b = a == 0 ? 1 : 0;
    t.racer(b).set_global_position(t.racer(a).global_position() + glm::vec3(0.5f, 0.0f, 0.0f));
    // This touch leaves 5 - 2 = 3 clean, as many as the q of 3 lets through, so the round ends
    // long before its 75 seconds.
    t.step();
    t.step();
    ASSERT_EQ(t.main().state(), Main::State::RESULTS);
    // Both slimed racers are out now, the later one ranking above the starter.
    EXPECT_TRUE(t.racer(a).out);
    EXPECT_TRUE(t.racer(b).out);
    // A starter's time of -1 becomes an out time of 0, which ranks it below everyone slimed later.
    EXPECT_EQ(t.racer(a).out_time, 0.0f);
    EXPECT_NEAR(t.racer(b).out_time, 3.5, 0.1);
    const auto rank = t.main()._ranking();
    ASSERT_EQ(rank.size(), 5u);
    EXPECT_EQ(rank[3], &t.racer(b));
    EXPECT_EQ(rank[4], &t.racer(a));
    const auto qualified = ResultsRules::qualified(rank, LevelMode::SURVIVAL, 3);
    ASSERT_EQ(qualified.size(), 3u);
    for (const Racer* q : qualified) EXPECT_FALSE(l.is_it(*q));
}

TEST(TagRound, BotRoundsEndWithTheLastCleanOrTheClockInSeveralWorlds) {
    for (int w : {0, 4, 9}) {
        SCOPED_TRACE(w);
        TagRound t({.world = w, .seed = static_cast<uint32_t>(40 + w)});
        // The 85 seconds of steps cover the 75-second round and leave ten for the countdown and
        // the change to the results.
        ASSERT_TRUE(t.run_until([&] { return t.main().state() == Main::State::RESULTS; }, 60 * 85));
        const LevelTag& l = t.level();
        EXPECT_TRUE(t.main().race_time() >= 75.0 - STEP || l.alive_count() <= 1) << t.main().race_time();
        // Every slimed racer went out; the clean stand first, then the last slimed.
        int in = 0;
        for (Racer* r : t.main().racers()) {
            EXPECT_EQ(r->out, l.is_it(*r));
            in += r->out ? 0 : 1;
        }
        const auto rank = t.main()._ranking();
        ASSERT_EQ(rank.size(), 8u);
        if (in < 8) {
            // The clean fill places 0 to in - 1, so index in holds the racer slimed last: with two
            // clean, rank[2].
            EXPECT_EQ(rank[static_cast<size_t>(in)], &t.racer(static_cast<size_t>(l._order.back())));
        }
        // Starters send no event, so at least one racer must have been slimed while the round ran.
        EXPECT_GE(t.slime_events(), 1);
    }
}

TEST(TagRound, StatusLineFollowsTheLocalRacer) {
    TagRound t({.seed = 13});
    LevelTag& l = t.level();
    Racer* me = t.main().player();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(l.status_text(), "Cei verzi numara pana la 3... FUGI!");
    l.mark(*me, -1.0);
    EXPECT_EQ(l.status_text(), "Numeri pana la 3...");
    t.run_to(3.1);
    EXPECT_EQ(l.status_text(), "Esti manjit: prinde-i pe ceilalti!");
    // Alone on the island nobody is slimed.
    TagRound alone({.seed = 13, .racers = 1});
    // The lone racer never turns green, so after the head start it still gets the line for clean
    // racers.
    alone.run_to(3.1);
    EXPECT_EQ(alone.level().status_text(), "Fugi de cei verzi!");
}

}  // namespace
