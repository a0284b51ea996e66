#pragma once

// Network checks that read alike on every course: the same nodes on every peer from one seed, a
// client that takes the host's numbers and drops hostile ones, and a course with no level array
// or events of its own. Header-only, since the test binary takes only *_test.cpp files.
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <set>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/value.h"
#include "round/level/level_base.h"

namespace course_test {

// `nodes` network nodes on `a` and on each of `others`, of the same kinds in the same order.
inline void expect_same_node_kinds(const LevelBase& a, std::initializer_list<const LevelBase*> others, size_t nodes) {
    ASSERT_EQ(a.net_node_count(), nodes);
    for (const LevelBase* o : others) {
        ASSERT_EQ(o->net_node_count(), nodes);
        for (size_t i = 0; i < nodes; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(typeid(*a.net_node(i)), typeid(*o->net_node(i)));
        }
    }
}

// Two host builds from seed 3 give `nodes` network nodes of the same names, kinds and state, and
// a build without scenery the same kinds and the same draws after it.
template <class Built>
void expect_one_network_per_seed(size_t nodes) {
    Built a(3), c(3), bare(3, false, true);
    expect_same_node_kinds(*a.level, {c.level, bare.level}, nodes);
    for (size_t i = 0; i < a.level->net_node_count(); ++i) {
        EXPECT_EQ(a.level->net_node(i)->name(), c.level->net_node(i)->name()) << i;
    }
    EXPECT_EQ(a.level->net_state(), c.level->net_state());
    EXPECT_EQ(bare.tree.rng().randf(), a.tree.rng().randf());
}

// The client takes the host's node numbers, each to 0.1 mm.
inline void expect_takes_host_numbers(LevelBase& client, const LevelBase& host) {
    const std::vector<float> sent = host.net_state();
    client.apply_net_state(sent);
    const std::vector<float> got = client.net_state();
    ASSERT_EQ(got.size(), sent.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], sent[i], 1e-4) << i;
}

// Node numbers that are all NaN or all one infinity, as many as the client holds or `n`, leave
// its state as it was.
inline void expect_hostile_numbers_dropped(LevelBase& client, size_t n = 0) {
    const std::vector<float> kept = client.net_state();
    const float inf = std::numeric_limits<float>::infinity();
    for (size_t size : std::set<size_t>{kept.size(), n == 0 ? kept.size() : n}) {
        for (float bad : {std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
            client.apply_net_state(std::vector<float>(size, bad));
            EXPECT_EQ(client.net_state(), kept) << bad << " x" << size;
        }
    }
}

// Events of no level, or of the wrong types, change nothing on a client.
inline void expect_hostile_events_change_nothing(LevelBase& client) {
    const std::vector<float> kept = client.net_state();
    const Value::Array events[] = {{}, {Value("log"), Value(1)}, {Value(3.0), Value(std::nan(""))}};
    for (const Value::Array& e : events) client.net_event(e);
    EXPECT_EQ(client.net_state(), kept);
}

// A course with no level array or events of its own: the host's array is empty, and hostile
// events and arrays change nothing on a client.
inline void expect_no_level_numbers(const LevelBase& host, LevelBase& client) {
    const Value level = host.net_level();
    ASSERT_NE(level.as_array(), nullptr);
    EXPECT_TRUE(level.as_array()->empty());
    expect_hostile_events_change_nothing(client);
    const std::vector<float> kept = client.net_state();
    client.net_level_set(Value(Value::Array{Value(std::nan(""))}));
    client.net_level_set(Value(Value::Array{Value(std::nan("")), Value("x")}));
    EXPECT_EQ(client.net_state(), kept);
}

// Seed 3 built as a host, as a client and as a host without scenery: `nodes` network nodes of
// the same kinds and state, and the same draws after; after 90 host steps the client takes the
// host's numbers and drops hostile ones, and the course sends no level array or events.
template <class Built>
void expect_client_mirrors_the_host(size_t nodes) {
    Built a(3), c(3, false), bare(3, true, true);
    c.level->net_client();
    expect_same_node_kinds(*a.level, {c.level, bare.level}, nodes);
    EXPECT_EQ(a.level->net_state(), c.level->net_state());
    EXPECT_EQ(a.tree.rng().randf(), bare.tree.rng().randf());
    a.step(90);
    expect_takes_host_numbers(*c.level, *a.level);
    expect_hostile_numbers_dropped(*c.level, nodes);
    expect_no_level_numbers(*a.level, *c.level);
}

// One seed on a peer that draws everything, one without scenery and a room server: `nodes`
// network nodes of the same kinds and state, and the same draws after; the course has no level
// array and sends no event in two seconds.
template <class Built>
void expect_same_nodes_on_every_peer_and_no_events(size_t nodes) {
    Built a({.seed = 3}), bare({.seed = 3, .decor_off = true}), room({.seed = 3, .dedicated = true});
    const double next = a.tree.rng().randf();
    expect_same_node_kinds(*a.level, {bare.level, room.level}, nodes);
    for (Built* o : {&bare, &room}) {
        EXPECT_EQ(o->level->net_state(), a.level->net_state());
        EXPECT_EQ(o->tree.rng().randf(), next);
    }
    ASSERT_NE(a.level->net_level().as_array(), nullptr);
    EXPECT_TRUE(a.level->net_level().as_array()->empty());
    a.step(120);
    EXPECT_TRUE(a.sent.empty());
}

}  // namespace course_test
