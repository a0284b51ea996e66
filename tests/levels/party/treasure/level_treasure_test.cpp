// The treasure hunt as it is built: its settings, the island and bases of each world, the
// mirrored barrels, the chests clear of them, the walls, and the level array on a client.
#include "levels/party/treasure/level_treasure.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "kit/themes.h"
#include "levels/party/arena_checks.h"
#include "levels/party/treasure/treasure_fixture.h"

namespace {

using treasure_test::Treasure;

float flat(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

TEST(LevelTreasure, SetsTheTeamGameSettings) {
    Treasure t(2);
    const LevelTreasure& l = *t.level;
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 0, .round_time = 80.0, .kill_y = -6.0f,
                                    .title = "COMOARA PIRATILOR",
                                    .goal = std::string(Themes::title(2)) + ": Cara cuferele in corabia echipei tale!",
                                    .cam_offset = glm::vec3(0.0f, 9.0f, 9.5f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.5f)});
    EXPECT_EQ(l.score, (std::array<int, 2>{0, 0}));
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(LevelTreasure, EveryWorldDrawsItsIslandBarrelsAndChestsClearOfTheBarrels) {
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        Treasure t(w, 30u + static_cast<uint32_t>(w));
        const LevelTreasure& l = *t.level;
        EXPECT_GE(l.HX, 22.0f);
        EXPECT_LT(l.HX, 26.0f);
        EXPECT_GE(l.HZ, 14.0f);
        EXPECT_LT(l.HZ, 17.0f);
        EXPECT_FLOAT_EQ(l.BASE_X, l.HX - 2.8f);
        EXPECT_EQ(l.base_center(0), glm::vec3(-(l.BASE_X + 1.3f), 0.0f, 0.0f));
        EXPECT_EQ(l.base_center(1), glm::vec3(l.BASE_X + 1.3f, 0.0f, 0.0f));
        // The same world gives the same island on every peer, whatever the round's seed.
        Treasure again(w, 77);
        EXPECT_EQ(again.level->HX, l.HX);
        ASSERT_EQ(again.level->obstacles.size(), l.obstacles.size());
        // 4 to 7 pairs, each barrel mirrored through the centre.
        ASSERT_EQ(l.obstacles.size() % 2, 0u);
        EXPECT_GE(l.obstacles.size(), 8u);
        EXPECT_LE(l.obstacles.size(), 14u);
        for (size_t k = 0; k < l.obstacles.size(); k += 2) {
            const glm::vec3 a = l.obstacles[k].centre;
            EXPECT_EQ(l.obstacles[k + 1].centre, glm::vec3(-a.x, 0.0f, -a.z));
            EXPECT_GE(a.x, 3.5f);
            EXPECT_LT(a.x, l.BASE_X - 3.0f);
            EXPECT_GE(a.z, -l.HZ + 2.0f);
            EXPECT_LT(a.z, l.HZ - 2.0f);
            EXPECT_EQ(l.obstacles[k].radius, 0.75f);
            EXPECT_EQ(again.level->obstacles[k].centre, a);
        }
        ASSERT_EQ(l.chests.size(), 9u);
        for (size_t i = 0; i < 9; ++i) {
            const glm::vec3 p = t.chest(i);
            EXPECT_EQ(l.chests[i].value, i == 8 ? 3 : 1);
            EXPECT_EQ(p.y, 0.0f);
            if (i == 8) {
                EXPECT_EQ(p, glm::vec3(0.0f));
                continue;
            }
            EXPECT_GE(p.x, -l.BASE_X + 5.0f);
            EXPECT_LE(p.x, l.BASE_X - 5.0f);
            EXPECT_GE(p.z, -l.HZ + 2.5f);
            EXPECT_LE(p.z, l.HZ - 2.5f);
            // No chest lies inside or against a barrel, where nobody could reach it.
            for (const auto& b : l.obstacles) EXPECT_GE(flat(p, b.centre), 1.5f) << i;
        }
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(l.spawn_points[i], glm::vec3((i % 2 == 0 ? -1.0f : 1.0f) * (l.BASE_X - 2.0f), 0.5f,
                                                   -4.5f + 3.0f * static_cast<float>(i / 2)));
        }
    }
}

TEST(LevelTreasure, AChestSpotInsideABarrelIsDrawnAgainAndAtWorstLiesOnTheMiddleLine) {
    Treasure t(0);
    LevelTreasure& l = *t.level;
    // Barrels everywhere: every draw is refused and the spot falls back to x = 0.
    l.obstacles.clear();
    for (float x = -30.0f; x <= 30.0f; x += 1.0f) {
        for (float z = -20.0f; z <= 20.0f; z += 1.0f) l.obstacles.push_back({{x, 0.0f, z}, 0.75f});
    }
    EXPECT_EQ(l.draw_spot().x, 0.0f);
    // One barrel: a spot is never within 1.5 m of it.
    l.obstacles = {{{0.0f, 0.0f, 0.0f}, 0.75f}};
    EXPECT_FALSE(l.clear_of_barrels({1.4f, 0.0f, 0.3f}));
    EXPECT_TRUE(l.clear_of_barrels({1.6f, 0.0f, 0.0f}));
}

TEST(LevelTreasure, TheIslandIsSolidWithWallsBarrelsStandAndTheSeaIsNot) {
    Treasure t(0);
    const LevelTreasure& l = *t.level;
    const auto ground = [&t](float x, float z) -> std::optional<float> {
        const auto hit = t.round.h.world.ray({x, 5.0f, z}, {x, -5.0f, z}, LAYER_WORLD);
        return hit ? std::optional<float>(hit->point.y) : std::nullopt;
    };
    const glm::vec3 b = l.obstacles[0].centre;
    const arena_test::FloorProbe rows[] = {
        {0.0f, 0.0f, 0.0f}, {l.HX - 0.1f, l.HZ - 0.1f, 0.0f}, {l.HX + 0.3f, 0.0f, 0.8f}, {0.0f, -(l.HZ + 0.3f), 0.8f},
        {b.x, b.z, 1.3f}, {l.HX + 3.0f, 0.0f, std::nullopt}, {0.0f, l.HZ + 3.0f, std::nullopt},
    };
    arena_test::expect_floor_probes(ground, rows);
}

TEST(LevelTreasure, AClientTakesScoresCarriersAndPlacesBlockByBlock) {
    Treasure host(4);
    Treasure client(4, 11, treasure_test::Role::CLIENT);
    LevelTreasure& h = *host.level;
    LevelTreasure& c = *client.level;
    h.score = {3, 5};
    h.chests[2].carrier = &host.racer(6);
    h.chests[4].node.get()->set_global_position({1.0f, 0.0f, 2.0f});
    const Value a = h.net_level();
    ASSERT_EQ(a.as_array()->size(), 2u + 4u * 9u);
    c.net_level_set(a);
    EXPECT_EQ(c.score, (std::array<int, 2>{3, 5}));
    EXPECT_EQ(c.chests[2].carrier, &client.racer(6));
    EXPECT_EQ(client.chest(4), glm::vec3(1.0f, 0.0f, 2.0f));
    // An index out of range is no carrier; an incomplete last block is left alone.
    Value::Array b = *a.as_array();
    b[2 + 4 * 2] = Value(8);
    b.pop_back();
    c.net_level_set(Value(b));
    EXPECT_EQ(c.chests[2].carrier, nullptr);
    // Shorter than the scores: nothing.
    c.net_level_set(Value(Value::Array{Value(9)}));
    EXPECT_EQ(c.score, (std::array<int, 2>{3, 5}));
}

}  // namespace
