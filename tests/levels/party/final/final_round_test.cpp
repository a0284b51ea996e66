// Whole finals on the virtual clock: the tiles armed at the start, the bots' round to one
// winner, and the host's tiles mirrored on a client.
#include <algorithm>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "hazards/falling_tile.h"
#include "levels/party/arena_round.h"
#include "levels/party/final/level_final.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;
using arena_test::Role;

ArenaRound jelly(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelFinal::ID, [] { return make_level_final(); }, seed, role);
}

int count_state(const LevelFinal& l, FallingTile::State s) {
    int n = 0;
    for (const auto& layer : l.layers) {
        for (const auto& t : layer) n += t.get()->state == s ? 1 : 0;
    }
    return n;
}

TEST(FinalRound, NothingBreaksInTheCountdownAndTheTilesUnderTheRacersShakeAtTheStart) {
    ArenaRound a = jelly(3);
    auto& l = a.level<LevelFinal>();
    a.h.run_until([&] { return a.main().race_time() > -0.05; }, 60 * 5);
    ASSERT_EQ(a.main().state(), Main::State::COUNTDOWN);
    EXPECT_EQ(count_state(l, FallingTile::State::SOLID), 108);
    for (const Racer* r : a.main().racers()) EXPECT_NEAR(r->global_position().y, 12.0f, 0.1f);
    ASSERT_TRUE(a.to_running());
    a.h.step();
    a.h.step();
    EXPECT_TRUE(l.armed());
    for (const Racer* r : a.main().racers()) {
        const FallingTile* under = l.tile_at(r->global_position());
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->state, FallingTile::State::SHAKING);
    }
    EXPECT_LE(count_state(l, FallingTile::State::SHAKING), 16);
}

TEST(FinalRound, BotRoundsEndWithTheHighestStandingRacerWinningAndTilesGone) {
    arena_test::after_bot_rounds(LevelFinal::ID, [] { return make_level_final(); }, {1u, 2u, 3u}, 60 * 130,
                                 [](ArenaRound& a) {
        Main& m = a.main();
        const auto rank = m._ranking();
        ASSERT_EQ(rank.size(), 8u);
        const Racer* winner = rank.front();
        if (m.alive_n() > 1) {
            // At the time limit the racer standing highest wins.
            EXPECT_GE(m.race_time(), 120.0 - 1e-6);
            for (const Racer* r : m.racers()) {
                if (!r->out) {
                    EXPECT_LE(r->global_position().y, winner->global_position().y + 1e-4);
                }
            }
        } else {
            EXPECT_EQ(m.out_order().size(), 8u - static_cast<size_t>(m.alive_n()));
        }
        EXPECT_FALSE(winner->out && m.alive_n() == 1);
        // Fallen tiles never come back.
        EXPECT_GT(count_state(a.level<LevelFinal>(), FallingTile::State::REMOVED) +
                      count_state(a.level<LevelFinal>(), FallingTile::State::FALLEN),
                  0);
    });
}

TEST(FinalRound, AClientMirrorsTheHostTilesAndDropsHostileNumbers) {
    ArenaRound host = jelly(8);
    ArenaRound client = jelly(8, Role::CLIENT);
    auto& hl = host.level<LevelFinal>();
    auto& cl = client.level<LevelFinal>();
    ASSERT_EQ(hl.net_node_count(), 108u);
    ASSERT_EQ(cl.net_node_count(), 108u);
    ASSERT_TRUE(host.to_running());
    host.h.run_until([&] { return count_state(hl, FallingTile::State::FALLEN) > 0; }, 60 * 5);
    // A client's round follows the host's snapshots; its own steps run no rules.
    for (int i = 0; i < 60 * 4; ++i) client.h.step();
    cl.apply_net_state(hl.net_state());
    EXPECT_FALSE(cl.armed());
    for (size_t li = 0; li < 3; ++li) {
        for (size_t i = 0; i < 36; ++i) {
            const auto hs = hl.layers[li][i].get()->state;
            const auto cs = cl.layers[li][i].get()->state;
            EXPECT_EQ(cs == FallingTile::State::SOLID, hs == FallingTile::State::SOLID) << li << " " << i;
            EXPECT_FALSE(cl.layers[li][i].get()->armed);
        }
    }
    // Garbage numbers are dropped, numbers out of range are held to it (so they never bring a
    // tile back), and a short array sets only the tiles it covers.
    auto states = [&cl] {
        std::vector<FallingTile::State> out;
        for (const auto& layer : cl.layers) {
            for (const auto& t : layer) out.push_back(t.get()->state);
        }
        return out;
    };
    auto before = states();
    ASSERT_EQ(before[2], FallingTile::State::SOLID);
    std::vector<float> bad(108, std::numeric_limits<float>::quiet_NaN());
    bad[1] = -3.0f;
    bad[2] = 1.0e9f;
    bad[3] = std::numeric_limits<float>::infinity();
    cl.apply_net_state(bad);
    auto held = before;
    held[2] = std::max(held[2], FallingTile::State::FALLEN);
    EXPECT_EQ(states(), held);
    before = states();
    cl.apply_net_state(std::vector<float>(3, 2.0f));
    const auto after = states();
    for (size_t i = 0; i < 108; ++i) {
        SCOPED_TRACE(i);
        if (i < 3) {
            EXPECT_GE(static_cast<int>(after[i]), 2);
        } else {
            EXPECT_EQ(after[i], before[i]);
        }
    }
    // A client's own tiles never break under its racers.
    for (int i = 0; i < 30; ++i) client.h.step();
    for (const auto& layer : cl.layers) {
        for (const auto& t : layer) EXPECT_FALSE(t.get()->armed);
    }
}

}  // namespace
