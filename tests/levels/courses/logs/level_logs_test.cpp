/*
 * Builds the log course on its own and checks its layout, the bots' two questions about
 * approaching logs, and the log events between host and client. The course climbs two laps of
 * three slopes toward negative z, and logs roll down against the racers. A host build spawns logs
 * as it steps and records one event for each in `sent`; a client build gets its logs by being
 * handed those events through `net_event`. Each test, and each row of the query tables, starts
 * from a fresh build, because logs stay in the level's list.
 */
#include "levels/courses/logs/level_logs.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/rolling_log.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"

namespace {

// The course built on its own, as a host (events recorded) or as a client.
struct Built : level_test::BuiltLevel<LevelLogs> {
    // With `host` false the tests also call `net_client()` on the level before they hand it any
    // event.
    explicit Built(uint64_t seed = 7, bool host = true) : BuiltLevel({.seed = seed, .host = host}) {}

    // A log of slope 0 moved to (x, y, z) for the bot queries.
    RollingLog* log_at(glm::vec3 at, float r, float half, float speed) {
        // A new log is appended to `logs`, so `back()` is the one just made. It starts on slope 0
        // and is then moved, which lets a test put it at an exact distance from a racer at the
        // origin.
        level->_make_log(0, at.x, r, half, speed);
        RollingLog* log = level->logs.back().get();
        log->set_position(at);
        return log;
    }
};

TEST(LevelLogs, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelLogs& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.record_key, "best_busteni");
    EXPECT_FLOAT_EQ(l.finish_line_z, -310.0f);
    EXPECT_EQ(l.finish_z(), -310.0f);
    EXPECT_FLOAT_EQ(l.kill_y, -12.0f);
    EXPECT_EQ(l.lives, 0);
    EXPECT_EQ(l.round_time, 0.0);
    // The second lap is the first one moved by these numbers: the first slope starts at z = -18
    // and height 0, the fourth at -18 - 142 = -160 and height 20.
    EXPECT_FLOAT_EQ(l.lap_len, 142.0f);
    EXPECT_FLOAT_EQ(l.lap_rise, 20.0f);
    EXPECT_FLOAT_EQ(l.lap_start, -18.0f);
    // Logs come and go during a round, so they travel as events and the course has no numbered
    // network nodes.
    EXPECT_EQ(l.net_node_count(), 0u);
}

TEST(LevelLogs, HasTheSevenCheckpointsAndEightSpawns) {
    Built b;
    struct Row {
        float trigger;
        glm::vec3 spawn;
    };
    // Rows 5 and 6 are rows 1 and 2 moved by one lap: -59 - 142 = -201, with the spawn at y = 7 +
    // 20 = 27. Row 4 spawns 2.5 m before its trigger, on the flat floor ahead of the slope that
    // begins at z = -160.
    const Row rows[] = {{999.0f, {0, 1, -4}},      {-59.0f, {0, 7, -63}},     {-109.0f, {0, 14, -113}},
                        {-151.0f, {0, 21, -155}},  {-160.5f, {0, 21, -158}},  {-201.0f, {0, 27, -205}},
                        {-251.0f, {0, 34, -255}}};
    ASSERT_EQ(b.level->checkpoints.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Checkpoint& c = b.level->checkpoints[i];
        EXPECT_FLOAT_EQ(c.trigger_z, rows[i].trigger);
        EXPECT_EQ(c.spawn, rows[i].spawn);
        const std::optional<float> g = b.ground(c.spawn.x, c.spawn.z);
        ASSERT_TRUE(g.has_value());
        // Spawns hang 1 m above the floor, so the probed height is compared with y - 1.
        EXPECT_NEAR(*g, c.spawn.y - 1.0f, 0.05f);
    }
    course_test::expect_start_grid(b.level->spawn_points);
}

TEST(LevelLogs, LaysTheWaypointsOnTheTrack) {
    Built b;
    const auto& w = b.level->waypoints;
    ASSERT_EQ(w.size(), 33u);
    struct Row {
        size_t i;
        float z, y;
    };
    // Heights on the slopes are held to a tenth of a metre: at z = -148 the slope itself is at 13
    // + 30 * 7 / 32 = 19.5625, and the waypoint has 19.6.
    const Row rows[] = {{0, -12, 0},     {1, -24, 0.9f},  {4, -54, 5.4f},   {5, -63, 6},     {6, -74, 7.0f},
                        {10, -113, 13},  {14, -148, 19.6f}, {15, -155, 20}, {16, -166, 20.9f}, {20, -205, 26},
                        {25, -255, 33},  {29, -290, 39.6f}, {30, -299, 40}, {32, -314, 40}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.i);
        EXPECT_FLOAT_EQ(w[r.i].pos.z, r.z);
        EXPECT_NEAR(w[r.i].pos.y, r.y, 1e-4);
        EXPECT_EQ(w[r.i].pos.x, 0.0f);
        EXPECT_EQ(w[r.i].w, 4.0f);
        // Every waypoint lies on the floor or within a few cm of it.
        const std::optional<float> g = b.ground(0.0f, r.z);
        ASSERT_TRUE(g.has_value());
        // The probe is compared with the height profile, not with the waypoint's own rounded y.
        EXPECT_NEAR(*g, b.level->_hgt(r.z), 0.06f);
    }
    for (size_t i = 1; i < w.size(); ++i) EXPECT_LT(w[i].pos.z, w[i - 1].pos.z);
}

TEST(LevelLogs, BuildsTheSixSlopesOfBothLaps) {
    Built b;
    struct Row {
        float z0, z1, y0, y1, every, speed, big, angle_deg, len;
    };
    // The last two columns follow from the first four: 40 m along z with 6 m of rise gives atan(6
    // / 40) = 8.53 degrees and a length of sqrt(40 * 40 + 6 * 6) = 40.45 m. Within each lap the
    // logs come faster and more often from slope to slope.
    const Row rows[] = {
        {-18, -58, 0, 6, 1.8f, 4.9f, 0.10f, 8.53f, 40.45f},     {-68, -108, 6, 13, 1.5f, 5.7f, 0.32f, 9.93f, 40.61f},
        {-118, -150, 13, 20, 1.2f, 6.6f, 0.42f, 12.34f, 32.76f}, {-160, -200, 20, 26, 1.5f, 5.6f, 0.30f, 8.53f, 40.45f},
        {-210, -250, 26, 33, 1.3f, 6.2f, 0.40f, 9.93f, 40.61f},
        {-260, -292, 33, 40, 1.08f, 7.0f, 0.48f, 12.34f, 32.76f},
    };
    ASSERT_EQ(b.level->slopes.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const LevelLogs::Slope& s = b.level->slopes[i];
        const Row& r = rows[i];
        EXPECT_FLOAT_EQ(s.z1, r.z1);
        EXPECT_FLOAT_EQ(s.y1, r.y1);
        EXPECT_NEAR(s.every, r.every, 1e-5);
        EXPECT_NEAR(s.speed, r.speed, 1e-5);
        EXPECT_NEAR(s.big, r.big, 1e-5);
        EXPECT_NEAR(s.len, r.len, 0.01);
        // With this angle a, the expected `n` is (cos a, sin a) and `down` is (-sin a, cos a) in y
        // and z, so the two are at right angles. On the first slope `down` is about (-0.148,
        // 0.989): it loses height while z grows, back toward the start.
        const float a = glm::radians(r.angle_deg);
        EXPECT_NEAR(s.n.y, std::cos(a), 1e-3);
        EXPECT_NEAR(s.n.z, std::sin(a), 1e-3);
        EXPECT_NEAR(s.down.y, -std::sin(a), 1e-3);
        EXPECT_NEAR(s.down.z, std::cos(a), 1e-3);
        EXPECT_GE(s.t, 0.0f);
        EXPECT_LT(s.t, r.every);
        // The slab's top runs from the lower to the upper edge.
        const float zm = (r.z0 + r.z1) * 0.5f;
        EXPECT_NEAR(b.ground(0.0f, zm).value_or(-99.0f), (r.y0 + r.y1) * 0.5f, 0.03f);
        // One metre up from the lower edge, near the side of the track; on the first slope that is
        // 0 + 6 / 40 = 0.15 m.
        EXPECT_NEAR(b.ground(5.0f, r.z0 - 1.0f).value_or(-99.0f), r.y0 + (r.y1 - r.y0) / std::abs(r.z1 - r.z0), 0.03f);
        // Side walls stand 1 m high on the slope.
        EXPECT_NEAR(b.ground(7.25f, zm).value_or(-99.0f), (r.y0 + r.y1) * 0.5f + 1.0f, 0.05f);
    }
}

TEST(LevelLogs, HeightProfileCoversBothLaps) {
    Built b;
    struct Row {
        float z, h;
    };
    // The rows take in slope edges, slope middles and the flat parts between. For z = -165, 5 m
    // into the fourth slope, the height is 20 + 5 * 6 / 40 = 20.75.
    const Row rows[] = {{0, 0},      {-18, 0},     {-38, 3},    {-58, 6},    {-63, 6},  {-88, 9.5f},
                        {-113, 13},  {-134, 16.5f}, {-155, 20}, {-160, 20}, {-165, 20.75f}, {-300, 40}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.z);
        EXPECT_NEAR(b.level->_hgt(r.z), r.h, 1e-4);
    }
}

TEST(LevelLogs, TheFinishPlatformStandsAtFortyMetres) {
    Built b;
    EXPECT_NEAR(b.ground(0.0f, -310.0f).value_or(-99.0f), 40.0f, 1e-3);
    // The end wall rises 3 m above the platform; the wall behind the start, probed next, is 2 m
    // high.
    EXPECT_NEAR(b.ground(0.0f, -318.5f).value_or(-99.0f), 43.0f, 1e-3);
    EXPECT_NEAR(b.ground(0.0f, 4.25f).value_or(-99.0f), 2.0f, 1e-3);
    // The valley floor below is scenery: nothing solid under the side of the course.
    EXPECT_FALSE(b.ground(30.0f, -150.0f).has_value());
}

TEST(LevelLogs, TwoBuildsFromOneSeedAgree) {
    Built a(11), c(11);
    ASSERT_EQ(a.level->slopes.size(), c.level->slopes.size());
    // Compared exactly, without a tolerance, because two builds from one seed must draw the same
    // values.
    for (size_t i = 0; i < a.level->slopes.size(); ++i) EXPECT_EQ(a.level->slopes[i].t, c.level->slopes[i].t);
    EXPECT_EQ(a.level->net_node_count(), c.level->net_node_count());
    EXPECT_EQ(a.level->children().size(), c.level->children().size());
}

TEST(LevelLogs, SmallLogJumpQuery) {
    struct Row {
        const char* name;
        glm::vec3 log;
        float r;
        bool want;
    };
    // Racer at the origin; a small log at 5 m/s in its lane is reported under 3.6 m ahead.
    const Row rows[] = {
        {"3.5 m ahead", {0, 0, -3.5f}, 0.45f, true},   {"3.7 m ahead", {0, 0, -3.7f}, 0.45f, false},
        {"0.25 m behind", {0, 0, 0.25f}, 0.45f, true}, {"0.35 m behind", {0, 0, 0.35f}, 0.45f, false},
        {"big log", {0, 0, -1.0f}, 0.8f, false},       {"beside the lane", {3.7f, 0, -1.0f}, 0.45f, false},
        {"edge of the lane", {3.5f, 0, -1.0f}, 0.45f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh course for each row, so the log placed by an earlier row cannot answer for this
        // one.
        Built b;
        b.log_at(row.log, row.r, 3.2f, 5.0f);
        EXPECT_EQ(b.level->log_jump({0.0f, 0.0f, 0.0f}, 0.25f), row.want);
    }
}

TEST(LevelLogs, BigLogAheadQuery) {
    struct Row {
        const char* name;
        glm::vec3 log;
        float r;
        std::optional<float> want;
    };
    // The answer is the log's x, not a yes or no: a big log at x = 3.5 gives 3.5. Reach ends just
    // short of 14 m ahead, and between 3.75 and 3.85 m to the side; a log already behind the racer
    // gives nothing.
    const Row rows[] = {
        {"13.9 m ahead", {3.5f, 0, -13.9f}, 0.8f, 3.5f}, {"14 m ahead", {3.5f, 0, -14.0f}, 0.8f, std::nullopt},
        {"0.5 m behind", {3.5f, 0, 0.5f}, 0.8f, std::nullopt}, {"small log", {3.5f, 0, -5.0f}, 0.45f, std::nullopt},
        {"3.75 m across", {3.75f, 0, -5.0f}, 0.8f, 3.75f}, {"3.85 m across", {3.85f, 0, -5.0f}, 0.8f, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Built b;
        b.log_at(row.log, row.r, 3.2f, 5.0f);
        const std::optional<float> got = b.level->big_log_ahead({0.0f, 0.0f, 0.0f});
        // Presence is settled first; the value is compared only when there is one.
        ASSERT_EQ(got.has_value(), row.want.has_value());
        if (got) {
            EXPECT_NEAR(*got, *row.want, 1e-4);
        }
    }
}

TEST(LevelLogs, LogsThatLeftTheirSlopeCountForNeitherQuery) {
    Built b;
    RollingLog* small = b.log_at({0, 0, -2.0f}, 0.45f, 3.2f, 5.0f);
    RollingLog* big = b.log_at({0, 0, -5.0f}, 0.8f, 3.2f, 5.0f);
    // Both logs have to count before their travel is changed, otherwise the negative checks below
    // could pass for another reason.
    ASSERT_TRUE(b.level->log_jump({0, 0, 0}, 0.25f));
    ASSERT_TRUE(b.level->big_log_ahead({0, 0, 0}).has_value());
    // Zero travel already means that the log has left its slope; the big log covers a value below
    // zero.
    small->travel = 0.0f;
    big->travel = -0.1f;
    EXPECT_FALSE(b.level->log_jump({0, 0, 0}, 0.25f));
    EXPECT_FALSE(b.level->big_log_ahead({0, 0, 0}).has_value());
}

TEST(LevelLogs, SpawnerRollsLogsFromTheFirstStepAndDropsFreedOnes) {
    Built b;
    // Three seconds is longer than the longest spawn interval, 1.8 s on the first slope.
    b.step(60 * 3);
    EXPECT_FALSE(b.level->logs.empty());
    // Events stay recorded after their logs are freed, so there may be more events than live logs
    // but not fewer.
    EXPECT_EQ(b.sent.size() >= b.level->logs.size(), true);
    for (const Value& v : b.sent) {
        const Value::Array* a = v.as_array();
        ASSERT_TRUE(a);
        // The six fields are the tag, slope index, x, radius, half length and speed.
        ASSERT_EQ(a->size(), 6u);
        EXPECT_EQ(*(*a)[0].as_text(), "log");
        const float r = static_cast<float>(*(*a)[3].as_real());
        const float half = static_cast<float>(*(*a)[4].as_real());
        const float x = static_cast<float>(*(*a)[2].as_real());
        // Big half-track, short small half-track, or a long small log over the whole width.
        const bool big = r == 0.8f && half == 3.2f && std::abs(x) == 3.5f;
        const bool short_small = r == 0.45f && half == 3.2f && std::abs(x) == 3.5f;
        const bool long_small = r == 0.45f && std::abs(half - 6.7f) < 1e-5f && x == 0.0f;
        EXPECT_TRUE(big || short_small || long_small);
        const int si = static_cast<int>(*(*a)[1].as_int());
        const float base = b.level->slopes[static_cast<size_t>(si)].speed;
        const float speed = static_cast<float>(*(*a)[5].as_real());
        // Each log's speed is its slope's speed give or take a tenth: on the last slope, 7.0 gives
        // 6.3 to 7.7 m/s.
        EXPECT_GE(speed, base * 0.9f - 1e-4f);
        EXPECT_LT(speed, base * 1.1f + 1e-4f);
    }
    // A log on the 32 m last slope at 7 m/s is gone well within 20 s.
    b.step(60 * 20);
    for (const auto& ref : b.level->logs) {
        // The list must hold no reference to a freed log, since code that walks it reads through
        // `get()`.
        ASSERT_TRUE(ref.get());
        // The slowest log, 4.9 * 0.9 = 4.41 m/s on 40.45 m, needs about 9.2 s, so an age of 12 s
        // would mean that a log was not removed.
        EXPECT_LT(ref.get()->age(), 12.0f);
    }
}

TEST(LevelLogs, LogEventsRebuildTheHostsLogsOnAClient) {
    Built host(21), client(21, false);
    client.level->net_client();
    host.step(60 * 2);
    ASSERT_FALSE(host.sent.empty());
    // Handed over in the order sent, which is why event i can be compared with log i below. The
    // client is not stepped, so its logs still stand where they were made.
    for (const Value& v : host.sent) client.level->net_event(*v.as_array());
    // The client runs no spawner of its own.
    EXPECT_TRUE(client.sent.empty());
    ASSERT_EQ(client.level->logs.size(), host.sent.size());
    for (size_t i = 0; i < host.sent.size(); ++i) {
        SCOPED_TRACE(i);
        const Value::Array& a = *host.sent[i].as_array();
        const RollingLog& log = *client.level->logs[i].get();
        const LevelLogs::Slope& s = client.level->slopes[static_cast<size_t>(*a[1].as_int())];
        EXPECT_FLOAT_EQ(log.radius, static_cast<float>(*a[3].as_real()));
        EXPECT_FLOAT_EQ(log.half_len, static_cast<float>(*a[4].as_real()));
        EXPECT_FLOAT_EQ(log.speed, static_cast<float>(*a[5].as_real()));
        EXPECT_FLOAT_EQ(log.global_position().x, static_cast<float>(*a[2].as_real()));
        // A log starts at the slope's upper edge with its centre one radius out along the slope's
        // normal: a big log on the first slope is at about -58 + 0.8 * 0.148 = -57.88.
        EXPECT_NEAR(log.global_position().z, s.z1 + log.radius * s.n.z, 1e-4);
    }
}

TEST(LevelLogs, HostileLogEventsAreDropped) {
    const float nan = std::nanf("");
    // Each full row spoils one field of a good event: a slope index past the end or negative, a
    // NaN x, a huge radius, a negative half length, a huge speed, text in place of the index, an
    // unknown tag. The other two lack the speed or are empty.
    const Value::Array cases[] = {
        {Value("log"), Value(9), Value(0.0), Value(0.45), Value(3.2), Value(5.0)},
        {Value("log"), Value(-1), Value(0.0), Value(0.45), Value(3.2), Value(5.0)},
        {Value("log"), Value(0), Value(nan), Value(0.45), Value(3.2), Value(5.0)},
        {Value("log"), Value(0), Value(0.0), Value(1.0e9), Value(3.2), Value(5.0)},
        {Value("log"), Value(0), Value(0.0), Value(0.45), Value(-3.2), Value(5.0)},
        {Value("log"), Value(0), Value(0.0), Value(0.45), Value(3.2), Value(1.0e6)},
        {Value("log"), Value("0"), Value(0.0), Value(0.45), Value(3.2), Value(5.0)},
        {Value("log"), Value(0), Value(0.0), Value(0.45), Value(3.2)},
        {Value("bomb"), Value(0), Value(0.0), Value(0.45), Value(3.2), Value(5.0)},
        {},
    };
    Built client(3, false);
    client.level->net_client();
    // Counted as well as `logs`, so a refused log that was left in the tree without being listed
    // would also be noticed.
    const size_t children = client.level->children().size();
    for (const Value::Array& c : cases) client.level->net_event(c);
    EXPECT_TRUE(client.level->logs.empty());
    EXPECT_EQ(client.level->children().size(), children);
    // A sound one still goes through.
    client.level->net_event({Value("log"), Value(2), Value(-3.5), Value(0.8), Value(3.2), Value(6.6)});
    EXPECT_EQ(client.level->logs.size(), 1u);
}

}  // namespace
