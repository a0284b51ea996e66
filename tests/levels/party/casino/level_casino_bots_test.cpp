// The roulette's chips and the hooks its perch bots ask.
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "hazards/bomb.h"
#include "hazards/falling_tile.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_round.h"
#include "levels/party/casino/level_casino.h"

namespace {

using arena_test::ArenaRound;
using Phase = LevelCasino::Phase;

// The step passed to physics_process by hand. Expected values that depend on the clock after such
// a step must add it too.
constexpr double DT = 1.0 / 60.0;

ArenaRound round_of(uint32_t seed) {
    return ArenaRound(LevelCasino::ID, [] { return make_level_casino(); }, seed, ArenaRound::Role::HOST);
}

// Counts by the tag in entry 0. The tag is dereferenced unchecked, so it relies on the host
// logging events that start with text.
int chip_events(const ArenaRound& a) {
    int n = 0;
    for (const Value::Array& e : a.log.events) n += *e[0].as_text() == "chip" ? 1 : 0;
    return n;
}

TEST(LevelCasino, MakesPerchBotsForItsBotRacers) {
    ArenaRound a = round_of(2);
    for (const Racer* r : a.main().racers()) {
        // The player's racer is skipped: only bot racers are required to have a brain.
        if (r->is_player) continue;
        ASSERT_NE(r->brain, nullptr);
        EXPECT_EQ(r->brain->kind(), "perch");
        ASSERT_NE(PerchBrain::of(*r), nullptr);
    }
    EXPECT_TRUE(a.as<LevelCasino>().offers_flee());
    EXPECT_FALSE(a.as<LevelCasino>().offers_jump());
}

TEST(LevelCasino, TheFirstChipComesAtFourteenSecondsThenEverMoreOften) {
    ArenaRound a = round_of(7);
    auto& l = a.as<LevelCasino>();
    a.run_to_running();
    // Stops just short of 14 s to prove that nothing came early; the wait that follows then
    // catches the step that throws the chip.
    a.run_for(13.95);
    EXPECT_EQ(chip_events(a), 0);
    EXPECT_TRUE(l.chips.empty());
    ASSERT_TRUE(a.run_until([&] { return chip_events(a) == 1; }, 10));
    EXPECT_NEAR(l._t, 14.0, 0.02);
    ASSERT_EQ(l.chips.size(), 1u);
    const Bomb& chip = *l.chips.front().get();
    EXPECT_TRUE(chip.heavy.has_value());
    EXPECT_FALSE(chip.icicle);
    EXPECT_TRUE(chip.host);
    EXPECT_FLOAT_EQ(chip.delay, 1.3f);
    EXPECT_EQ(chip.parent(), &l);
    // The event holds the tag, x and z. A client places its copy from these two numbers, so they
    // must match the host's chip.
    const Value::Array& e = a.log.events.back();
    ASSERT_EQ(e.size(), 3u);
    EXPECT_FLOAT_EQ(static_cast<float>(*e[1].as_real()), chip.global_position().x);
    EXPECT_FLOAT_EQ(static_cast<float>(*e[2].as_real()), chip.global_position().z);
    // lerp(4.0, 1.6, 14/70) = 3.52 s to the next.
    EXPECT_NEAR(l._chip_t, 3.52, 0.02);
    // Late in the round the gap nears 1.6 s.
    l._t = 69.0;
    l._chip_t = 0.0;
    // A long phase clock keeps the call cycle from changing phase in this step, so only the chip
    // timer acts.
    l._phase_t = 100.0;
    l.physics_process(DT);
    // The gap is read from the clock after the step has advanced it, hence the added DT: 69.017 of
    // 70 s gives about 1.634 s.
    EXPECT_NEAR(l._chip_t, 4.0 + (1.6 - 4.0) * (69.0 + DT) / 70.0, 1e-6);
}

TEST(LevelCasino, HalfTheChipsLandWhereARacerStoodTheOthersAnywhereOnTheWheel) {
    ArenaRound a = round_of(8);
    auto& l = a.as<LevelCasino>();
    a.run_to_running();
    // Holds off the calls for the whole loop, so the wheel's cycle cannot interfere with the
    // draws.
    l._phase_t = 1000.0;
    int aimed = 0;
    constexpr int N = 200;
    for (int k = 0; k < N; ++k) {
        // Putting the clock back makes each draw happen at the same moment of the round, and a
        // chip timer of zero forces one chip per step.
        l._t = 20.0;
        l._chip_t = 0.0;
        l.physics_process(DT);
        const glm::vec3 spot = l.chips.back().get()->global_position();
        bool on_racer = false;
        for (const Racer* r : a.main().racers()) {
            const glm::vec3 p = r->global_position();
            // Exact equality works because only the level is stepped here. The racers do not move
            // between the aiming and this check.
            on_racer = on_racer || (p.x == spot.x && p.z == spot.z);
        }
        if (on_racer) {
            ++aimed;
        } else {
            EXPECT_LE(std::abs(spot.x), 6.0f);
            EXPECT_LE(std::abs(spot.z), 6.0f);
        }
        EXPECT_FLOAT_EQ(spot.y, 0.0f);
    }
    // Between 70 and 130 of 200 throws may be aimed. For an even chance the standard deviation is
    // about 7, so the band is some four deviations wide on either side.
    EXPECT_GT(aimed, N * 35 / 100);
    EXPECT_LT(aimed, N * 65 / 100);
}

TEST(LevelCasino, AChipFlattensWhoeverItLandsOnAndItsClientCopyNobody) {
    for (bool host : {true, false}) {
        SCOPED_TRACE(host);
        ArenaRound a = round_of(12);
        auto& l = a.as<LevelCasino>();
        a.run_to_running();
        l._phase_t = 1000.0;
        Racer& r = *a.main().racers().front();
        const glm::vec3 p = r.global_position();
        // Lands 1 m beside the racer rather than on its centre, so the chip's reach is tested as
        // well.
        l.make_chip(p.x + 1.0f, p.z, host);
        // At 60 steps a second the 1.3 s delay takes 78 steps, so 79 just covers the landing. The
        // racer is put back before each step, or the wheel or its own movement could take it out
        // from under the chip.
        for (int i = 0; i < 79; ++i) {
            r.set_global_position(p);
            r.velocity = glm::vec3(0.0f);
            a.step();
        }
        EXPECT_EQ(r.fx == Racer::FX_FLAT, host);
    }
}

TEST(LevelCasino, BetweenCallsBotsHeadForTheInnerRingNearTheirBearing) {
    ArenaRound a = round_of(13);
    auto& l = a.as<LevelCasino>();
    Racer& r = *a.main().racers().front();
    PerchBrain brain(a.main(), a.as<LevelCasino>(), 0.5);
    for (const glm::vec3 p : {glm::vec3(5.0f, 0.0f, 0.0f), glm::vec3(-2.0f, 0.0f, -6.0f), glm::vec3(0.0f, 0.0f, 7.0f)}) {
        r.set_global_position(p);
        // The target is drawn at random, so the bounds are checked over many draws from each
        // position.
        for (int k = 0; k < 30; ++k) {
            const glm::vec3 t = l.bot_target(r, brain);
            EXPECT_NEAR(std::hypot(t.x, t.z), 3.0f, 1e-4f);
            EXPECT_FLOAT_EQ(t.y, 0.0f);
            double off = std::atan2(t.x, t.z) - std::atan2(p.x, p.z);
            // Angles jump at half a turn. From (-2, -6) the bearing is about -2.82; a target 0.4
            // further round reads as 3.06, a raw difference of 5.88, which wraps back to -0.4.
            off = std::remainder(off, 6.283185307179586);
            EXPECT_LE(std::abs(off), 0.4 + 1e-5);
        }
    }
}

TEST(LevelCasino, DuringACallBotsHeadForWhereACalledTileWillBeOrForTheGoldCentre) {
    ArenaRound a = round_of(14);
    auto& l = a.as<LevelCasino>();
    Racer& r = *a.main().racers().front();
    r.set_global_position({0.0f, 0.0f, 6.0f});
    l._t = 35.0;
    l.target = 1;
    // Bots aim 0.6 s ahead. At 35 s the wheel turns at 0.385 rad/s, so the tiles are expected
    // 0.231 rad further on.
    const double ahead = l.spin_speed() * 0.6;
    for (double skill : {0.0, 0.9}) {
        SCOPED_TRACE(skill);
        PerchBrain brain(a.main(), a.as<LevelCasino>(), skill);
        int centre = 0;
        constexpr int N = 400;
        for (int k = 0; k < N; ++k) {
            const glm::vec3 t = l.bot_target(r, brain);
            std::optional<int> tile;
            for (int i = 0; i < 26; ++i) {
                const glm::vec3 at = LevelCasino::turned(l.tiles[i].t.get()->global_position(), ahead);
                // The target does not say which tile it means, so the tile is found by matching
                // its turned position. No match means that the bot chose the centre.
                if (glm::length(at - t) < 1e-4f) tile = i;
            }
            if (tile) {
                EXPECT_EQ(l.tiles[*tile].col, 1);
            } else {
                ++centre;
                EXPECT_LE(std::abs(t.x), 0.8f);
                EXPECT_LE(std::abs(t.z), 0.8f);
                EXPECT_FLOAT_EQ(t.y, 0.0f);
            }
        }
        // The share of draws that pick the centre grows with skill: 0.18 at skill 0 and 0.27 at
        // 0.9. The tolerance of 0.06 is 24 draws out of 400.
        const double expect = 0.18 + 0.1 * skill;
        EXPECT_NEAR(centre / static_cast<double>(N), expect, 0.06);
    }
    // With no solid tile of the called colour left: the centre itself.
    for (const LevelCasino::Tile& t : l.tiles)
        if (t.col == 1) t.t.get()->drop();
    // No step runs after the drops, so a tile has to stop counting as a target as soon as drop()
    // is called.
    PerchBrain brain(a.main(), a.as<LevelCasino>(), 0.0);
    for (int k = 0; k < 50; ++k) {
        const glm::vec3 t = l.bot_target(r, brain);
        EXPECT_LE(std::abs(t.x), 0.8f);
        EXPECT_LE(std::abs(t.z), 0.8f);
    }
}

TEST(LevelCasino, BotsFleeFromEveryChipAboutToLandNearThem) {
    ArenaRound a = round_of(15);
    auto& l = a.as<LevelCasino>();
    Racer& r = *a.main().racers().front();
    r.set_global_position({2.0f, 0.0f, 2.0f});
    EXPECT_EQ(l.bot_flee(r), glm::vec3(0.0f));
    l.make_chip(3.0f, 2.0f, true);  // 1 m toward +x
    EXPECT_NEAR(l.bot_flee(r).x, -1.0f, 1e-5f);
    EXPECT_NEAR(l.bot_flee(r).z, 0.0f, 1e-5f);
    l.make_chip(2.0f, 0.5f, true);  // 1.5 m toward -z
    EXPECT_NEAR(l.bot_flee(r).x, -1.0f, 1e-5f);
    // The pushes add up without being normalised: the first chip gives -1 in x, the second +1 in
    // z, and both components keep full size.
    EXPECT_NEAR(l.bot_flee(r).z, 1.0f, 1e-5f);
    l.make_chip(2.0f, 4.25f, true);  // 2.25 m away: out of reach
    // Had this chip counted, its push of -1 in z would have cancelled the second one's +1.
    EXPECT_NEAR(l.bot_flee(r).z, 1.0f, 1e-5f);
    // Right on the spot the way out is +x.
    ArenaRound b = round_of(16);
    auto& m = b.as<LevelCasino>();
    Racer& s = *b.main().racers().front();
    s.set_global_position({1.0f, 0.0f, 1.0f});
    m.make_chip(1.02f, 1.0f, true);
    // The chip is 2 cm toward +x, so the plain direction away from it would be -x. The result
    // shows the fixed way out used at very short range.
    EXPECT_EQ(m.bot_flee(s), glm::vec3(1.0f, 0.0f, 0.0f));
    // A chip that landed threatens no more.
    b.run_for(1.4);
    // 1.4 s outlasts the chip's 1.3 s delay.
    EXPECT_EQ(m.bot_flee(s), glm::vec3(0.0f));
}

}  // namespace
