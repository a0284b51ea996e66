// The course bot's route: its path among several, its lane changes and when it may jump or dive.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "levels/course_bot/bot_brain.h"
#include "round/course_test_level.h"

namespace {

using course_test::LaidLevel;
using course_test::Stage;

Racer* settled_racer(Stage& s, glm::vec3 pos) {
    Racer* r = s.h.racer(pos);
    s.h.step(40);  // lands on the floor
    r->can_control = true;
    return r;
}

void drop(Stage& s, Racer* r) {
    r->queue_free();
    s.h.stage.tree.end_frame();
    s.h.main.clear_racers();
}

// Three parallel paths 6 m apart, waypoints every 10 m.
void three_paths(LaidLevel& l) {
    for (float x : {-6.0f, 0.0f, 6.0f}) {
        std::vector<Waypoint> path;
        for (int i = 1; i <= 6; ++i) path.push_back({glm::vec3(x, 0.0f, -10.0f * static_cast<float>(i)), 0.0f});
        l.paths.push_back(path);
    }
}

}  // namespace

TEST(BotBrainRoute, BotsSpreadOverThePathsAndKeepTheirsAfterARespawn) {
    Stage s(three_paths);
    Racer* r = settled_racer(s, {0.0f, 0.5f, 0.0f});
    std::set<size_t> taken;
    for (int i = 0; i < 60; ++i) {
        BotBrain bot(s.h.main, 0.5);
        ASSERT_LT(bot.path_idx, 3u);
        taken.insert(bot.path_idx);
        const float x = s.level->paths[bot.path_idx][0].pos.x;
        bot.update(*r, racer_test::DT);
        // Lane width 0: it heads straight for its own path's first waypoint, 10 m ahead.
        if (x != 0.0f) {
            EXPECT_GT(r->move_input.x * x, 0.0f) << "path " << bot.path_idx;
        }
        const size_t path = bot.path_idx;
        r->set_position({0.0f, 0.5f, -25.0f});
        bot.reset_waypoint(*r);
        EXPECT_EQ(bot.path_idx, path);
        EXPECT_EQ(bot.wp_idx, 2u);  // the first of its path at least 0.5 m ahead of -25
        r->set_position({0.0f, 0.5f, 0.0f});
    }
    EXPECT_EQ(taken.size(), 3u);
}

TEST(BotBrainRoute, LaneShiftsByAtMostPointSixInHalfTheReachedWaypointsAndStaysOnTheWay) {
    Stage s([](LaidLevel& l) {
        for (int i = 1; i <= 8; ++i) l.wp(-10.0f * static_cast<float>(i), 2.0f);
    });
    Racer* r = settled_racer(s, {0.0f, 0.5f, -9.7f});  // past the first waypoint's reach line
    struct Case {
        float lane;
        double changed;  // at the edge, a shift outward is clamped away
    };
    for (const Case c : {Case{0.0f, 0.5}, Case{0.9f, 0.5}, Case{-1.0f, 0.25}}) {
        SCOPED_TRACE(c.lane);
        int shifted = 0;
        const int n = 1200;
        for (int i = 0; i < n; ++i) {
            BotBrain bot(s.h.main, 0.99);
            bot.lane = c.lane;
            bot.update(*r, racer_test::DT);
            ASSERT_EQ(bot.wp_idx, 1u);
            EXPECT_LE(std::abs(bot.lane - c.lane), 0.6f + 1e-5f);
            EXPECT_LE(std::abs(bot.lane), 1.0f);
            shifted += bot.lane != c.lane ? 1 : 0;
            bot.update(*r, racer_test::DT);  // nothing reached: the lane stays
        }
        EXPECT_NEAR(static_cast<double>(shifted) / n, c.changed, 0.05);
    }
}

TEST(BotBrainRoute, NoJumpOrDiveBeforeControlOrAfterTheFinishButItSteers) {
    struct Case {
        const char* what;
        bool can_control;
        bool finished;
        bool acts;
    };
    const Case cases[] = {
        {"racing", true, false, true},
        {"countdown", false, false, false},
        {"finished", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stage s([](LaidLevel& l) {
            for (int i = 1; i <= 4; ++i) l.wp(-10.0f * static_cast<float>(i), 2.0f);
            l.finish = -4.5f;  // 3 m ahead: a finish dive is due
        });
        // A raised strip ending 0.5 m ahead: a gap jump is due as well.
        s.h.stage.add_box({0.0f, 4.5f, 5.0f}, {3.0f, 0.5f, 7.0f});
        Racer* r = settled_racer(s, {0.0f, 5.5f, -1.5f});
        r->can_control = c.can_control;
        r->finished = c.finished;
        BotBrain bot(s.h.main, 0.99);
        bool jumped = false;
        bool dived = false;
        for (int i = 0; i < 240; ++i) {
            r->set_position({0.0f, r->position().y, -1.5f});
            r->velocity = {0.0f, 0.0f, -4.0f};
            r->want_jump = r->want_dive = false;
            bot.update(*r, racer_test::DT);
            jumped = jumped || r->want_jump;
            dived = dived || r->want_dive;
            EXPECT_GT(r->move_input.y, 0.0f);
        }
        EXPECT_EQ(jumped, c.acts);
        EXPECT_EQ(dived, c.acts);
        drop(s, r);
    }
}
