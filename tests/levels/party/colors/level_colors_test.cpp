// Lucky colours: the stage, the colourings, the call cycle and the network mirror.
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "hazards/falling_tile.h"
#include "levels/party/arena_checks.h"
#include "levels/party/arena_round.h"
#include "levels/party/colors/level_colors.h"

namespace {

using arena_test::ArenaRound;
using Role = ArenaRound::Role;
using Phase = LevelColors::Phase;

ArenaRound round_of(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelColors::ID, [] { return make_level_colors(); }, seed, role);
}

// Counts the 25 tiles and nothing more, because a generated colouring has a 26th entry that holds
// the next colour to be called.
int count_of(const std::vector<int>& cols, int c) {
    return static_cast<int>(std::count(cols.begin(), cols.begin() + 25, c));
}

TEST(LevelColors, BuildsTheSettingsTilesAndSpawnCircle) {
    ArenaRound a = round_of(3);
    auto& l = a.as<LevelColors>();
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 2, .round_time = 70.0, .kill_y = -8.0f,
                                    .cam_offset = glm::vec3(0.0f, 10.0f, 10.5f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.5f)});
    ASSERT_EQ(l.tiles.size(), 25u);
    EXPECT_EQ(l.net_node_count(), 25u);
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        const FallingTile& t = *l.tiles[i].get();
        const glm::vec3 p = t.position();
        // Tiles are numbered along x first, then along z. Tile 7 is at x = −6.6 + 2·3.3 = 0 and z
        // = −6.6 + 3.3 = −3.3. At 3.2 m wide they leave gaps of 0.1 m.
        EXPECT_NEAR(p.x, -6.6f + 3.3f * static_cast<float>(i % 5), 1e-4f);
        EXPECT_NEAR(p.z, -6.6f + 3.3f * static_cast<float>(i / 5), 1e-4f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        EXPECT_EQ(t.size, glm::vec3(3.2f, 0.5f, 3.2f));
        EXPECT_FLOAT_EQ(t.shake_time, 0.5f);
        EXPECT_TRUE(t.respawn);
        // The tiles have no sensor, so standing on one does not start it falling. The level makes
        // them drop when a call ends.
        EXPECT_FALSE(t.sensor.get());
        EXPECT_EQ(t.warn_color, glm::vec4(1.0f));
        // Unshaded, so the colour on screen is the material's own and does not vary with the
        // light.
        EXPECT_EQ(t.mat()->shading, Material::Shading::UNSHADED);
    }
    arena_test::expect_spawn_circle(l, 3.5f);
    EXPECT_EQ(l.sign_mats->albedo, glm::vec4(1.0f));
    EXPECT_EQ(l.target, -1);
    EXPECT_EQ(l.phase, Phase::WAIT);
}

TEST(LevelColors, TheFirstColouringHasFiveOfTheNextColourAndShowsAtOnce) {
    for (uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        ArenaRound a = round_of(seed);
        auto& l = a.as<LevelColors>();
        EXPECT_EQ(count_of(l.tile_col, l._pending_target), 5);
        for (int i = 0; i < 25; ++i) {
            const FallingTile& t = *l.tiles[i].get();
            // The colour is checked in both the tile's field and its material, since it is the
            // material that is drawn.
            EXPECT_EQ(t.color, LevelColors::COLS[l.tile_col[i]]);
            EXPECT_EQ(t.mat()->albedo, t.color);
        }
    }
}

// Nothing is sent between the two rounds. The first colouring comes from the shared seed alone, so
// a client can show it before any event reaches it.
TEST(LevelColors, EveryClientShowsTheHostsFirstColouring) {
    ArenaRound host = round_of(17);
    ArenaRound client = round_of(17, Role::CLIENT);
    const auto& h = host.as<LevelColors>();
    const auto& c = client.as<LevelColors>();
    EXPECT_EQ(h.tile_col, c.tile_col);
    EXPECT_EQ(h._pending_target, c._pending_target);
    for (int i = 0; i < 25; ++i) EXPECT_EQ(c.tiles[i].get()->mat()->albedo, h.tiles[i].get()->mat()->albedo);
    // And the synchronised tiles line up one to one.
    EXPECT_EQ(host.level().net_state(), client.level().net_state());
}

TEST(LevelColors, ANewColouringHoldsExactlyGOfTheNextColour) {
    ArenaRound a = round_of(6);
    auto& l = a.as<LevelColors>();
    // The count must be exact: a chance extra tile of the called colour would make the round
    // easier than intended for its time. Twenty draws for each count make such an extra likely to
    // show up.
    for (int g : {5, 4, 3, 2}) {
        for (int k = 0; k < 20; ++k) {
            SCOPED_TRACE(g);
            const std::vector<int> c = l._random_colors(g);
            ASSERT_EQ(c.size(), 26u);
            EXPECT_EQ(count_of(c, c.back()), g);
            for (int x : c) EXPECT_TRUE(x >= 0 && x < 5);
        }
    }
}

// Follows one full cycle by time: waiting, the call, the drop, and the return. The next colouring
// is chosen when the drop begins but is painted only when the tiles are back, so for a while
// tile_col and the colours on show differ.
TEST(LevelColors, TheCycleCallsDropsAndBringsTheTilesBack) {
    ArenaRound a = round_of(9);
    a.run_to_running();
    auto& l = a.as<LevelColors>();
    const int called = l._pending_target;
    // Copied now because the drop replaces tile_col, and the check of which tiles fell needs the
    // colours that were in force during the call.
    const std::vector<int> before = l.tile_col;
    a.run_for(1.45);
    EXPECT_EQ(l.target, -1);
    a.run_for(0.1);
    // The first call, 1.5 s in.
    EXPECT_EQ(l.target, called);
    EXPECT_EQ(l.phase, Phase::CALL);
    EXPECT_EQ(l.sign_mats->albedo, LevelColors::COLS[called]);
    ASSERT_FALSE(a.log.events.empty());
    EXPECT_EQ(*a.log.events.back()[0].as_text(), "call");
    // rfind with position 0 tests for a prefix. What follows the two spaces is the countdown,
    // which depends on the exact moment.
    EXPECT_EQ(l.status_text().rfind("Stai pe: " + std::string(LevelColors::NAMES[called]) + "!  ", 0), 0u);
    // The call of lerp(4.5, 2.2, k) s ends: the others shake, a new colouring is decided.
    a.run_until([&] { return l.phase == Phase::DROP; }, 60 * 5);
    EXPECT_EQ(*a.log.events.back()[0].as_text(), "colors");
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i);
        const FallingTile& t = *l.tiles[i].get();
        // Tiles of the called colour stay solid, and all the others have left that state as soon
        // as the phase changes.
        EXPECT_EQ(t.state == FallingTile::State::SOLID, before[i] == called);
        // The tiles that stayed up still show the called colour.
        if (before[i] == called) {
            EXPECT_EQ(t.mat()->albedo, LevelColors::COLS[called]);
        }
    }
    // This already counts the next colouring. It is early in the round, so the next colour still
    // gets five tiles.
    EXPECT_EQ(count_of(l.tile_col, l._pending_target), 5);
    a.run_for(4.1);
    // The tiles are all solid again before the phase ends. The drop phase lasts between 4.1 and
    // 4.35 s, so there is ground everywhere before the next wait begins.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(l.tiles[i].get()->state, FallingTile::State::SOLID);
    a.run_for(0.25);
    EXPECT_EQ(l.phase, Phase::WAIT);
    EXPECT_EQ(l.target, -1);
    EXPECT_EQ(*a.log.events.back()[0].as_text(), "back");
    for (int i = 0; i < 25; ++i) EXPECT_EQ(l.tiles[i].get()->mat()->albedo, LevelColors::COLS[l.tile_col[i]]);
    EXPECT_EQ(l.sign_mats->albedo, glm::vec4(1.0f));
}

// The counts match 5 − 3·t/70 rounded to the nearest whole number. At 11.6 s this is 4.503, giving
// 5, and at 11.8 s it is 4.494, giving 4. At 58.4 s it is 2.497, giving 2. The rows sit close to
// two of the switches.
TEST(LevelColors, FewerTilesCarryTheCalledColourAsTheRoundGoesOn) {
    struct Row {
        double t;
        int g;
    };
    for (const Row& r : {Row{5.0, 5}, Row{11.6, 5}, Row{11.8, 4}, Row{20.0, 4}, Row{40.0, 3}, Row{58.4, 2},
                         Row{65.0, 2}}) {
        SCOPED_TRACE(r.t);
        ArenaRound a = round_of(12);
        a.run_to_running();
        auto& l = a.as<LevelColors>();
        // The state is set by hand at the last moment of a call. A step of zero length then ends
        // it without moving the clock, so the count is taken at exactly this time.
        l._t = r.t;
        l.phase = Phase::CALL;
        l.target = 0;
        l._phase_t = 0.0;
        l.physics_process(0.0);
        EXPECT_EQ(l.phase, Phase::DROP);
        EXPECT_EQ(count_of(l.tile_col, l._pending_target), r.g);
    }
}

TEST(LevelColors, SafeTilesAreSolidTilesOfTheCalledColour) {
    ArenaRound a = round_of(13);
    auto& l = a.as<LevelColors>();
    // With no colour called, no tile is a refuge and the answer is empty.
    EXPECT_FALSE(l.safe_tile_near({0.0f, 0.0f, 0.0f}));
    // Taking the colour from tile 0 ensures that the tile asked about is itself a valid answer,
    // and the nearest one.
    l.target = l.tile_col[0];
    int second = 0;
    for (int k = 0; k < 200; ++k) {
        const auto p = l.safe_tile_near(l.tile_centre(0));
        ASSERT_TRUE(p);
        int best = -1;
        for (int i = 0; i < 25; ++i) {
            const glm::vec3 c = l.tile_centre(i);
            // The point is somewhere within 0.9 m of a tile's centre on both axes, and no two of
            // these squares overlap, so it identifies its tile.
            if (std::abs(p->x - c.x) <= 0.9f + 1e-4f && std::abs(p->z - c.z) <= 0.9f + 1e-4f) best = i;
        }
        ASSERT_GE(best, 0);
        EXPECT_EQ(l.tile_col[best], l.target);
        second += best != 0 ? 1 : 0;
    }
    const int same = count_of(l.tile_col, l.target);
    // The choice is random and does not always fall on the nearest tile, which spreads the bots
    // out. Between 61 and 119 of the 200 answers must be another tile. If tile 0 is the sole one
    // of its colour there is no alternative, so the shares are not checked.
    if (same >= 2) {
        EXPECT_GT(second, 60);
        EXPECT_LT(second, 120);
    }
    for (int i = 0; i < 25; ++i)
        if (l.tile_col[i] == l.target) l.tiles[i].get()->drop();
    // The colour still matches, but the dropped tiles are no longer solid, so none qualifies.
    EXPECT_FALSE(l.safe_tile_near({0.0f, 0.0f, 0.0f}));
}

TEST(LevelColors, TheClientMirrorsTheCycleAndDropsHostileValues) {
    ArenaRound host = round_of(21);
    ArenaRound client = round_of(21, Role::CLIENT);
    host.run_to_running();
    auto& h = host.as<LevelColors>();
    auto& c = client.as<LevelColors>();
    host.run_until([&] { return h.phase == Phase::DROP; }, 60 * 10);
    // The host's events are replayed in the order they were sent. They carry the called colour and
    // the next colouring, while the clocks come separately through the level state below.
    for (const Value::Array& e : host.log.events) c.net_event(e);
    EXPECT_EQ(c.target, h.target);
    EXPECT_EQ(c.tile_col, h.tile_col);
    EXPECT_EQ(c._pending_target, h._pending_target);
    EXPECT_EQ(c.sign_mats->albedo, h.sign_mats->albedo);
    c.net_level_set(host.level().net_level());
    EXPECT_DOUBLE_EQ(c._t, h._t);
    EXPECT_DOUBLE_EQ(c._phase_t, h._phase_t);
    EXPECT_EQ(c.phase, Phase::DROP);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<int> kept = c.tile_col;
    Value::Array too_short;
    for (int i = 0; i < 25; ++i) too_short.emplace_back(1);
    Value::Array bad_index = too_short;
    // The list now has the right length of 26, so its one defect is the last entry: 7 is not one
    // of the five colours. The list below likewise fails only because 1.5 is not a whole number.
    bad_index.emplace_back(7);
    Value::Array fraction = too_short;
    fraction.emplace_back(1.5);
    const Value::Array hostile[] = {
        {Value("call"), Value(nan)},     {Value("call"), Value(5)},  {Value("call"), Value(-1)},
        {Value("call"), Value(1.5)},     {Value("call")},            {Value("colors"), Value(too_short)},
        {Value("colors"), Value(bad_index)}, {Value("colors"), Value(fraction)}, {Value("colors"), Value("x")},
        {Value("colors")},               {Value(3)},                 {},
    };
    // A rejected event must leave both the colouring and the call as they were. A list that is
    // applied in part would leave the client's tiles in colours the host does not have.
    for (const Value::Array& e : hostile) c.net_event(e);
    EXPECT_EQ(c.tile_col, kept);
    EXPECT_EQ(c.target, h.target);
    // The states cover a value that is not a number, one far too large, a negative one, a list
    // that is too short, and one that is no list at all. The clock and phase must keep their last
    // good values after each.
    for (const Value& v : {Value(Value::Array{Value(nan), Value(1.0), Value(1.0)}),
                           Value(Value::Array{Value(1.0), Value(1e9), Value(1.0)}),
                           Value(Value::Array{Value(-1.0), Value(1.0), Value(1.0)}), Value(Value::Array{Value(1.0)}),
                           Value("x")}) {
        c.net_level_set(v);
        EXPECT_DOUBLE_EQ(c._t, h._t);
        EXPECT_EQ(c.phase, Phase::DROP);
    }
    // "back" paints and ends the call on the client.
    c.net_event({Value("back")});
    EXPECT_EQ(c.target, -1);
    EXPECT_EQ(c.sign_mats->albedo, glm::vec4(1.0f));
    for (int i = 0; i < 25; ++i) EXPECT_EQ(c.tiles[i].get()->mat()->albedo, LevelColors::COLS[c.tile_col[i]]);
}

TEST(LevelColors, TheStatusLineNamesTheColourUntranslated) {
    ArenaRound a = round_of(2);
    auto& l = a.as<LevelColors>();
    EXPECT_EQ(l.status_text(), "Fii atent la culoarea strigata!");
    // The opening hint ends at 2.5 s exactly: at that time the line is already empty.
    l._t = 2.5;
    EXPECT_EQ(l.status_text(), "");
    l.target = 2;
    l.phase = Phase::CALL;
    // The remaining time is rounded up, so 2.2 s shows as 3. A value slightly below zero, as when
    // a call runs past its end, shows as 0 and not as a negative number.
    l._phase_t = 2.2;
    EXPECT_EQ(l.status_text(), "Stai pe: VERDE!  3");
    l._phase_t = -0.1;
    EXPECT_EQ(l.status_text(), "Stai pe: VERDE!  0");
    l.phase = Phase::DROP;
    EXPECT_EQ(l.status_text(), "");
}

}  // namespace
