/*
 * Checks the lava room without playing a round: its settings, the furniture and spawn points in
 * all ten worlds, the sinking of announced items, the network array and what the player sees in
 * each phase. Tests drive the level by setting its phase and timer directly or by sending it
 * events. Furniture goes through two calm events: the first announces an item, the next sinks it
 * and announces others. Items are named by their index in the furniture list, so peers must build
 * that list in the same order.
 */
#include "levels/party/lava/level_lava.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/environment.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/world_environment.h"
#include "kit/prop_catalogue.h"
#include "kit/themes.h"
#include "levels/built_level.h"
#include "levels/party/arena_checks.h"

namespace {

// The seed is fixed, so any difference between two of these levels comes from the world number or
// the decor switch.
struct Built : level_test::BuiltLevel<LevelLava> {
    explicit Built(int world = 0, bool decor_off = false)
        : BuiltLevel({.seed = 7, .decor_off = decor_off, .world = world, .ground_top = 6.0f}) {}
};

// Builds a calm event: the name followed by a list of item indices. Without indices the list is
// empty but still present, which is valid; an event with no list at all is malformed.
Value calm(std::initializer_list<int64_t> idx) {
    Value::Array list;
    for (int64_t i : idx) list.emplace_back(i);
    return Value(Value::Array{Value("calm"), Value(std::move(list))});
}

TEST(LevelLava, SetsTheArenaSettings) {
    Built b;
    const LevelLava& l = *b.level;
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 3, .round_time = 95.0, .kill_y = -8.0f,
                                    .title = "PODEAUA E LAVA",
                                    .goal = "Poiana: La sirena: sus pe mobila! Feriti-va de bilele de foc!",
                                    .cam_offset = glm::vec3(0.0f, 10.0f, 9.5f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.0f)});
    EXPECT_EQ(l.env.get()->environment().fog_begin, 60.0f);
    EXPECT_EQ(l.HX, 13.0f);
    EXPECT_EQ(l.HZ, 10.0f);
    EXPECT_EQ(l.C_FLOOR, glm::vec4(0.78f, 0.6f, 0.42f, 1.0f));
    EXPECT_EQ(l.C_RWALL, glm::vec4(0.75f, 0.85f, 0.95f, 1.0f));
    EXPECT_EQ(l.phase, LevelLava::CALM);
    // The first calm lasts 4 s, so the first siren comes 4 s into the run.
    EXPECT_EQ(l.phase_t, 4.0);
    EXPECT_EQ(l.waves, 0);
    EXPECT_EQ(l._ball_t, 1.0);
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 1.0f, 0.0f));
    const Value level = l.net_level();
    const Value::Array* net = level.as_array();
    ASSERT_NE(net, nullptr);
    // Four leading values and one sinking flag for each of the 14 items make 18. The leading four
    // are the phase, its timer and two slots for announced items, where -1 means that the slot is
    // free.
    ASSERT_EQ(net->size(), 18u);
    EXPECT_EQ((*net)[0].as_real(), 0.0);
    EXPECT_EQ((*net)[1].as_real(), 4.0);
    EXPECT_EQ((*net)[2].as_real(), -1.0);
    EXPECT_EQ((*net)[3].as_real(), -1.0);
}

TEST(LevelLava, WorldZeroStandsTheTableOfFourteenItems) {
    Built b;
    struct Want {
        float x, z, w, d, top;
        const char* kind;
    };
    // Each row gives the centre on x and z, the width, the depth and the height of the top. The
    // order counts as well, since events refer to items by index.
    const Want want[] = {{-9.0f, -7.0f, 5.0f, 2.0f, 1.0f, "canapea"}, {-2.0f, -7.6f, 3.0f, 1.4f, 1.8f, "dulap"},
                         {4.5f, -7.0f, 3.6f, 2.2f, 0.9f, "pat"},      {10.0f, -6.5f, 2.0f, 2.0f, 1.2f, "fotoliu"},
                         {-10.0f, 0.0f, 2.0f, 2.0f, 1.1f, "fotoliu"}, {-5.0f, -1.5f, 3.0f, 2.0f, 0.8f, "masa"},
                         {0.5f, 1.0f, 1.4f, 1.4f, 0.6f, "perna"},     {4.0f, -1.5f, 2.4f, 1.6f, 0.85f, "masa"},
                         {9.5f, 1.0f, 1.4f, 1.4f, 1.0f, "scaun"},     {-7.5f, 6.0f, 2.6f, 1.6f, 0.7f, "cutie"},
                         {-2.5f, 6.5f, 1.4f, 1.4f, 1.0f, "scaun"},    {2.5f, 6.0f, 1.6f, 1.6f, 0.6f, "perna"},
                         {8.0f, 6.5f, 3.0f, 1.6f, 0.75f, "cutie"},    {0.0f, -4.5f, 1.2f, 1.2f, 1.3f, "taburet"}};
    ASSERT_EQ(b.level->furniture.size(), 14u);
    for (size_t i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        const LevelLava::Item& it = b.level->furniture[i];
        EXPECT_EQ(it.pos, glm::vec3(want[i].x, 0.0f, want[i].z));
        // Items stand on the floor at height 0, so the height of the box and the height of its top
        // are the same number.
        EXPECT_EQ(it.size, glm::vec3(want[i].w, want[i].top, want[i].d));
        EXPECT_EQ(it.top, want[i].top);
        EXPECT_EQ(it.kind, want[i].kind);
        EXPECT_FALSE(it.sinking);
        EXPECT_NEAR(*b.ground(want[i].x, want[i].z), want[i].top, 1e-3);
    }
    // The floor, the walls (the front one low) and nothing solid outside.
    const arena_test::FloorProbe probes[] = {
        {0.0f, 0.0f, 0.0f}, {12.9f, 9.9f, 0.0f}, {13.3f, 0.0f, 4.0f}, {-13.3f, 0.0f, 4.0f}, {0.0f, -10.3f, 4.0f},
        {0.0f, 10.3f, 1.2f}, {16.0f, 0.0f, std::nullopt}, {0.0f, 14.0f, std::nullopt},
    };
    // The room's half sizes are 13 and 10, so 13.3 and 10.3 land on top of the walls: 4 m on three
    // sides, 1.2 m at the front. The points at 16 and 14 are past the walls.
    arena_test::expect_floor_probes([&](float x, float z) { return b.ground(x, z); }, probes);
}

TEST(LevelLava, OtherWorldsDrawTheRoomAndRearrangeTheFurnitureTheSameOnEveryPeer) {
    for (int w = 1; w < 10; ++w) {
        SCOPED_TRACE(w);
        Built a(w);
        // The same world without decor stands for a peer with other graphics settings; everything
        // that affects play must come out equal.
        Built bare(w, true);
        const LevelLava& l = *a.level;
        EXPECT_GE(l.HX, 11.0f);
        EXPECT_LT(l.HX, 14.0f);
        EXPECT_GE(l.HZ, 8.5f);
        EXPECT_LT(l.HZ, 10.5f);
        const ThemeColors& t = Themes::pick(w);
        // The floor is the theme's colour moved 35% of the way to the wood colour of world 0. A
        // theme channel of 0.2 against 0.78 gives 0.2 + 0.58 * 0.35 = 0.403.
        const glm::vec4 floor = t.floor + (glm::vec4(0.78f, 0.6f, 0.42f, 1.0f) - t.floor) * 0.35f;
        EXPECT_NEAR(l.C_FLOOR.r, floor.r, 1e-5);
        EXPECT_NEAR(l.C_FLOOR.g, floor.g, 1e-5);
        EXPECT_NEAR(l.C_FLOOR.b, floor.b, 1e-5);
        EXPECT_EQ(l.C_RWALL, prop_kit::lightened(t.wall, 0.45f));
        // Outside world 0 the number of items varies from 8 to 14, so an index that is valid in
        // one world may be out of range in another.
        ASSERT_LE(l.furniture.size(), 14u);
        EXPECT_GE(l.furniture.size(), 8u);
        ASSERT_EQ(l.furniture.size(), bare.level->furniture.size());
        for (size_t i = 0; i < l.furniture.size(); ++i) {
            const LevelLava::Item& it = l.furniture[i];
            EXPECT_EQ(it.pos, bare.level->furniture[i].pos);
            // No item has its centre within 3.5 m of the middle of the room.
            EXPECT_GT(std::hypot(it.pos.x, it.pos.z), 3.5f);
            // The whole box, not just its centre, keeps 0.6 m from the walls. The 1e-4 is for
            // float rounding.
            EXPECT_LE(std::abs(it.pos.x) + it.size.x * 0.5f, l.HX - 0.6f + 1e-4f);
            EXPECT_LE(std::abs(it.pos.z) + it.size.z * 0.5f, l.HZ - 0.6f + 1e-4f);
            for (size_t j = 0; j < i; ++j) {
                const LevelLava::Item& o = l.furniture[j];
                // Two items need a gap of 1.4 m on at least one axis, not on both. Boxes 3 m and 2
                // m wide are apart on x once their centres are 2.5 + 1.4 = 3.9 m from each other,
                // however close they are on z.
                const bool apart = std::abs(it.pos.x - o.pos.x) >= (it.size.x + o.size.x) * 0.5f + 1.4f - 1e-4f ||
                                   std::abs(it.pos.z - o.pos.z) >= (it.size.z + o.size.z) * 0.5f + 1.4f - 1e-4f;
                EXPECT_TRUE(apart) << i << " " << j;
            }
        }
        EXPECT_EQ(l.spawn_points, bare.level->spawn_points);
        // Equal generator states show that placing the furniture used the same draws with and
        // without decor, so later draws agree too.
        EXPECT_EQ(l.rng.state(), bare.level->rng.state());
    }
}

// Mended: the spawn ellipse could start a racer inside or against furniture.
TEST(LevelLava, NoFurnitureCoversASpawnPointInAnyWorld) {
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        Built b(w);
        const LevelLava& l = *b.level;
        ASSERT_EQ(l.spawn_points.size(), 8u);
        for (size_t s = 0; s < 8; ++s) {
            const glm::vec3 p = l.spawn_points[s];
            EXPECT_EQ(p.y, 0.5f);
            // The racer's radius is kept free, so that nobody starts partly inside a wall.
            EXPECT_LE(std::abs(p.x), l.HX - 0.4f);
            EXPECT_LE(std::abs(p.z), l.HZ - 0.4f);
            for (const LevelLava::Item& it : l.furniture) {
                // The racer's capsule is 0.4 m round.
                const bool inside = std::abs(p.x - it.pos.x) < it.size.x * 0.5f + 0.4f &&
                                    std::abs(p.z - it.pos.z) < it.size.z * 0.5f + 0.4f;
                // The item's box is widened by the racer's radius on each side, so a racer that
                // would merely touch the furniture counts as inside it.
                EXPECT_FALSE(inside) << "spawn " << s << " in " << it.kind;
            }
            // The same asked of the physics world: the ground under the spawn is the floor, not
            // the top of something solid.
            EXPECT_NEAR(*b.ground(p.x, p.z), 0.0f, 1e-3) << s;
        }
    }
    // In world 0 only the two against the tables move, out past their near sides.
    Built b;
    const auto& sp = b.level->spawn_points;
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const double a = 2.0 * 3.14159265358979 * i / 8.0 + 0.2;
        // The plain ellipse before any point is moved: 4.5 m on x, 3 m on z, centred 1.5 m towards
        // the front. Point 0 is at about (0.89, 4.44).
        const glm::vec3 ring(static_cast<float>(4.5 * std::sin(a)), 0.5f, static_cast<float>(3.0 * std::cos(a) + 1.5));
        // Point 3 would be at about (2.49, -1.0). The table centred at x = 4 is 2.4 m wide and
        // starts at 2.8, or at 2.4 with the racer's radius, so the point has to move. Point 5
        // meets the other table in the same way.
        if (i == 3 || i == 5) {
            EXPECT_GT(glm::length(sp[static_cast<size_t>(i)] - ring), 0.2f);
            EXPECT_LT(glm::length(sp[static_cast<size_t>(i)] - ring), 0.5f);
        } else {
            EXPECT_NEAR(glm::length(sp[static_cast<size_t>(i)] - ring), 0.0f, 1e-4);
        }
    }
}

TEST(LevelLava, ACalmEventSinksTheAnnouncedItemsAndAnnouncesTheNextOnlyWhenItIsWhole) {
    Built b(0, false);
    LevelLava& l = *b.level;
    l.net_event(*calm({2, 5}).as_array());
    EXPECT_EQ(l._next, (std::vector<int>{2, 5}));
    // Items 2 and 5 start to sink only now, when the next calm arrives; until then they were
    // merely announced.
    l.net_event(*calm({7}).as_array());
    EXPECT_TRUE(l.furniture[2].sinking);
    EXPECT_TRUE(l.furniture[5].sinking);
    EXPECT_EQ(l._next, (std::vector<int>{7}));
    // In order: an index past the list, a duplicate, more than two items, a negative index, a
    // number in place of the list, a fraction as index, and no list. An event has to be checked
    // completely before it changes anything.
    for (const Value& bad : {calm({99}), calm({1, 1}), calm({1, 2, 3}), calm({-1}),
                             Value(Value::Array{Value("calm"), Value(1.5)}),
                             Value(Value::Array{Value("calm"), Value(Value::Array{Value(1.5)})}),
                             Value(Value::Array{Value("calm")})}) {
        l.net_event(*bad.as_array());
        EXPECT_EQ(l._next, (std::vector<int>{7}));
        // A refused calm must not sink the item already announced either, or this peer would lose
        // a piece of furniture that the others still have.
        EXPECT_FALSE(l.furniture[7].sinking);
    }
    // An empty announcement is a calm with nothing to announce.
    l.net_event(*calm({}).as_array());
    // The empty list is accepted, so item 7 sinks as announced and nothing follows it.
    EXPECT_TRUE(l.furniture[7].sinking);
    EXPECT_TRUE(l._next.empty());
}

TEST(LevelLava, ASinkingItemGoesDownAtHalfAMetreASecondToHalfAMetreBelowTheFloor) {
    Built b;
    LevelLava& l = *b.level;
    l.net_event(*calm({1}).as_array());
    // The second calm is what sets item 1 sinking; the first one only announced it.
    l.net_event(*calm({}).as_array());
    ASSERT_TRUE(l.furniture[1].sinking);
    b.step(60);
    // The ground query reads the physics world, so the moved body has to be synced into it first.
    b.world.sync();
    EXPECT_NEAR(l.furniture[1].sink, 0.5f, 1e-3);
    // The body's position is its centre, 0.9 m up for an item 1.8 m high. After one second both
    // the centre and the top are 0.5 m lower.
    EXPECT_NEAR(l.furniture[1].body.get()->position().y, 0.9f - 0.5f, 1e-3);
    EXPECT_NEAR(*b.ground(-2.0f, -7.6f), 1.3f, 1e-3);
    // The 1.8 m wardrobe is down after 4.6 s and stays there.
    b.step(60 * 4);
    // The sink stops at the item's height plus half a metre: 1.8 + 0.5 = 2.3. Five seconds have
    // been stepped in all, so without that limit it would read 2.5.
    EXPECT_NEAR(l.furniture[1].sink, 2.3f, 1e-4);
    b.world.sync();
    // With its top half a metre under the floor, the item no longer holds anyone up; the query
    // finds the floor.
    EXPECT_NEAR(*b.ground(-2.0f, -7.6f), 0.0f, 1e-3);
    EXPECT_FALSE(l.furniture[0].sinking);
    EXPECT_EQ(l.furniture[0].sink, 0.0f);
}

TEST(LevelLava, TheLevelArrayCarriesPhaseTimerSinkListAndSinkingFlags) {
    Built host;
    Built client(0, false);
    host.level->phase = LevelLava::WARN;
    host.level->phase_t = 1.25;
    // After these two calms item 4 is sinking while 3 and 9 are announced, so the array has
    // something in both parts. The phase set above stays as it is.
    host.level->net_event(*calm({4}).as_array());
    host.level->net_event(*calm({3, 9}).as_array());
    client.level->net_level_set(host.level->net_level());
    EXPECT_EQ(client.level->net_level(), host.level->net_level());
    EXPECT_EQ(client.level->phase, LevelLava::WARN);
    EXPECT_EQ(client.level->_next, (std::vector<int>{3, 9}));
    EXPECT_TRUE(client.level->furniture[4].sinking);
    // Too short, or an index beyond the room: ignored whole.
    const Value before = client.level->net_level();
    // Three values do not even fill the four leading slots. The phase in the first one must not be
    // taken over on its own.
    client.level->net_level_set(Value(Value::Array{Value(2), Value(1.0), Value(-1)}));
    Value::Array far = *host.level->net_level().as_array();
    // With 14 items the last index is 13, so 14 is the first one out of range. The rest of the
    // array is valid, yet none of it may be applied.
    far[2] = Value(int64_t{14});
    client.level->net_level_set(Value(far));
    EXPECT_EQ(client.level->net_level(), before);
}

TEST(LevelLava, TheFloorShowsThePhaseInItsOneMaterialAndAnnouncedItemsBlink) {
    Built b;
    LevelLava& l = *b.level;
    // The colours are written in process(), so a phase set by hand shows only after the next call.
    l.process(0.01);
    EXPECT_EQ(l.floor_mat->shading, Material::Shading::LIT);
    EXPECT_EQ(l.floor_mat->albedo, l.C_FLOOR);
    l.phase = LevelLava::LAVA;
    l.process(0.01);
    EXPECT_EQ(l.floor_mat->shading, Material::Shading::UNSHADED);
    // The lava's green channel is only bounded here, because the colour changes with time.
    EXPECT_GE(l.floor_mat->albedo.g, 0.42f);
    EXPECT_LE(l.floor_mat->albedo.g, 0.75f);
    l.phase = LevelLava::WARN;
    l.net_event(*calm({6}).as_array());
    bool tinted = false;
    bool plain = false;
    std::vector<float> greens;
    // Twenty frames of 1/30 s are two thirds of a second, long enough to catch the item both
    // tinted and plain.
    for (int i = 0; i < 20; ++i) {
        l.process(1.0 / 30.0);
        greens.push_back(l.floor_mat->albedo.g);
        const glm::vec4 c = l.furniture[6].mesh.get()->material()->albedo;
        tinted = tinted || c == glm::vec4(1.0f, 0.45f, 0.45f, 1.0f);
        plain = plain || c == glm::vec4(1.0f);
        // Item 5 is not announced and must stay white throughout, which would fail if the items
        // shared one material.
        EXPECT_EQ(l.furniture[5].mesh.get()->material()->albedo, glm::vec4(1.0f));
    }
    EXPECT_TRUE(tinted);
    EXPECT_TRUE(plain);
    // During the warning the floor switches between two mixes of its own green, 0.6, and the
    // lava's 0.42: 70% of the way gives 0.474, 25% gives 0.555. No value in between may appear.
    const float hot = 0.6f + (0.42f - 0.6f) * 0.7f;
    const float warm = 0.6f + (0.42f - 0.6f) * 0.25f;
    for (float g : greens) EXPECT_TRUE(std::abs(g - hot) < 1e-4f || std::abs(g - warm) < 1e-4f) << g;
}

TEST(LevelLava, TheTextsAndTheLampFollowThePhase) {
    Built b;
    LevelLava& l = *b.level;
    EXPECT_EQ(l.status_text(), "Podeaua e rece. Schimba mobila!");
    EXPECT_EQ(l.signal_state(), SignalState::GO);
    l.net_event(*calm({6}).as_array());
    // An announcement changes the text while the phase is still calm, so the status depends on the
    // announced list as well as on the phase.
    EXPECT_EQ(l.status_text(), "Mobila care clipeste se scufunda!");
    l.phase = LevelLava::WARN;
    l.phase_t = 2.2;
    // The remaining seconds are rounded up: 2.2 shows 3 and 0.9 shows 1, so the countdown does not
    // show 0 while time is left.
    EXPECT_EQ(l.status_text(), "SIRENA! Sus pe mobila! 3");
    EXPECT_EQ(l.center_text(), "");
    EXPECT_EQ(l.signal_state(), SignalState::WARN);
    l.phase_t = 0.9;
    EXPECT_EQ(l.status_text(), "SIRENA! Sus pe mobila! 1");
    EXPECT_EQ(l.center_text(), "LAVA!");
    l.phase = LevelLava::LAVA;
    EXPECT_EQ(l.status_text(), "PODEAUA E LAVA! Nu cobori!");
    // The timer still reads 0.9, but the big text belongs to the warning phase only and is gone
    // once the lava is there.
    EXPECT_EQ(l.center_text(), "");
    EXPECT_EQ(l.signal_state(), SignalState::STOP);
}

}  // namespace
