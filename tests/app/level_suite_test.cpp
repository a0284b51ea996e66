// Every registered level, in every world of a world level: built for each role, standing on
// ground, the same network nodes with and without scenery, mirrored on a client with hostile
// values dropped, eight bots to the results by the level's own end rule, and the screenshot plan.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "app/level_suite.h"
#include "engine/physics/physics_types.h"
#include "round/racer/racer.h"
#include "round/switches/shot_plans.h"

namespace {

using level_suite::Case;
using level_suite::Role;
using level_suite::Round;

constexpr double NAN_D = std::numeric_limits<double>::quiet_NaN();
constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();

// No NaN or infinity anywhere in a value.
bool finite(const Value& v) {
    switch (v.type()) {
        case Value::Type::REAL: return std::isfinite(*v.as_real());
        case Value::Type::VEC2: return v.as_vec2().has_value();
        case Value::Type::VEC3: return v.as_vec3().has_value();
        case Value::Type::FLOATS:
            return std::all_of(v.as_floats()->begin(), v.as_floats()->end(), [](float f) { return std::isfinite(f); });
        case Value::Type::ARRAY:
            return std::all_of(v.as_array()->begin(), v.as_array()->end(), [](const Value& e) { return finite(e); });
        case Value::Type::DICT:
            return std::all_of(v.as_dict()->begin(), v.as_dict()->end(), [](const auto& e) { return finite(e.second); });
        default: return true;
    }
}

bool finite(const std::vector<float>& a) {
    return std::all_of(a.begin(), a.end(), [](float f) { return std::isfinite(f); });
}

// Where a point stands: floor under a racer's footprint there (its middle or an edge 0.35 m
// out), found from 1 m above it (slopes rise over their waypoints) to 3 m below.
void expect_on_ground(PhysicsWorld& world, glm::vec3 p, const char* what, size_t i) {
    const glm::vec3 feet[] = {{0.0f, 0.0f, 0.0f}, {0.35f, 0.0f, 0.0f}, {-0.35f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.35f},
                              {0.0f, 0.0f, -0.35f}};
    bool ground = false;
    for (const glm::vec3& f : feet) {
        const glm::vec3 at = p + f;
        ground = ground || world.ray(at + glm::vec3(0.0f, 1.0f, 0.0f), at - glm::vec3(0.0f, 3.0f, 0.0f), LAYER_WORLD);
    }
    EXPECT_TRUE(ground) << what << " " << i << " at " << p.x << " " << p.y << " " << p.z;
}

// What a client shows of its level, to tell whether a hostile value changed anything.
struct Seen {
    size_t children = 0;
    Value level;
    std::vector<float> state;
    bool operator==(const Seen&) const = default;
    friend void PrintTo(const Seen& s, std::ostream* out) {
        *out << s.children << " children, level " << ::testing::PrintToString(s.level.as_array() ? s.level.as_array()->size() : 0u)
             << " fields, state";
        for (float f : s.state) *out << " " << f;
    }
};

Seen seen(const LevelBase& l) { return {l.child_count(), l.net_level(), l.net_state()}; }

class LevelSuite : public ::testing::TestWithParam<Case> {};
class LevelRounds : public ::testing::TestWithParam<Case> {};

TEST_P(LevelSuite, BuildsAsAHostAsAClientAndAsARoomServer) {
    for (Role role : {Role::HOST, Role::CLIENT, Role::ROOM}) {
        SCOPED_TRACE(static_cast<int>(role));
        Round r(GetParam(), role);
        ASSERT_NE(r.main().level(), nullptr);
        EXPECT_EQ(r.main().racers().size(), 8u);
        EXPECT_GT(r.level().child_count(), 0u);
        EXPECT_FALSE(r.level().spawn_points.empty());
        EXPECT_EQ(r.level().is_physics_processing(), role != Role::CLIENT);
        for (int i = 0; i < 60; ++i) r.step();
        EXPECT_NE(r.main().state(), Main::State::RESULTS);
    }
}

TEST_P(LevelSuite, SpawnsCheckpointSpawnsAndWaypointsStandOnGround) {
    Round r(GetParam(), Role::HOST);
    r.h.world.sync();
    const LevelBase& l = r.level();
    for (size_t i = 0; i < l.spawn_points.size(); ++i) expect_on_ground(r.h.world, l.spawn_points[i], "spawn", i);
    // Races bring a fallen racer back at its checkpoint; arenas at a spawn point.
    if (l.mode == LevelMode::RACE) {
        for (size_t i = 0; i < l.checkpoints.size(); ++i) expect_on_ground(r.h.world, l.checkpoints[i].spawn, "checkpoint", i);
    }
    // With paths the bots follow those, each a copy of the waypoints moved onto its lane.
    if (l.paths.empty()) {
        for (size_t i = 0; i < l.waypoints.size(); ++i) expect_on_ground(r.h.world, l.waypoints[i].pos, "waypoint", i);
    }
    for (size_t p = 0; p < l.paths.size(); ++p) {
        SCOPED_TRACE(p);
        for (size_t i = 0; i < l.paths[p].size(); ++i) expect_on_ground(r.h.world, l.paths[p][i].pos, "path point", i);
    }
}

// A room server builds no scenery; its generator and its synchronised nodes must still match a
// peer that draws everything.
TEST_P(LevelSuite, BuildsTheSameNetworkNodesWithAndWithoutScenery) {
    Round full(GetParam(), Role::HOST);
    Round bare(GetParam(), Role::ROOM);
    EXPECT_GT(full.level().child_count(), bare.level().child_count());
    EXPECT_EQ(full.level().net_state(), bare.level().net_state());
    ASSERT_EQ(full.level().net_node_count(), bare.level().net_node_count());
    for (size_t i = 0; i < full.level().net_node_count(); ++i) {
        SCOPED_TRACE(i);
        const auto* a = dynamic_cast<const Node3D*>(full.level().net_node(i));
        const auto* b = dynamic_cast<const Node3D*>(bare.level().net_node(i));
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (a) {
            EXPECT_EQ(a->name(), b->name());
            EXPECT_EQ(a->global_position(), b->global_position());
        }
    }
    EXPECT_EQ(full.h.tree.rng().randf(), bare.h.tree.rng().randf());
}

// Variants of a host event with one field made hostile, and whether the client must drop them.
struct Hostile {
    Value::Array args;
    bool dropped;  // else it may be kept when held to range, but never makes a NaN
};

std::vector<Hostile> hostile_events(const Value::Array& e) {
    std::vector<Hostile> out;
    for (size_t i = 1; i < e.size(); ++i) {
        const auto with = [&](Value v, bool dropped) {
            Value::Array a = e;
            a[i] = std::move(v);
            out.push_back({std::move(a), dropped});
        };
        with(Value(NAN_D), true);
        with(Value("x"), true);
        with(Value(Value::Array{}), true);
        with(Value(1.0e30), false);
        with(Value(-1.0e30), false);
        with(Value(int64_t{1} << 40), false);
        with(Value(int64_t{-1}), false);
    }
    if (e.size() > 1) out.push_back({Value::Array(e.begin(), e.end() - 1), true});
    Value::Array longer = e;
    longer.push_back(Value(1.0));
    out.push_back({longer, false});
    return out;
}

TEST_P(LevelSuite, AClientFollowsTheHostsStateLevelAndEventsAndDropsHostileValues) {
    Round host(GetParam(), Role::HOST);
    Round client(GetParam(), Role::CLIENT);
    LevelBase& hl = host.level();
    LevelBase& cl = client.level();
    ASSERT_EQ(hl.net_node_count(), cl.net_node_count());
    ASSERT_TRUE(host.to_running());
    std::map<std::string, Value::Array> tags;  // the first event of every tag
    for (int i = 0; i < 60 * 8; ++i) {
        host.step();
        client.step();
        for (const Value::Array& e : host.take_events()) {
            ASSERT_FALSE(e.empty());
            ASSERT_NE(e[0].as_text(), nullptr);
            tags.emplace(*e[0].as_text(), e);
            cl.net_event(e);
        }
        if (i % 2 == 1) {
            cl.apply_net_state(hl.net_state());
            cl.net_level_set(hl.net_level());
        }
    }
    cl.apply_net_state(hl.net_state());
    cl.net_level_set(hl.net_level());
    // A client that only mirrors shows the host's level numbers; its nodes take the host's numbers
    // as far as each node's own rules go (a fallen tile is never brought back, and goes on its own
    // clock), and hold them when the same numbers come again.
    Round mirror(GetParam(), Role::CLIENT);
    mirror.level().apply_net_state(hl.net_state());
    mirror.level().net_level_set(hl.net_level());
    EXPECT_EQ(mirror.level().net_level(), hl.net_level());
    const std::vector<float> mirrored = mirror.level().net_state();
    ASSERT_EQ(mirrored.size(), hl.net_state().size());
    EXPECT_TRUE(finite(mirrored));
    mirror.level().apply_net_state(hl.net_state());
    EXPECT_EQ(mirror.level().net_state(), mirrored);

    const Seen before = seen(cl);
    const Value good = hl.net_level();
    std::vector<Value> dropped{Value(3.0), Value("x"), Value()};
    std::vector<Value> held;
    if (const Value::Array* a = good.as_array()) {
        for (size_t i = 0; i < a->size(); ++i) {
            for (const Value& v : {Value(NAN_D), Value("x"), Value(Value::Array{})}) {
                Value::Array b = *a;
                b[i] = v;
                dropped.emplace_back(b);
            }
            for (const Value& v : {Value(1.0e30), Value(-1.0e30), Value(int64_t{1} << 40)}) {
                Value::Array b = *a;
                b[i] = v;
                held.emplace_back(b);
            }
        }
        if (!a->empty()) dropped.emplace_back(Value::Array(a->begin(), a->end() - 1));
    }
    for (const Value& v : dropped) {
        cl.net_level_set(v);
        EXPECT_EQ(seen(cl), before);
    }
    for (const Value& v : held) {
        cl.net_level_set(v);
        EXPECT_TRUE(finite(cl.net_level()));
        EXPECT_TRUE(finite(cl.net_state()));
        cl.net_level_set(good);
    }

    const Seen kept = seen(cl);
    for (const Value::Array& bad : {Value::Array{}, Value::Array{Value(5)}, Value::Array{Value("nosuch"), Value(1.0)}}) {
        cl.net_event(bad);
        EXPECT_EQ(seen(cl), kept);
    }
    for (const auto& [tag, e] : tags) {
        SCOPED_TRACE(tag);
        for (const Hostile& bad : hostile_events(e)) {
            const Seen at = seen(cl);
            cl.net_event(bad.args);
            if (bad.dropped) {
                EXPECT_EQ(seen(cl), at);
            }
            EXPECT_TRUE(finite(cl.net_level()));
            EXPECT_TRUE(finite(cl.net_state()));
        }
    }
    // Last, since a tile held to its range never comes back: hostile numbers for the nodes.
    const std::vector<float> state = cl.net_state();
    const size_t n = state.size();
    for (const std::vector<float>& bad :
         {std::vector<float>(n, NAN_F), std::vector<float>(n + 3, NAN_F), std::vector<float>(n / 2, NAN_F)}) {
        cl.apply_net_state(bad);
        EXPECT_EQ(cl.net_state(), state);
    }
    const float inf = std::numeric_limits<float>::infinity();
    for (const std::vector<float>& bad : {std::vector<float>(n, 1.0e30f), std::vector<float>(n, -1.0e30f),
                                          std::vector<float>(n, inf), std::vector<float>{}}) {
        cl.apply_net_state(bad);
        EXPECT_TRUE(finite(cl.net_state()));
    }
    // The client goes on after all of it.
    for (int i = 0; i < 30; ++i) client.step();
}

// Races: at least half the field finishes. Arenas: the clock ran out with someone standing, or
// the field shrank to what the rule allows.
void expect_end_rule(Main& m) {
    const LevelBase& l = *m.level();
    constexpr double STEP = 1.0 / 60.0;
    switch (l.mode) {
        case LevelMode::RACE:
            EXPECT_GE(m.finish_order().size(), 4u);
            for (const Racer* r : m.finish_order()) {
                EXPECT_GT(r->finish_time, 0.0f);
                // Finished racers stay on the finish platform, past the last checkpoint.
                if (!l.checkpoints.empty() && l.finish_z() && !const_cast<LevelBase&>(l).finish_hooks()) {
                    EXPECT_LT(r->global_position().z, l.checkpoints.back().trigger_z);
                }
            }
            break;
        case LevelMode::SURVIVAL: {
            if (const_cast<LevelBase&>(l).team_rules()) {
                // A team game ends by its clock or by its own rule (its count left falls to 0 once
                // a team has won), and the racers not marked out stand.
                EXPECT_TRUE(m.race_time() >= l.round_time - STEP || m.alive_n() == 0) << m.race_time();
                EXPECT_GE(m._alive().size(), 1u);
                break;
            }
            const int alive = m.alive_n();
            EXPECT_GE(alive, 1);
            EXPECT_TRUE(m.race_time() >= l.round_time - STEP || alive <= std::max(m.q(), 1))
                << m.race_time() << " " << alive;
            break;
        }
        case LevelMode::FINAL: {
            const int alive = m.alive_n();
            EXPECT_TRUE(m.race_time() >= l.round_time - STEP || alive <= 1) << m.race_time() << " " << alive;
            const auto rank = m._ranking();
            ASSERT_EQ(rank.size(), 8u);
            if (alive == 1) {
                EXPECT_FALSE(rank.front()->out);
            }
            break;
        }
    }
}

// Where a course's finishers stand when its round ends: past `z`, and above `y` where the finish
// is raised; the numbers are each course's own.
struct FinishStand {
    std::string_view id;
    float z;
    float y = -std::numeric_limits<float>::infinity();
};

constexpr FinishStand FINISH_STANDS[] = {
    {"candy", -236.0f},          {"cloth", -191.0f, 2.0f},  {"crystal", -195.0f},
    {"desert", -200.0f},         {"ice", -258.0f},          {"islands", -216.0f, 2.0f},
    {"library", -206.0f},        {"neon", -232.5f, 2.0f},   {"space", -260.0f, 2.0f},
    {"steam", -194.0f, 2.0f},    {"toys", std::numeric_limits<float>::infinity(), 2.0f},
};

void expect_finish_stand(std::string_view id, const Main& m) {
    for (const FinishStand& row : FINISH_STANDS) {
        if (row.id != id) continue;
        for (const Racer* r : m.finish_order()) {
            EXPECT_LT(r->global_position().z, row.z);
            EXPECT_GT(r->global_position().y, row.y);
        }
    }
}

TEST_P(LevelRounds, EightBotsReachTheResultsByTheLevelsOwnEndRuleAndTheShotPlanRuns) {
    const Case& c = GetParam();
    Round r(c, Role::HOST);
    Main& m = r.main();
    ASSERT_EQ(m.racers().size(), 8u);
    const double limit = m.level()->round_time > 0.0 ? m.level()->round_time + 20.0 : 300.0;
    ASSERT_TRUE(r.run_until([&] { return m.state() == Main::State::RESULTS; }, static_cast<int>(limit * 60.0)));
    EXPECT_FALSE(r.switches->forced_results());
    expect_end_rule(m);
    expect_finish_stand(c.id, m);

    // The plan's shots fire in its order, each saved; the results shot follows within 3.5 s (at
    // 1.5 s, or up to 2 s later for a moment when nobody on the podium is in the air).
    for (int i = 0; i < 60 * 4 && !r.switches->results_shot_done(); ++i) r.step();
    EXPECT_TRUE(r.switches->results_shot_done());
    std::vector<std::string> planned;
    for (const ShotRow& row : ShotPlans::rows(c.id)) planned.emplace_back(row.name);
    std::vector<std::string> taken;
    for (const std::string& name : r.switches->taken()) {
        if (name.rfind(TestSwitches::RESULTS_SHOT_PREFIX, 0) != 0) taken.push_back(name);
    }
    ASSERT_LE(taken.size(), planned.size());
    if (!planned.empty()) {
        EXPECT_FALSE(taken.empty());
    }
    for (size_t i = 0; i < taken.size(); ++i) {
        EXPECT_EQ(taken[i], planned[i]);
        EXPECT_TRUE(std::filesystem::exists(r.folder / ("shot_" + taken[i] + ".png"))) << taken[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Registered, LevelSuite, ::testing::ValuesIn(level_suite::levels()), level_suite::case_name);
INSTANTIATE_TEST_SUITE_P(Registered, LevelRounds, ::testing::ValuesIn(level_suite::rounds()), level_suite::case_name);

TEST(LevelSuiteCases, CoverEveryRegisteredLevelAndEveryWorldOfAWorldLevel) {
    LevelRegistry app;
    register_levels(app);
    const auto cases = level_suite::levels();
    for (const std::string& id : app.ids()) {
        SCOPED_TRACE(id);
        const auto n = std::count_if(cases.begin(), cases.end(), [&](const Case& c) { return c.id == id; });
        EXPECT_EQ(n, is_variant_level(id) ? 10 : 1);
    }
    EXPECT_GE(cases.size(), 15u + 2u * 9u);
}

TEST(LevelSuiteCases, EveryFinishStandNamesARegisteredLevelOfOneWorld) {
    LevelRegistry app;
    register_levels(app);
    for (const FinishStand& row : FINISH_STANDS) {
        SCOPED_TRACE(row.id);
        const auto ids = app.ids();
        EXPECT_NE(std::find(ids.begin(), ids.end(), row.id), ids.end());
        EXPECT_FALSE(is_variant_level(row.id));
    }
}

}  // namespace
