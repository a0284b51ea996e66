// The bubble battle as it is built: its settings and worlds, the cells, the starting stacks, the
// stack codes, and the level array on a client.
#include "levels/party/bule/level_bule.h"

#include <cmath>

#include <gtest/gtest.h>

#include "kit/themes.h"
#include "levels/party/arena_checks.h"
#include "levels/party/bule/bule_fixture.h"
#include "round/switches/shot_plans.h"

namespace {

using bule_test::Bule;
using Stack = LevelBule::Stack;

// Slots start at -1, the mark for empty, so a short list leaves the rest of the stack empty.
// Entries go in from slot 0 without a bounds check, so pass at most twelve.
Stack of(std::initializer_list<int> entries) {
    Stack s;
    s.fill(-1);
    size_t k = 0;
    for (int c : entries) s[k++] = c;
    return s;
}

TEST(LevelBule, SetsTheTeamGameSettingsWithSaveNamesOfItsOwn) {
    Bule b(5);
    const LevelBule& l = *b.level;
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 0, .round_time = 150.0, .kill_y = -4.0f,
                                    .title = "BULE",
                                    .goal = std::string(Themes::title(5)) +
                                            ": Trage bula in culoarea ei: 3 la fel se sparg!",
                                    .cam_offset = glm::vec3(0.0f, 4.5f, 12.5f),
                                    .cam_look = glm::vec3(0.0f, 5.2f, -2.0f)});
    // The bubble shooter keeps "zibo_bule.cfg" (section "bule") and the picture "bule": the
    // arena's record key and pictures are named apart from them.
    EXPECT_EQ(l.record_key, "best_bataie_bule");
    // Goes through the level's whole picture list, so a row added later under the plain name fails
    // here too.
    for (const ShotRow& row : ShotPlans::rows(LevelBule::ID)) EXPECT_NE(std::string(row.name), "bule");
    const glm::vec3 spawns[] = {{-8.65f, 0.5f, 1.2f},  {1.85f, 0.5f, 1.2f},   {-6.95f, 0.5f, 1.2f}, {3.55f, 0.5f, 1.2f},
                                {-5.25f, 0.5f, -1.2f}, {5.25f, 0.5f, -1.2f}, {-3.55f, 0.5f, -1.2f}, {6.95f, 0.5f, -1.2f}};
    ASSERT_EQ(l.spawn_points.size(), 8u);
    // Distance with a small tolerance, because the spawn coordinates are floats. The index is
    // printed to show which of the eight is off.
    for (size_t i = 0; i < 8; ++i) EXPECT_LT(glm::length(l.spawn_points[i] - spawns[i]), 1e-4f) << i;
    EXPECT_EQ(l.ceil_y, (std::array<float, 2>{11.0f, 11.0f}));
    EXPECT_EQ(l.winner, -1);
}

// Worlds 0 to 9 are built in turn. Colours go from 3 to 4 at world 2, while depth goes from 4 to 5
// one world later, at world 3.
TEST(LevelBule, EachWorldSetsColoursDepthAndSinkingAndBothFieldsStartAlike) {
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        Bule b(w);
        const LevelBule& l = *b.level;
        EXPECT_EQ(l.ncol, w <= 1 ? 3 : 4);
        if (w == 0) {
            EXPECT_EQ(l.fall_speed, 0.03f);
        } else {
            EXPECT_GE(l.fall_speed, 0.028f);
            EXPECT_LT(l.fall_speed, 0.045f);
        }
        const int depth = w <= 2 ? 4 : 5;
        // Both teams must get identical stacks, so the loop below only needs to look at field 0.
        EXPECT_EQ(l.stacks[0], l.stacks[1]);
        for (const Stack& s : l.stacks[0]) {
            // bottom() gives the index of the lowest bubble, so adding one turns it into a length.
            // Depth 4 allows lengths 3 and 4, and the slots past the length must hold -1.
            const int len = LevelBule::bottom(s) + 1;
            EXPECT_TRUE(len == depth || len == depth - 1) << len;
            for (int k = 0; k < 12; ++k) {
                const int c = s[static_cast<size_t>(k)];
                if (k < len) {
                    EXPECT_GE(c, 0);
                    EXPECT_LT(c, l.ncol);
                } else {
                    EXPECT_EQ(c, -1);
                }
            }
        }
        // No starting stack comes near the line: a full stack of 4 ends 7.58 m up.
        Bule again(w, 55);
        // A second fixture with another second argument must give the same stacks and speed, so
        // these depend on the world alone. Exact comparison is right because nothing has run yet.
        EXPECT_EQ(again.level->stacks, l.stacks);
        EXPECT_EQ(again.level->fall_speed, l.fall_speed);
    }
    Bule b(0);
    // Index 3 is the fourth bubble. Its centre is 8.00 m up, and 0.42 m below that is 7.58, well
    // under the ceiling at 11.
    EXPECT_NEAR(b.level->bubble_y(0, 3) - 0.42f, 7.58f, 1e-4);
}

TEST(LevelBule, CellsLieInTwoFieldsOfFiveByFour) {
    const float xs[2][5] = {{-8.65f, -6.95f, -5.25f, -3.55f, -1.85f}, {1.85f, 3.55f, 5.25f, 6.95f, 8.65f}};
    const float zs[4] = {-2.55f, -0.85f, 0.85f, 2.55f};
    for (int t = 0; t < 2; ++t) {
        for (int i = 0; i < 5; ++i) {
            for (int j = 0; j < 4; ++j) {
                const glm::vec3 c = LevelBule::_cell_center(t, i, j);
                EXPECT_NEAR(c.x, xs[t][i], 1e-4);
                EXPECT_NEAR(c.z, zs[j], 1e-4);
                // Cells are 1.7 m apart, so a cell reaches 0.85 m from its centre. The 0.8 m
                // offsets stay just inside, and the 7 m lift shows that height plays no part in
                // the lookup.
                EXPECT_EQ(LevelBule::cell_at(c + glm::vec3(0.8f, 7.0f, -0.8f)), (std::array<int, 3>{t, i, j}));
            }
        }
    }
    // Points outside both fields: the gap between them, 0.1 m past the left edge at -9.5, 0.1 m
    // past the front edge at z = 3.4, 0.1 m short of the right field's edge at x = 1.0, and a NaN,
    // which must not turn into an index.
    for (const glm::vec3 p : {glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(-9.6f, 0.0f, 0.0f), glm::vec3(5.0f, 0.0f, 3.5f),
                              glm::vec3(0.9f, 0.0f, 0.0f), glm::vec3(NAN, 0.0f, 0.0f)}) {
        EXPECT_EQ(LevelBule::cell_at(p), std::nullopt);
    }
}

// A digit is the entry plus one, so empty is 0 and colour 3 is 4. Entry 0 carries the weight 5^11
// = 48828125. In {2, -1, 1} the digits are 3, 0 and 2, and the 2 stands at 5^9 = 1953125.
TEST(LevelBule, StackCodesAreTwelveBaseFiveDigitsEntryZeroFirst) {
    EXPECT_EQ(LevelBule::code_of(of({})), 0.0);
    EXPECT_EQ(LevelBule::code_of(of({0})), 48828125.0);
    EXPECT_EQ(LevelBule::code_of(of({2, -1, 1})), 3.0 * 48828125.0 + 2.0 * 1953125.0);
    const Stack full = of({3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3});
    // Twelve digits of 4 make 5^12 - 1, the largest valid code.
    EXPECT_EQ(LevelBule::code_of(full), 244140624.0);
    // The middle stack has a gap, so the round trip also proves that an empty slot between bubbles
    // survives.
    for (const Stack& s : {of({}), of({1, 2, 0, -1, 3}), full}) EXPECT_EQ(LevelBule::stack_of(LevelBule::code_of(s)), s);
}

TEST(LevelBule, AClientTakesCeilingsStacksAndColoursAndIgnoresAShortArray) {
    Bule host(6);
    Bule client(6, 11, bule_test::Role::CLIENT);
    LevelBule& h = *host.level;
    LevelBule& c = *client.level;
    ASSERT_TRUE(host.to_running());
    // Both heights are exact in binary, so the client can be compared for equality after the trip
    // through Value.
    h.ceil_y = {9.5f, 10.25f};
    h.stacks[1][7] = of({2, 2, 1});
    h.winner = 0;
    const Value a = h.net_level();
    // Two ceilings, forty stacks (two fields of 5 by 4) and the winner add up to 43, and the eight
    // racers account for the rest.
    ASSERT_EQ(a.as_array()->size(), 43u + 8u);
    c.net_level_set(a);
    EXPECT_EQ(c.ceil_y, h.ceil_y);
    EXPECT_EQ(c.stacks, h.stacks);
    EXPECT_EQ(c.winner, 0);
    EXPECT_TRUE(c.field_dirty(1));
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(c.colour_of(client.racer(i)), h.colour_of(host.racer(i)));
    Value::Array short_one = *a.as_array();
    // One entry under the 43 is enough to have the array refused as a whole: the changed ceiling
    // in slot 0 must not get through, and 9.5 stays.
    short_one.resize(42);
    h.ceil_y = {1.0f, 1.0f};
    short_one[0] = Value(1.0);
    c.net_level_set(Value(short_one));
    EXPECT_EQ(c.ceil_y[0], 9.5f);
    Value::Array bad = *a.as_array();
    // 5^12 is one more than the largest code, so it cannot be read as twelve digits. The client
    // has to keep the stacks it already holds.
    bad[5] = Value(244140625.0);
    c.net_level_set(Value(bad));
    EXPECT_EQ(c.stacks, host.level->stacks);
}

}  // namespace
