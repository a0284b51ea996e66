/*
 * Builds small test courses, lets CourseExtras furnish them, and compares the list in placed()
 * with positions worked out by hand. The cases share path(), a flat floor with evenly spaced
 * waypoints, and lay a slope, a ceiling or a step on it to make a spot unfit. add() runs after the
 * Stage has laid its level, because it looks for spots on the finished course. Its last argument
 * switches the gates on, so the cases about pads and pickups alone pass false.
 */
#include "levels/race_extras/race_extras.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/static_body.h"
#include "hazards/boost_pad.h"
#include "hazards/falling_tile.h"
#include "hazards/low_gate.h"
#include "hazards/pickup.h"
#include "round/course_test_level.h"

namespace {

using course_test::LaidLevel;
using course_test::Stage;
using Kind = CourseExtras::Kind;

// n waypoints every `step` metres from z -2, lanes 3 m wide, on a floor 30 m wide with its top at 0.
LaidLevel::Lay path(int n, float step = 10.0f) {
    // The floor starts at z 8, ten metres before the first waypoint, and ends 20 m past the last
    // when the step is 10. With n = 20 it is 220 m long and reaches z -212, while the last
    // waypoint stands at -192, so no candidate lacks floor for being near an end.
    return [n, step](LaidLevel& l) {
        const float len = step * static_cast<float>(n) + 20.0f;
        l.box({0.0f, 8.0f - len * 0.5f}, 0.0f, {30.0f, 1.0f, len}, {1, 1, 1, 1});
        for (int i = 0; i < n; ++i) l.wp(-2.0f - step * static_cast<float>(i), 3.0f);
    };
}

// Where the gates of path(20) stand.
constexpr float GATE_Z[] = {-62.0f, -162.0f};

int count(const CourseExtras& e, Kind k) {
    int n = 0;
    for (const auto& p : e.placed()) n += p.kind == k ? 1 : 0;
    return n;
}

TEST(CourseExtras, APathOfSevenWaypointsGetsNothing) {
    Stage s(path(7));
    CourseExtras extras;
    extras.add(s.h.main, *s.level, true);
    EXPECT_TRUE(extras.placed().empty());
}

// Seven candidates become five pads and two pickups; the two gates come on top of these, so nine
// things stand on the course.
TEST(CourseExtras, PlacesFivePadsTwoPickupsAndTwoGatesOnAPlainFloor) {
    Stage s(path(20));
    CourseExtras extras;
    extras.add(s.h.main, *s.level, true);
    EXPECT_EQ(count(extras, Kind::PAD), 5);
    EXPECT_EQ(count(extras, Kind::PICKUP), 2);
    EXPECT_EQ(count(extras, Kind::GATE), 2);
    // The indexing below needs two entries, so a shorter list stops the test here instead of being
    // read past its end.
    ASSERT_GE(extras.placed().size(), 2u);
    // Pickups at the second and fifth candidates; pads alternate sides of the lane.
    EXPECT_EQ(extras.placed()[1].kind, Kind::PICKUP);
    // The offset is half the 3 m lane, first to one side and then to the other.
    EXPECT_FLOAT_EQ(extras.placed()[0].at.x, 1.5f);
    EXPECT_FLOAT_EQ(extras.placed()[1].at.x, -1.5f);
    int pads = 0, pickups = 0, gates = 0;
    // placed() is only a record. Counting the level's children by type shows that the matching
    // nodes were really made and hang under the level.
    for (const auto& c : s.level->children()) {
        pads += dynamic_cast<BoostPad*>(c.get()) ? 1 : 0;
        pickups += dynamic_cast<Pickup*>(c.get()) ? 1 : 0;
        gates += dynamic_cast<LowGate*>(c.get()) ? 1 : 0;
    }
    EXPECT_EQ(pads, 5);
    EXPECT_EQ(pickups, 2);
    EXPECT_EQ(gates, 2);
}

// The sink gets a view of the line, so the text is copied into the caller's vector, which comes in
// through the untyped user pointer.
void keep_line(std::string_view line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); }

TEST(CourseExtras, EachGateIsLoggedOnlyWithDiagnostics) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        std::vector<std::string> lines;
        zlog::set_sink(&keep_line, &lines);
        zlog::set_debug(debug);
        Stage s(path(20));
        CourseExtras extras;
        extras.add(s.h.main, *s.level, true);
        // The sink and the debug switch are global. Both are reset before the first ASSERT, since
        // a failing ASSERT leaves the test at once and would leave the sink pointing at a
        // destroyed vector.
        zlog::set_debug(false);
        zlog::set_sink(nullptr, nullptr);
        std::vector<std::string> gates;
        for (const std::string& l : lines) {
            // Laying the course may log other lines, so only those that begin with the gate tag
            // count.
            if (l.rfind("POARTA ", 0) == 0) gates.push_back(l);
        }
        ASSERT_EQ(gates.size(), debug ? 2u : 0u);
        if (debug) {
            EXPECT_NE(gates[0].find("-62.0) lat "), std::string::npos) << gates[0];
            EXPECT_NE(gates[0].find(" lat 4.0"), std::string::npos) << "lane 3 m + 1, at least 4";
        }
    }
}

// For k = 0 the formula gives 2 + 15 * 0.5 / 7 = 3.07, so waypoint 3 at z -32; for k = 6 it gives
// 15.93, cut down to 15, at z -152.
TEST(CourseExtras, CandidatesSpreadOverThePathAndAlternateSides) {
    // Candidate k stands at waypoint int(2 + (n - 5)(k + 0.5) / 7), here n = 20.
    const int waypoint[] = {3, 5, 7, 9, 11, 13, 15};
    for (bool own_pickup : {false, true}) {
        SCOPED_TRACE(own_pickup ? "level has a pickup" : "no pickup of its own");
        Stage s([own_pickup](LaidLevel& l) {
            path(20)(l);
            if (own_pickup) {
                auto* own = l.make_child<Pickup>(HazardEnv{l.main(), l.context().physics, l.context().rng});
                // This lies beside the floor, which spans x -15 to 15 and ends at z 8, so it takes
                // up no candidate's place and matters only by being there.
                own->set_position({20.0f, 0.0f, 20.0f});
            }
        });
        CourseExtras extras;
        extras.add(s.h.main, *s.level, false);
        ASSERT_EQ(extras.placed().size(), 7u);
        for (int k = 0; k < 7; ++k) {
            SCOPED_TRACE(k);
            const CourseExtras::Placed& p = extras.placed()[static_cast<size_t>(k)];
            EXPECT_FLOAT_EQ(p.at.z, -2.0f - 10.0f * static_cast<float>(waypoint[k]));
            EXPECT_FLOAT_EQ(p.at.x, k % 2 == 0 ? 1.5f : -1.5f);
            EXPECT_NEAR(p.at.y, 0.0f, 1e-4f);
            // A level with a pickup of its own keeps all seven spots, but the second and fifth
            // turn into pads.
            const bool pickup = !own_pickup && (k == 1 || k == 4);
            EXPECT_EQ(p.kind, pickup ? Kind::PICKUP : Kind::PAD);
        }
    }
}

TEST(CourseExtras, ALevelWithItsOwnPickupGetsOnlyPads) {
    Stage s([](LaidLevel& l) {
        path(20)(l);
        auto* own = l.make_child<Pickup>(HazardEnv{l.main(), l.context().physics, l.context().rng});
        own->set_position({20.0f, 0.0f, 20.0f});
    });
    CourseExtras extras;
    extras.add(s.h.main, *s.level, false);
    EXPECT_EQ(count(extras, Kind::PAD), 7);
    EXPECT_EQ(count(extras, Kind::PICKUP), 0);
    EXPECT_EQ(count(extras, Kind::GATE), 0);
}

TEST(CourseExtras, CandidatesCloserThanEightMetresKeepOnlyTheFirst) {
    // Candidates stand at waypoints 3 to 15, here z -3.5 to -9.5. The last is 6 m from the first,
    // so each one after the first falls inside the 8 m spacing.
    Stage s(path(20, 0.5f));  // all candidates within 7 m of each other
    CourseExtras extras;
    extras.add(s.h.main, *s.level, false);
    ASSERT_EQ(extras.placed().size(), 1u);
}

TEST(CourseExtras, RefusesSlopesAndScriptedBodies) {
    struct Row {
        const char* what;
        bool slope;
    };
    for (const Row& r : {Row{"slope", true}, Row{"tile", false}}) {
        SCOPED_TRACE(r.what);
        Stage s([&](LaidLevel& l) {
            path(20)(l);
            for (auto& w : l.waypoints) {
                // The waypoints rise 2 m above the plain floor, to the height of the body placed
                // under each. The spots are then judged on that body: a box pitched by 0.4 rad,
                // about 23 degrees, or a level tile that can fall.
                w.pos.y = 2.0f;
                if (r.slope) {
                    auto* body = l.make_child<StaticBody>(*l.context().physics, "slope");
                    body->set_position({0.0f, 1.5f, w.pos.z});
                    body->set_rotation({0.4f, 0.0f, 0.0f});
                    body->add_box({8.0f, 0.5f, 3.0f});
                } else {
                    auto* t = l.make_child<FallingTile>(HazardEnv{l.main(), l.context().physics, l.context().rng});
                    t->set_position({0.0f, 2.0f, w.pos.z});
                    t->setup({1, 1, 1, 1}, {12.0f, 0.4f, 6.0f});
                }
            }
        });
        CourseExtras extras;
        extras.add(s.h.main, *s.level, true);
        EXPECT_TRUE(extras.placed().empty());
    }
}

TEST(CourseExtras, GatesStayClearOfSpawnsCeilingsStepsAndNarrowStrips) {
    struct Row {
        const char* what;
        LaidLevel::Lay extra;
    };
    // Each row spoils both gate places in one way on a course that otherwise gets two gates. The
    // ceiling's underside is at 3.0 - 0.4 = 2.6 m, and the step is half a metre high, 3 m further
    // along the path.
    const Row rows[] = {
        {"spawns", [](LaidLevel& l) {
             for (float z : GATE_Z) l.cp(z + 1.0f, {2.0f, 1.0f, z});
         }},
        {"ceiling", [](LaidLevel& l) {
             for (float z : GATE_Z) l.box({0.0f, z}, 3.0f, {20.0f, 0.4f, 1.0f}, {1, 1, 1, 1});
         }},
        {"step", [](LaidLevel& l) {
             for (float z : GATE_Z) l.box({0.0f, z - 3.0f}, 0.5f, {20.0f, 0.5f, 1.0f}, {1, 1, 1, 1});
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Stage s([&](LaidLevel& l) {
            path(20)(l);
            r.extra(l);
        });
        CourseExtras extras;
        extras.add(s.h.main, *s.level, true);
        EXPECT_EQ(count(extras, Kind::GATE), 0);
    }
    // A strip 3 m wide over a drop: the gate of at least 4 m finds no floor at its sides.
    Stage strip([](LaidLevel& l) {
        // A lane of 1 m would ask for a gate of 2 m, which the minimum raises to 4 m. Its ends lie
        // at x -2 and 2, while the strip stops at -1.5 and 1.5.
        for (int i = 0; i < 20; ++i) l.wp(-2.0f - 10.0f * static_cast<float>(i), 1.0f, 0.0f, 5.0f);
        l.box({0.0f, -92.0f}, 5.0f, {3.0f, 1.0f, 240.0f}, {1, 1, 1, 1});
    });
    CourseExtras extras;
    extras.add(strip.h.main, *strip.level, true);
    EXPECT_EQ(count(extras, Kind::GATE), 0);
    // Pads are still placed, so the missing gates come from the width and not from the whole strip
    // being refused.
    EXPECT_GT(count(extras, Kind::PAD), 0);
}

TEST(CourseExtras, NoGatesWhenAskedForNone) {
    Stage s(path(20));
    CourseExtras extras;
    extras.add(s.h.main, *s.level, false);
    EXPECT_EQ(count(extras, Kind::GATE), 0);
    EXPECT_EQ(extras.placed().size(), 7u);
}

TEST(CourseExtras, GatesStandAcrossTheCourse) {
    Stage s(path(20));
    CourseExtras extras;
    extras.add(s.h.main, *s.level, true);
    size_t g = 0;
    for (const auto& p : extras.placed()) {
        if (p.kind != Kind::GATE) continue;
        // This guards the index into GATE_Z, so a third gate fails the test instead of reading
        // past the array.
        ASSERT_LT(g, std::size(GATE_Z));
        EXPECT_NEAR(p.at.z, GATE_Z[g++], 1e-4);
        EXPECT_NEAR(std::abs(p.yaw), 0.0f, 1e-5);  // the path runs along -z
        EXPECT_FLOAT_EQ(p.width, 4.0f);            // lane 3 + 1
    }
}

}  // namespace
