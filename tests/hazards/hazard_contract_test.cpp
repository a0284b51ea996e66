/*
 * Holds rules that many hazard kinds share, each written once and run over a table of builders.
 * One says that building must not draw from the level's seeded generator, the other that a hazard
 * which throws must leave a stunned racer's velocity alone. A row gives a name and a function that
 * adds the hazard to the level it is handed. Each run gets a fresh level, so nothing carries over
 * from one kind to the next, and a new kind joins by adding a row.
 */
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "hazards/block_wave.h"
#include "hazards/bomb.h"
#include "hazards/boost_pad.h"
#include "hazards/boulder.h"
#include "hazards/bouncer.h"
#include "hazards/conveyor.h"
#include "hazards/drawbridge.h"
#include "hazards/falling_tile.h"
#include "hazards/geyser.h"
#include "hazards/glass_row.h"
#include "hazards/hawk.h"
#include "hazards/hazard_test_level.h"
#include "hazards/laser_gate.h"
#include "hazards/lift.h"
#include "hazards/low_gate.h"
#include "hazards/mover.h"
#include "hazards/pendulum.h"
#include "hazards/pickup.h"
#include "hazards/plate.h"
#include "hazards/plate_door.h"
#include "hazards/pusher.h"
#include "hazards/rolling_log.h"
#include "hazards/snake.h"
#include "hazards/sweeper.h"
#include "hazards/train.h"

namespace {

using hazard_test::Level;

// At namespace scope, so the lambdas below can use these arrays without a capture and the arrays
// outlive the levels built in the tests.
const std::array<float, 1> ONE_X = {0.0f}, ONE_PERIOD = {4.0f}, ONE_PHASE = {0.0f};
const std::array<float, 2> TWO_PANES = {-1.4f, 1.4f};
constexpr glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.0f};
const std::array<glm::vec4, 1> ONE_COLOUR = {GREY};
const std::array<int, 3> LANES = {1, 2, 1};

struct Build {
    // Only labels a failure, so it should tell variants of the same class apart.
    std::string name;
    // Has to add the hazard and set it up completely, as the test calls nothing else before it
    // compares.
    std::function<void(Level&)> make;
};

// Every kind whose build must leave the seeded global generator alone: only the gum
// and the door wall draw while a level builds, so the rest of the level's draws stay put.
std::vector<Build> drawless_builds() {
    // A class has more than one row where a flag or another setup call changes what is built:
    // Pendulum plain and as a blade, Mover sliding and spinning, Bomb as a bomb and as an icicle.
    return {
        {"sweeper", [](Level& l) { l.add<Sweeper>()->setup(7.5f, 1.3f, 0.65f, GREY, 0.4f); }},
        {"pendulum", [](Level& l) { l.add<Pendulum>()->setup(1.05f, 2.0f, 0.3f, GREY); }},
        {"blade", [](Level& l) {
             // `blade` is switched on before setup(), so the build being measured is the blade's
             // and not the plain pendulum's.
             auto* p = l.add<Pendulum>();
             p->blade = true;
             p->setup(1.05f, 2.0f, 0.3f, GREY);
         }},
        {"pusher", [](Level& l) { l.add<Pusher>()->setup(5.0f, 1.6f, 0.2f, GREY); }},
        {"falling tile", [](Level& l) { l.add<FallingTile>()->setup(GREY); }},
        {"conveyor", [](Level& l) { l.add<Conveyor>()->setup(5.0f, 16.0f, 3.0f); }},
        {"bouncer", [](Level& l) { l.add<Bouncer>()->setup({2.6f, 2.6f}, 17.0f); }},
        {"geyser", [](Level& l) { l.add<Geyser>()->setup(ONE_X, ONE_PERIOD, ONE_PHASE); }},
        {"boost pad", [](Level& l) { l.add<BoostPad>()->setup(); }},
        {"low gate", [](Level& l) { l.add<LowGate>()->setup(8.0f, 0.3f); }},
        {"pickup", [](Level& l) { l.add<Pickup>()->setup(&l.main); }},
        {"glass row", [](Level& l) { l.add<GlassRow>()->setup(TWO_PANES, 1, &l.main); }},
        {"plate", [](Level& l) { l.add<Plate>()->setup(); }},
        {"plate door", [](Level& l) { l.add<PlateDoor>()->setup({}, 4.0f, 3.0f, GREY); }},
        {"lift", [](Level& l) { l.add<Lift>()->setup(nullptr, 0.0f, 5.0f, Lift::SIZE, GREY); }},
        {"drawbridge", [](Level& l) { l.add<DrawBridge>()->setup(nullptr, 9.0f, 3.0f, GREY, GREY); }},
        {"slide", [](Level& l) { l.add<Mover>()->setup_slide({3, 0, 0}, 1.0f, 0.0f, Mover::SIZE, GREY); }},
        {"gear", [](Level& l) { l.add<Mover>()->setup_spin(3.0f, 0.6f, 1.0f, GREY, 8); }},
        {"train", [](Level& l) { l.add<Train>()->setup(3, 9.0f, 14.0f, 5.0f, 0.0f, 1.0f, ONE_COLOUR); }},
        {"laser gate", [](Level& l) { l.add<LaserGate>()->setup(12.0f, 2.4f, 0.5f, 0.0f, GREY); }},
        {"rolling log", [](Level& l) { l.add<RollingLog>()->setup(0.45f, 6.5f, 5.0f, {0, -0.5f, 0.8f}, 40.0f, GREY); }},
        {"boulder", [](Level& l) { l.add<Boulder>()->setup(1.0f, 0.8f, 5.0f, {0, -0.5f, 0.8f}, 40.0f, GREY); }},
        {"bomb", [](Level& l) { l.add<Bomb>()->setup(1.4f, true); }},
        {"icicle", [](Level& l) { l.add<Bomb>()->setup(1.4f, true, true); }},
        {"block wave", [](Level& l) { l.add<BlockWave>()->setup({0, 0, 1}, LANES); }},
        {"snake", [](Level& l) { l.add<Snake>()->setup(&l.main, 10.0f, 0.0f); }},
        {"hawk", [](Level& l) { l.add<Hawk>()->setup(&l.main, nullptr); }},
    };
}

TEST(HazardContract, BuildingTakesNoDrawsFromTheGlobalGenerator) {
    for (const Build& b : drawless_builds()) {
        SCOPED_TRACE(b.name);
        Level level;
        level.stage.rng.set_seed(4242);
        // Taken after the level exists and the seed is set, so only draws made by the builder can
        // change it.
        const auto before = level.stage.rng.state();
        b.make(level);
        // The whole state is compared, so even a single draw whose result was thrown away is
        // noticed.
        EXPECT_EQ(level.stage.rng.state(), before);
    }
}

struct Thrower {
    std::string name;
    std::function<void(Level&)> make;  // a hazard that covers a racer at the origin in the first step
};

TEST(HazardContract, ThrowingKindsLeaveAStunnedRacerAlone) {
    // Places, speeds and clocks are chosen so that each hazard reaches the origin at once, because
    // the test takes just one step. A new row has to meet this as well, or its unstunned run
    // fails.
    const std::vector<Thrower> kinds = {
        {"pusher", [](Level& l) { l.add<Pusher>()->setup(5.0f, 0.0f, 0.0f, GREY); }},
        {"erupting geyser", [](Level& l) {
             // The clock is put straight to 3 s of the 4 s period, a moment when the geyser
             // erupts. One step of 1/60 s could not get there from 0.
             auto* g = l.add<Geyser>();
             g->setup(ONE_X, ONE_PERIOD, ONE_PHASE);
             g->net_set(3.0f);
         }},
        {"sweeper", [](Level& l) { l.add<Sweeper>({-3.0f, 0.0f, 0.0f})->setup(7.5f, 0.01f, 0.65f, GREY, 0.0f, false); }},
        {"hammer", [](Level& l) { l.add<Pendulum>()->setup(1.05f, 0.0f, 0.0f, GREY); }},
        {"train", [](Level& l) {
             auto* t = l.add<Train>();
             t->setup(3, 9.0f, 14.0f, 5.0f, 0.0f, 1.0f, ONE_COLOUR);
             t->set_clock(17.0 / 9.0);  // the engine over the origin
         }},
        {"laser gate", [](Level& l) { l.add<LaserGate>()->setup(12.0f, 2.4f, 0.5f, 0.0f, GREY); }},
        {"rolling log", [](Level& l) { l.add<RollingLog>({0, 0.45f, 0})->setup(0.45f, 6.5f, 0.0f, {0, 0, 1}, 40.0f, GREY); }},
        {"boulder", [](Level& l) { l.add<Boulder>({0, 1.0f, 0})->setup(1.0f, 0.8f, 0.0f, {0, 0, 1}, 40.0f, GREY); }},
        {"block wave", [](Level& l) { l.add<BlockWave>({0, 0, 10.3f})->setup({0, 0, 1}, LANES); }},
    };
    for (const Thrower& k : kinds) {
        // The unstunned run is the control: a hazard that missed the racer would otherwise pass
        // the stunned run for the wrong reason.
        for (bool stunned : {false, true}) {
            SCOPED_TRACE(k.name + (stunned ? ", stunned" : ", not stunned"));
            Level level;
            k.make(level);
            Racer* r = level.racer({0.0f, 0.0f, 0.0f});
            // With its own physics off, gravity and braking cannot touch the velocity, so what is
            // read afterwards is what the hazard wrote.
            r->set_physics_processing(false);
            // 0.3 s is 18 steps, so the stun cannot run out within the single step taken.
            r->stun = stunned ? 0.3f : 0.0f;
            level.step();
            if (stunned) {
                // An exact comparison with zero works because nothing may write to the velocity at
                // all.
                EXPECT_EQ(r->velocity, glm::vec3(0.0f));
            } else {
                // The kinds throw with different strengths, so this is a lower bound that all of
                // them must reach.
                EXPECT_GE(r->velocity.y, 1.0f) << "the unstunned racer is thrown, so the scene reaches it";
            }
        }
    }
}

}  // namespace
