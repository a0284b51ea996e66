/*
 * Checks the bot's driving decisions on small laid courses: steering, waypoint progress, waiting
 * at timed hazards, finish dives, gap jumps, getting unstuck and hesitating at turns. A case
 * settles a racer on the floor, makes a bot and calls update, which writes the stick and the jump
 * and dive wishes onto the racer. The bot is updated without stepping physics, so cases set
 * position and velocity by hand. Chances are measured over many tries, with a new bot wherever an
 * earlier decision or cooldown would carry over.
 */
#include "levels/course_bot/bot_brain.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "hazards/danger_source.h"
#include "round/course_test_level.h"

namespace {

using course_test::LaidLevel;
using course_test::Stage;

// A straight course of waypoints every 10 m from z -10.
void straight(LaidLevel& l) {
    for (int i = 1; i <= 8; ++i) l.wp(-10.0f * static_cast<float>(i), 2.0f);
}

// A timed hazard at a fixed z that always or never covers the way.
class FixedDanger final : public Node3D, public DangerSource {
public:
    explicit FixedDanger(bool on) : Node3D("danger"), on(on) {}
    // Keeps the time window of every question, so a case can check when the bot expects to be at
    // the hazard.
    bool danger(float /*x*/, float t0, float t1) const override {
        asked.push_back({t0, t1});
        return on;
    }
    bool on;
    mutable std::vector<glm::vec2> asked;
};

// The straight course with an always-on timed hazard 3 m ahead of the start, handed back in `danger`.
LaidLevel::Lay straight_with_danger(FixedDanger*& danger) {
    // The lambda runs after this function has returned, but it refers to the caller's own pointer.
    // That pointer therefore has to be declared before the stage and still exist when the level is
    // laid.
    return [&danger](LaidLevel& l) {
        straight(l);
        danger = l.make_child<FixedDanger>(true);
        danger->set_position({0.0f, 0.0f, -3.0f});
        l.pendulums.emplace_back(danger);
    };
}

// Control is given only after the landing; without it the bot steers but neither jumps nor dives.
Racer* settled_racer(Stage& s, glm::vec3 pos) {
    Racer* r = s.h.racer(pos);
    s.h.step(40);  // lands on the floor
    r->can_control = true;
    return r;
}

TEST(BotOdds, FollowTheSkillTable) {
    struct Row {
        double skill, speed, crouch, hesitate, jitter, wait, gap, sweeper, dodge, small_log, open, real;
    };
    // The values run in straight lines over skill: speed is 0.82 + 0.18 x skill, so 0.91 at 0.5.
    // Jitter breaks the pattern: 0.25 x (1 - skill) gives 0.0775 at 0.69, but at 0.7 it is zero
    // instead of 0.075. The rows 0.69 and 0.7 sit on both sides of that cut.
    const Row rows[] = {
        {0.0, 0.82, 1.6, 0.45, 0.25, 0.55, 0.75, 0.45, 0.45, 0.5, 0.5, 0.15},
        {0.5, 0.91, 2.4, 0.265, 0.125, 0.75, 0.87, 0.685, 0.7, 0.725, 0.75, 0.325},
        {0.69, 0.9442, 2.704, 0.1947, 0.0775, 0.826, 0.9156, 0.7743, 0.795, 0.8105, 0.845, 0.3915},
        {0.7, 0.946, 2.72, 0.191, 0.0, 0.83, 0.918, 0.779, 0.8, 0.815, 0.85, 0.395},
        {0.99, 0.9982, 3.184, 0.0837, 0.0, 0.946, 0.9876, 0.9153, 0.945, 0.9455, 0.995, 0.4965},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.skill);
        const BotOdds o = BotOdds::for_skill(r.skill);
        EXPECT_NEAR(o.speed_factor, r.speed, 1e-9);
        EXPECT_NEAR(o.crouch_ahead, r.crouch, 1e-9);
        EXPECT_NEAR(o.hesitate, r.hesitate, 1e-9);
        EXPECT_NEAR(o.jitter, r.jitter, 1e-9);
        EXPECT_NEAR(o.wait, r.wait, 1e-9);
        EXPECT_NEAR(o.gap, r.gap, 1e-9);
        EXPECT_NEAR(o.sweeper, r.sweeper, 1e-9);
        EXPECT_NEAR(o.dodge, r.dodge, 1e-9);
        EXPECT_NEAR(o.small_log, r.small_log, 1e-9);
        EXPECT_NEAR(o.open_door, r.open, 1e-9);
        EXPECT_NEAR(o.real_door, r.real, 1e-9);
        EXPECT_DOUBLE_EQ(o.dive, 0.3);
    }
}

TEST(BotBrain, StandsStillWithoutWaypoints) {
    Stage s;
    Racer* r = settled_racer(s, {0, 0.5f, 0});
    BotBrain bot(s.h.main, 0.5);
    // The stick starts pushed, so an update that returned without writing to it would fail.
    r->move_input = {1.0f, 1.0f};
    bot.update(*r, racer_test::DT);
    EXPECT_EQ(r->move_input, glm::vec2(0.0f));
}

TEST(BotBrain, PushesTheStickBySpeedFactorTowardItsLane) {
    Stage s(straight);
    Racer* r = settled_racer(s, {0, 0.5f, 0});
    // Skill 0.8 lies between two table rows without jitter.
    BotBrain bot(s.h.main, 0.8);
    bot.lane = 0.0f;
    bot.update(*r, racer_test::DT);
    EXPECT_NEAR(glm::length(r->move_input), bot.speed_factor, 1e-5);
    EXPECT_NEAR(r->move_input.x, 0.0f, 1e-4);
    EXPECT_GT(r->move_input.y, 0.0f);  // forward is -z
    bot.lane = 1.0f;  // aims 2 m to the right of the first waypoint, 10 m ahead
    bot.update(*r, racer_test::DT);
    // 2 m sideways over 10 m forward gives a slope of 0.2.
    EXPECT_NEAR(r->move_input.x / r->move_input.y, 0.2f, 0.02f);
}

TEST(BotBrain, ReachesOneWaypointPerStepByZ) {
    Stage s(straight);
    Racer* r = settled_racer(s, {0, 0.5f, -35.0f});
    BotBrain bot(s.h.main, 0.99);
    // From z -35 the waypoints at -10, -20 and -30 are already passed. Each update moves on by
    // one, and the index then stays at 3, the waypoint at -40.
    for (size_t expected : {1u, 2u, 3u, 3u}) {
        bot.update(*r, racer_test::DT);
        EXPECT_EQ(bot.wp_idx, expected);
    }
}

TEST(BotBrain, AfterARespawnHeadsForTheFirstWaypointHalfAMetreAhead) {
    Stage s(straight);
    Racer* r = settled_racer(s, {0, 0.5f, -5.0f});
    BotBrain bot(s.h.main, 0.5);
    // A wrong index on purpose: the reset must search the course again and not go on from here.
    bot.wp_idx = 6;
    const float lane = bot.lane;
    struct Row {
        float z;
        size_t wp;
    };
    // At z -9.6 the waypoint at -10 is only 0.4 m ahead, so the next one is taken; at -9.4 it is
    // 0.6 m ahead and still counts. At -200 nothing lies ahead and the last index is used.
    const Row rows[] = {{-5.0f, 0}, {-9.6f, 1}, {-9.4f, 0}, {-9.7f, 1}, {-25.0f, 2}, {-200.0f, 7}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.z);
        r->set_position({0.0f, 0.5f, row.z});
        bot.reset_waypoint(*r);
        EXPECT_EQ(bot.wp_idx, row.wp);
    }
    EXPECT_EQ(bot.lane, lane);
}

TEST(BotBrain, ByDistanceTakesTheNearestWaypointCountingHeightThreeTimes) {
    Stage s([](LaidLevel& l) {
        l.wp_by_dist = true;
        l.wp(-10.0f, 1.0f, 0.0f, 0.0f);
        l.wp(-4.0f, 1.0f, 0.0f, 3.0f);  // 4 m away, 3 m up: 4 + 9
        l.wp(-12.0f, 1.0f, 5.0f, 0.0f);
    });
    Racer* r = settled_racer(s, {0, 0.5f, 0.0f});
    BotBrain bot(s.h.main, 0.5);
    bot.reset_waypoint(*r);
    // The weighted distances are 10, 13 and 13, so the first waypoint wins. By plain distance the
    // raised one would win, at 5 m.
    EXPECT_EQ(bot.wp_idx, 0u);
}

TEST(BotBrain, WaitsForATimedHazardItCaresAbout) {
    FixedDanger* danger = nullptr;
    Stage s(straight_with_danger(danger));
    int waited = 0;
    const int bots = 400;
    // A bot decides once per approach, so each sample needs a new one.
    for (int i = 0; i < bots; ++i) {
        Racer* r = settled_racer(s, {0, 0.5f, 0.0f});
        BotBrain bot(s.h.main, 0.5);
        bot.update(*r, racer_test::DT);
        if (bot.is_waiting()) {
            ++waited;
            EXPECT_EQ(r->move_input, glm::vec2(0.0f));
        }
        r->queue_free();
        s.h.stage.tree.end_frame();
        s.h.main.clear_racers();
    }
    EXPECT_NEAR(static_cast<double>(waited) / bots, BotOdds::for_skill(0.5).wait, 0.07);
    ASSERT_FALSE(danger->asked.empty());
    // 3 m ahead at 7.5 x 0.91 m/s.
    const double v = 7.5 * 0.91;
    // v is 6.825 m/s, so the window runs from about 0.164 s to 0.715 s: 1.2 m on either side of
    // the hazard, widened by 0.1 s at both ends.
    EXPECT_NEAR(danger->asked.front().x, (3.0 - 1.2) / v - 0.1, 1e-4);
    EXPECT_NEAR(danger->asked.front().y, (3.0 + 1.2) / v + 0.1, 1e-4);
}

TEST(BotBrain, DecidesOncePerApproachAndForgetsPastTheHazard) {
    FixedDanger* danger = nullptr;
    Stage s(straight_with_danger(danger));
    Racer* r = settled_racer(s, {0, 0.5f, 0.0f});
    BotBrain bot(s.h.main, 0.5);
    bot.update(*r, racer_test::DT);
    // Either outcome will do here; what matters is that the next 20 updates repeat it and do not
    // roll again.
    const bool first = bot.is_waiting();
    for (int i = 0; i < 20; ++i) {
        bot.update(*r, racer_test::DT);
        EXPECT_EQ(bot.is_waiting(), first);
    }
    r->set_position({0.0f, 0.5f, -6.0f});  // 3 m past: out of range, decision forgotten
    bot.update(*r, racer_test::DT);
    // This hazard never stops threatening, so the wait can only have ended because the racer is
    // past it.
    EXPECT_FALSE(bot.is_waiting());
}

TEST(BotBrain, DivesAtTheFinishInAboutThreeOfTenChecksOnlyOnTheFloor) {
    Stage s([](LaidLevel& l) {
        straight(l);
        l.finish = -3.0f;
    });
    Racer* r = settled_racer(s, {0, 0.5f, 0.0f});  // exactly 3 m before the line
    BotBrain bot(s.h.main, 0.99);
    int dives = 0, checks = 0;
    for (int i = 0; i < 6000; ++i) {
        r->set_position({0.0f, r->position().y, 0.0f});
        r->want_dive = false;
        bot.update(*r, racer_test::DT);
        // 6000 updates hold 200 checks, so about 60 dives are expected.
        if (i % 30 == 0) ++checks;  // the 0.5 s cooldown
        dives += r->want_dive ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(dives) / checks, 0.3, 0.05);
    r->set_position({0.0f, 3.0f, 0.0f});
    // Only the floor flag keeps the bot from diving now, as the racer is still 3 m before the
    // line.
    r->set_mirrored_floor(false);
    int air_dives = 0;
    for (int i = 0; i < 600; ++i) {
        r->want_dive = false;
        bot.update(*r, racer_test::DT);
        air_dives += r->want_dive ? 1 : 0;
    }
    EXPECT_EQ(air_dives, 0);
}

TEST(BotBrain, JumpsAGapAheadWithItsChanceAndWaitsBeforeTheNextCheck) {
    Stage s(straight);
    // A raised strip ending at z -2: beyond it the ray finds nothing within 3 m.
    s.h.stage.add_box({0.0f, 4.5f, 5.0f}, {3.0f, 0.5f, 7.0f});
    int jumps = 0, tries = 0;
    for (int i = 0; i < 300; ++i) {
        // The strip's top is at y 5 and its edge at z 5 - 7 = -2, so the racer stands on it half a
        // metre before the drop.
        Racer* r = settled_racer(s, {0.0f, 5.5f, -1.5f});
        BotBrain bot(s.h.main, 0.0);
        bot.lane = 0.0f;
        r->velocity = {0.0f, 0.0f, -4.0f};
        bot.update(*r, racer_test::DT);
        ++tries;
        jumps += r->want_jump ? 1 : 0;
        // Cleared by hand, otherwise the wish from the first update would look like a second jump.
        r->want_jump = false;
        bot.update(*r, racer_test::DT);  // within 0.35 s: no new check
        EXPECT_FALSE(r->want_jump);
        r->queue_free();
        s.h.stage.tree.end_frame();
        s.h.main.clear_racers();
    }
    EXPECT_NEAR(static_cast<double>(jumps) / tries, 0.75, 0.08);
}

TEST(BotBrain, DoesNotJumpWithFloorAhead) {
    Stage s(straight);
    Racer* r = settled_racer(s, {0.0f, 0.5f, 0.0f});
    BotBrain bot(s.h.main, 0.99);
    for (int i = 0; i < 120; ++i) {
        // Keeps the racer moving, so the jump out of a stuck spot cannot come into play over these
        // two seconds.
        r->velocity = {0.0f, 0.0f, -4.0f};
        r->want_jump = false;
        bot.update(*r, racer_test::DT);
        EXPECT_FALSE(r->want_jump);
    }
}

TEST(BotBrain, StuckForMoreThanASecondTakesANewLaneAndJumps) {
    Stage s(straight);
    Racer* r = settled_racer(s, {0.0f, 0.5f, 0.0f});
    BotBrain bot(s.h.main, 0.99);
    bool jumped = false;
    int steps = 0;
    // The limit of 200 steps ends the loop if the bot never jumps, and the check below then fails.
    while (!jumped && steps < 200) {
        r->velocity = glm::vec3(0.0f);
        bot.update(*r, racer_test::DT);
        jumped = r->want_jump;
        ++steps;
    }
    EXPECT_TRUE(jumped);
    // About 60 updates at zero velocity, give or take two.
    EXPECT_NEAR(steps * racer_test::DT, 1.0, 2.5 * racer_test::DT);
    // The jump also restarts the stuck timer, so the next one needs another full second.
    EXPECT_EQ(bot.stuck_time(), 0.0);
}

}  // namespace

namespace {

TEST(BotBrain, HesitatesAtATurnWaypointWithItsChance) {
    Stage s([](LaidLevel& l) {
        l.wp(-10.0f, 2.0f);
        l.wp(-20.0f, 2.0f);
        // Marks the waypoint at z -20, the last one added so far, as a turn.
        l.waypoints.back().turn = true;
        l.wp(-30.0f, 2.0f);
    });
    struct Row {
        double skill;
    };
    for (const Row& row : {Row{0.0}, Row{0.99}}) {
        SCOPED_TRACE(row.skill);
        int hesitated = 0;
        const int n = 1500;
        // At z -9.7 the first waypoint counts as reached, so the first update of each bot makes
        // the turn its new target. The racer can be shared because what the bot decides is kept in
        // the bot.
        Racer* r = settled_racer(s, {0, 0.5f, -9.7f});
        for (int i = 0; i < n; ++i) {
            BotBrain bot(s.h.main, row.skill);
            bot.update(*r, racer_test::DT);
            ASSERT_EQ(bot.wp_idx, 1u);
            if (bot.hesitation() > 0.0) {
                ++hesitated;
                EXPECT_LE(bot.hesitation(), 0.9);
                EXPECT_EQ(r->move_input, glm::vec2(0.0f));
            }
        }
        EXPECT_NEAR(static_cast<double>(hesitated) / n, BotOdds::for_skill(row.skill).hesitate, 0.035);
    }
}

}  // namespace

// A straight course whose finish counts only where its hooks say, here within 1 m of x = 3.
class SpotFinishLevel final : public LevelBase, public FinishHooks {
public:
    void build() override { straight_wps(); }
    // The same z for every x, so only the two spot queries below tell the places apart.
    std::optional<float> finish_z() const override { return -3.0f; }
    FinishHooks* finish_hooks() override { return this; }
    bool at_finish(glm::vec3 pos) const override { return std::abs(pos.x - 3.0f) < 1.0f; }
    bool dive_spot(glm::vec3 pos) const override { return std::abs(pos.x - 3.0f) < 1.0f; }

private:
    void straight_wps() {
        for (int i = 1; i <= 8; ++i) wp(-10.0f * static_cast<float>(i), 2.0f);
    }
};

TEST(BotBrain, ALevelsFinishHooksDecideWhereTheFinishDiveFires) {
    course_test::BuiltStage<SpotFinishLevel> s;
    Racer* r = s.h.racer({0.0f, 0.5f, 0.0f});
    s.h.step(40);
    r->can_control = true;
    BotBrain bot(s.h.main, 0.99);
    struct Row {
        float x;
        bool dives;
    };
    // 3 m before the finish z either way: only the level's spot counts.
    for (const Row& row : {Row{0.0f, false}, Row{3.0f, true}}) {
        SCOPED_TRACE(row.x);
        int dives = 0;
        // 600 updates give about 20 checks. At a chance of 0.3 each, a run without any dive at the
        // right spot has odds of about 0.7^20, or 0.0008.
        for (int i = 0; i < 600; ++i) {
            r->set_position({row.x, r->position().y, 0.0f});
            r->want_dive = false;
            bot.update(*r, racer_test::DT);
            dives += r->want_dive ? 1 : 0;
        }
        EXPECT_EQ(dives > 0, row.dives);
    }
}
