// Rounds through the catacombs on the virtual clock: the icicle rain. The eight-bot rounds are the
// level suite's.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "hazards/bomb.h"
#include "levels/courses/course_race.h"
#include "levels/courses/ice/level_ice.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

// A running round on the ice course, with access to its level and to the icicles now in the tree.
struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelIce::ID, [] { return make_level_ice(); }, seed) {}

    // Pairs every step of the round with a tree frame update of the same length, so work done per
    // frame keeps pace with the clock.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            h.step();
            h.tree.frame_update(round_test::RoundHarness::STEP);
        }
    }
    // Valid only while the round has the ice level loaded; with any other level the cast gives
    // null and is dereferenced.
    LevelIce& level() { return *dynamic_cast<LevelIce*>(h.main->level()); }
    std::vector<Bomb*> icicles() {
        std::vector<Bomb*> out;
        for (const auto& c : level().children()) {
            // A node queued for deletion can still be among the children, so it is left out;
            // otherwise a spent icicle would be counted as live.
            if (auto* b = dynamic_cast<Bomb*>(c.get()); b && !b->is_queued_for_deletion()) out.push_back(b);
        }
        return out;
    }
};

TEST(IceRace, TheExtrasArePadsAndLowGatesOnlyBesideTheOwnPickups) {
    Race race(6);
    for (const auto& p : race.extras.placed()) EXPECT_NE(p.kind, CourseExtras::Kind::PICKUP);
}

TEST(IceRace, IciclesFallOnlyWhileTheRoundRunsFirstOneSecondInThenFourToEightASecond) {
    Race race(4);
    race.h.run_until([&] { return race.h.main->state() == Main::State::RUNNING; }, 400);
    EXPECT_TRUE(race.icicles().empty());
    // The timer starts at 1.0, so a value this close to it shows that it did not run down before
    // the round was running.
    EXPECT_GT(race.level().ice_timer(), 0.95f);
    race.h.run_until([&] { return !race.icicles().empty(); }, 120);
    ASSERT_EQ(race.icicles().size(), 1u);
    int dropped = 1;
    size_t seen = 1;
    for (int i = 0; i < 60 * 2; ++i) {
        race.h.step();
        for (Bomb* b : race.icicles()) {
            const glm::vec3 p = b->global_position();
            // The two icicle halls are one lap, 112 m, apart: -52 - 112 = -164 and -81 - 112 =
            // -193.
            const bool first = p.z < -52.0f && p.z > -81.0f;
            const bool second = p.z < -164.0f && p.z > -193.0f;
            EXPECT_TRUE(first || second) << p.z;
            EXPECT_LE(std::abs(p.x), 7.0f);
            EXPECT_TRUE(b->icicle);
            EXPECT_GE(b->delay, 0.95f);
            EXPECT_LT(b->delay, 1.5f);
        }
        const size_t now = race.icicles().size();
        // Falls are counted by rises in the number of live icicles. Some end during the two
        // seconds, so the total cannot be read from the final count.
        if (now > seen) dropped += static_cast<int>(now - seen);
        seen = now;
    }
    // Two seconds at one icicle every 0.12 to 0.25 s.
    EXPECT_GE(dropped, 8);
    // Two seconds give 2 / 0.25 = 8 to 2 / 0.12 = 16.7 falls; with the first one, counted before
    // the loop, that stays within 18.
    EXPECT_LE(dropped, 18);
}

TEST(IceRace, AnIcicleFreezesTheRacerItLandsOn) {
    Race race(5);
    race.to_running();
    Racer& r = *race.h.main->racers().front();
    // Without a brain and with zero input the racer stays where it is put, so the icicle aimed at
    // its position can hit it.
    r.brain = nullptr;
    r.move_input = glm::vec2(0.0f);
    r.respawn_at({0.0f, 0.6f, -66.0f});
    race.frames(30);
    race.level()._icicle(r.global_position().x, r.global_position().z, 0.6f);
    for (int i = 0; i < 80 && r.fx != Racer::FX_ICE; ++i) {
        // Cleared before every step, so that protection left from the respawn cannot keep the
        // effect off.
        r.protect = 0.0f;
        race.frames(1);
    }
    EXPECT_EQ(r.fx, Racer::FX_ICE);
}

TEST(IceRace, ARacerFallingFromTheNarrowBridgeRespawnsOnIt) {
    Race race(7);
    race.to_running();
    Racer& r = *race.h.main->racers().front();
    r.brain = nullptr;
    // Repeated because one landing on the bridge could be luck; all eight have to hit it.
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        // Index 7 is the checkpoint at the start of the second lap's bridge, with its spot at z
        // -218.
        r.checkpoint_idx = 7;
        r.move_input = glm::vec2(0.0f);
        // Height -13 is already below the course's kill height of -12, so the racer counts as
        // fallen at once and is put back within the three steps that follow.
        r.respawn_at({0.0f, -13.0f, -218.0f});
        race.frames(3);
        const glm::vec3 p = r.global_position();
        // The second lap's bridge is 4.2 m wide around x 0 at z -216 to -238; the spot is ray
        // tested at its centre, so the body may overhang the edge by a little.
        EXPECT_LE(std::abs(p.x), 2.2f);
        EXPECT_LT(p.z, -216.0f);
        // Twenty more steps show that it also stays up: a body sliding off the edge would drop
        // below -0.5.
        race.frames(20);
        EXPECT_GT(r.global_position().y, -0.5f);
    }
}

}  // namespace
