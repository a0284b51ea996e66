// Hide-and-seek: its meadow in every world, Dino, the count, catches, sight, roars, the rescue,
// the results and the texts.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "hazards/plate.h"
#include "levels/courses/world_round.h"
#include "levels/party/arena_checks.h"
#include "levels/party/arena_round.h"
#include "levels/party/hide/level_hide.h"

namespace {

using arena_test::ArenaRound;
using Role = ArenaRound::Role;

constexpr float TAU = 6.2831853f;
constexpr double STEP = 1.0 / 60.0;

ArenaRound round_of(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelHide::ID, [] { return make_level_hide(); }, seed, role);
}

TEST(LevelHide, TakesItsSettingsFromItsRow) {
    ArenaRound a = round_of(3);
    auto& l = a.as<LevelHide>();
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 0, .round_time = 72.0, .kill_y = -10.0f,
                                    .title = "ASCUNSELEA CU DINO",
                                    .goal = "Poiana: Ascunde-te in tufisuri si nu te misca!",
                                    .cam_offset = glm::vec3(0.0f, 9.0f, 9.5f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.5f)});
}

// The parameter is the index of the world in which the meadow is laid.
class HideWorlds : public ::testing::TestWithParam<int> {};

TEST_P(HideWorlds, LaysTheMeadowBushesRocksCageButtonAndSpawns) {
    world_round::Round r(LevelHide::ID, [] { return make_level_hide(); }, GetParam(), 5);
    // The rays below ask the physics world, so it is synced with the freshly built level before
    // the first of them.
    r.h.world.sync();
    auto& l = *static_cast<LevelHide*>(r.h.main->level());
    PhysicsWorld& w = r.h.world;
    EXPECT_EQ(l.v, GetParam());
    // The places to be kept free: Dino's den, the cage, the button and the middle of the spawn
    // ring. Each bush and rock joins the list once it is checked, so every later one is measured
    // against it as well and the spacing holds between all pairs.
    std::vector<glm::vec3> taken = {{0.0f, 0.0f, -15.0f}, {14.0f, 0.0f, 14.0f}, {9.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 2.0f}};
    ASSERT_GE(l.bushes.size(), 13u);
    ASSERT_LE(l.bushes.size(), 18u);
    for (const glm::vec3& b : l.bushes) {
        EXPECT_LE(std::abs(b.x), 17.5f);
        EXPECT_LE(std::abs(b.z), 17.5f);
        for (const glm::vec3& t : taken) EXPECT_GE(glm::length(t - b), 4.6f);
        taken.push_back(b);
    }
    ASSERT_GE(l.rocks.size(), 5u);
    ASSERT_LE(l.rocks.size(), 9u);
    for (const HideRock& rock : l.rocks) {
        EXPECT_LE(std::abs(rock.pos.x), 17.0f);
        EXPECT_LE(std::abs(rock.pos.z), 17.0f);
        EXPECT_GE(rock.radius, 1.2f);
        EXPECT_LT(rock.radius, 1.8f);
        // Rocks may stand a little closer than bushes, 4.2 m instead of 4.6, and are measured
        // against the bushes too.
        for (const glm::vec3& t : taken) EXPECT_GE(glm::length(t - rock.pos), 4.2f);
        taken.push_back(rock.pos);
        const auto top = w.ray(rock.pos + glm::vec3(0.0f, 5.0f, 0.0f), rock.pos, LAYER_WORLD);
        // The ray runs from 5 m up down to the rock's own position, so it meets the rock's top.
        ASSERT_TRUE(top);
        EXPECT_NEAR(top->point.y, 2.2f, 1e-3f);
    }
    // The floor's top at 0 to the edge, the border 1.2 m high, the cage 3 m and its roof at 3.3 m.
    struct Probe {
        // The second number is the world's z.
        glm::vec2 at;
        float top;
    };
    // One point near the floor's corner, two on the border and three on the cage roof. The point
    // at z = 11.8 is 2.2 m from the cage's middle, so the roof must reach at least that far.
    for (const Probe& p : {Probe{{19.8f, -19.8f}, 0.0f}, Probe{{0.0f, 20.5f}, 1.2f}, Probe{{-20.5f, 3.0f}, 1.2f},
                           Probe{{14.0f, 11.8f}, 3.3f}, Probe{{14.0f, 14.0f}, 3.3f}, Probe{{16.2f, 13.0f}, 3.3f}}) {
        SCOPED_TRACE(p.at.x);
        SCOPED_TRACE(p.at.y);
        // Starts above the highest top probed and ends below the floor, so the first hit is the
        // top.
        const auto hit = w.ray({p.at.x, 8.0f, p.at.y}, {p.at.x, -3.0f, p.at.y}, LAYER_WORLD);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, p.top, 1e-3f);
    }
    // Inside the cage the floor, walled on every side up to 3 m.
    const auto inside = w.ray({14.0f, 2.9f, 14.0f}, {14.0f, -1.0f, 14.0f}, LAYER_WORLD);
    // This ray starts at 2.9 m, under the roof, and so reaches the floor inside.
    ASSERT_TRUE(inside);
    EXPECT_NEAR(inside->point.y, 0.0f, 1e-3f);
    // Level rays from the cage's middle at 1 m height, toward +x and toward -z; each must be
    // stopped by a wall.
    EXPECT_TRUE(w.ray({14.0f, 1.0f, 14.0f}, {18.0f, 1.0f, 14.0f}, LAYER_WORLD));
    EXPECT_TRUE(w.ray({14.0f, 1.0f, 14.0f}, {14.0f, 1.0f, 10.0f}, LAYER_WORLD));
    // Past the border there is nothing to stand on, down to 9 m below the floor.
    EXPECT_FALSE(w.ray({25.0f, 3.0f, 0.0f}, {25.0f, -9.0f, 0.0f}, LAYER_WORLD));
    ASSERT_TRUE(l.button.get());
    EXPECT_EQ(l.button.get()->global_position(), glm::vec3(9.0f, 0.0f, 10.0f));
    EXPECT_FLOAT_EQ(l.button.get()->radius, 1.0f);
    ASSERT_EQ(l.spawn_points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        // The ring's middle is at z = 2, hence the 2 added below. Spawn 0 lies at about (0.596,
        // 0.5, 4.940).
        const float a = TAU * static_cast<float>(i) / 8.0f + 0.2f;
        EXPECT_NEAR(l.spawn_points[i].x, 3.0f * std::sin(a), 1e-4f);
        EXPECT_NEAR(l.spawn_points[i].y, 0.5f, 1e-6f);
        EXPECT_NEAR(l.spawn_points[i].z, 3.0f * std::cos(a) + 2.0f, 1e-4f);
    }
}

// The end of the range is left out: worlds 0 to 9.
INSTANTIATE_TEST_SUITE_P(EveryWorld, HideWorlds, ::testing::Range(0, 10));

TEST(LevelHide, DinoIsChosenInTheCountdownsLastHalfSecondAtItsDen) {
    ArenaRound a = round_of(7);
    auto& l = a.as<LevelHide>();
    // Stops at the first step past -0.6 s, just before Dino is due, to show that the choice has
    // not been made early.
    a.run_until([&] { return a.main().race_time() > -0.6; }, 60 * 5);
    EXPECT_EQ(l.dino, -1);
    // rfind with position 0 tests only the start of the line; what follows the question is left
    // open.
    EXPECT_EQ(l.status_text().rfind("Cine e Dino?  ", 0), 0u);
    a.run_until([&] { return l.dino >= 0; }, 60);
    // Later than -0.5 s but by less than 0.05 s, which is three steps.
    EXPECT_GT(a.main().race_time(), -0.5);
    EXPECT_LT(a.main().race_time(), -0.45);
    Racer& d = *l.seeker();
    // The den is at (0, -15), so adding 15 to z gives the offset from it.
    EXPECT_LT(std::hypot(d.global_position().x, d.global_position().z + 15.0f), 0.1f);
    EXPECT_FLOAT_EQ(d.speed_mult, 1.1f);
    EXPECT_EQ(a.plays("growl"), 1);
    EXPECT_EQ(l.live_status(d), std::optional<std::string>("[color=#7dff4d]DINO[/color]"));
}

TEST(LevelHide, ARoundOfOneRacerHasNoDinoAndItsRulesStayIdle) {
    ArenaRound a = round_of(8);
    auto& l = a.as<LevelHide>();
    // Taken before the list is cleared, then put back as its only entry.
    Racer* only = a.main().racers().front();
    a.main().clear_racers();
    a.main().add_racer(*only);
    // Past the countdown, when a Dino would have long been chosen if there were anyone to hunt.
    a.main().set_race_time(1.0);
    for (int i = 0; i < 60; ++i) l.physics_process(STEP);
    EXPECT_EQ(l.dino, -1);
    EXPECT_EQ(a.plays("growl"), 0);
    EXPECT_TRUE(a.log.events.empty());
}

// A running host round for tests of the rules. Racers are placed by hand and the level is stepped
// alone, so a test decides where everyone stands and what a single step of the rules makes of it.
struct HuntRig {
    explicit HuntRig(uint32_t seed = 11) : a(round_of(seed)) {
        a.run_to_running();
        for (size_t i = 0; i < m().racers().size(); ++i) {
            const float ang = TAU * static_cast<float>(i) / 8.0f;
            // A ring of 9 m leaves neighbours about 6.9 m apart, so nobody starts within Dino's
            // reach.
            put(static_cast<int>(i), {std::sin(ang) * 9.0f, 0.5f, std::cos(ang) * 9.0f});
        }
    }
    Main& m() { return a.main(); }
    LevelHide& l() { return a.as<LevelHide>(); }
    Racer& racer(int i) { return *m().racers()[static_cast<size_t>(i)]; }
    Racer& dino() { return *l().seeker(); }
    // Numbers the hiders without Dino, so tests need not know who was drawn. With Dino at index 2,
    // hider(1) is racer 1 and hider(2) is racer 3. Seven hiders exist; k = 7 gives -1, which must
    // not be passed on as an index.
    int hider(int k) const {
        int seen = 0;
        for (int i = 0; i < 8; ++i) {
            // The cast is there because l() is not const; the level is only read.
            if (i == const_cast<HuntRig*>(this)->l().dino) continue;
            if (seen++ == k) return i;
        }
        return -1;
    }
    // Also stops the racer, so a speed must be set after placing and not before.
    void put(int i, glm::vec3 p) {
        racer(i).set_global_position(p);
        racer(i).velocity = glm::vec3(0.0f);
    }
    // Goes straight to the hunt without letting the count run out, so the roar that opens it is
    // not sounded. A phase_t of 0 is what the real change leaves behind.
    void hunt() {
        l().phase = 1;
        l().phase_t = 0.0;
    }
    // Steps the level's rules and not the round, so the racers are not driven by their bots
    // between the checks.
    void rules(int n = 1) {
        for (int i = 0; i < n; ++i) l().physics_process(STEP);
    }
    ArenaRound a;
};

TEST(LevelHide, NobodyIsCaughtDuringTheCountAndDinoStaysAtItsDen) {
    HuntRig rig;
    ASSERT_GE(rig.l().dino, 0);
    rig.put(rig.l().dino, {0.0f, 0.5f, -15.0f});
    // Half a metre from Dino, well within its touch, so only the count protects this hider.
    rig.put(rig.hider(0), {0.5f, 0.5f, -15.0f});
    rig.dino().velocity = {5.0f, 0.0f, 3.0f};
    rig.rules(30);
    EXPECT_TRUE(rig.l().caught.empty());
    // The speed given above is taken away again on both flat axes.
    EXPECT_EQ(rig.dino().velocity.x, 0.0f);
    EXPECT_EQ(rig.dino().velocity.z, 0.0f);
    // Pushed off the den, it is put back on it.
    rig.put(rig.l().dino, {2.0f, 0.5f, -13.0f});
    rig.rules();
    EXPECT_LT(std::hypot(rig.dino().global_position().x, rig.dino().global_position().z + 15.0f), 0.01f);
    // The seconds are rounded up, so the line does not show 0 while any of the count is left.
    EXPECT_EQ(rig.l().status_text(), "Ascunde-te! Dino numara: " +
                                         std::to_string(static_cast<int>(std::ceil(rig.l().phase_t))));
    // The count runs out: the hunt begins with a roar.
    rig.l().phase_t = STEP * 0.5;
    // Half a step was left, so this step ends the count. phase_t is then set to exactly 0; the
    // overshoot is not carried over.
    rig.rules();
    EXPECT_EQ(rig.l().phase, 1);
    EXPECT_EQ(rig.l().phase_t, 0.0);
    EXPECT_EQ(arena_test::events_tagged(rig.a, "roar"), 1);
    rig.rules();
    // The hider still stands half a metre from the den and is caught as soon as the rules of the
    // hunt run.
    EXPECT_EQ(rig.l().caught.size(), 1u);
}

TEST(LevelHide, ATouchCagesEveryHiderInReachEvenAProtectedOne) {
    HuntRig rig;
    rig.hunt();
    const glm::vec3 d{0.0f, 0.5f, 0.0f};
    rig.put(rig.l().dino, d);
    // Together the four hiders bracket the reach: 1.1 m on the flat is in and 1.25 m is out; 1.4 m
    // in height is in and 1.6 m is out, even at 0.3 m to the side.
    rig.put(rig.hider(0), d + glm::vec3(1.1f, 0.0f, 0.0f));
    rig.put(rig.hider(1), d + glm::vec3(0.0f, 1.4f, 0.0f));
    rig.put(rig.hider(2), d + glm::vec3(0.0f, 0.0f, -1.25f));  // beyond the reach
    rig.put(rig.hider(3), d + glm::vec3(0.0f, 1.6f, 0.3f));    // above it
    // The protection is still running when the touch comes and makes no difference to it.
    rig.racer(rig.hider(1)).protect = 2.0f;
    rig.rules();
    ASSERT_EQ(rig.l().caught.size(), 2u);
    EXPECT_TRUE(rig.l().is_caught(rig.racer(rig.hider(0))));
    EXPECT_TRUE(rig.l().is_caught(rig.racer(rig.hider(1))));
    // Kept apart from caught, which empties on a rescue; this one lets the results tell a freed
    // hider from one not caught.
    EXPECT_EQ(rig.l().ever_caught.size(), 2u);
    for (int k : {0, 1}) {
        const glm::vec3 p = rig.racer(rig.hider(k)).global_position();
        // The caged are set down around (14, 14), not on one point, hence a range on both axes.
        EXPECT_LE(std::abs(p.x - 14.0f), 1.2f);
        EXPECT_LE(std::abs(p.z - 14.0f), 1.2f);
        EXPECT_NEAR(p.y, 0.6f, 1e-4f);
    }
    EXPECT_EQ(arena_test::events_tagged(rig.a, "caught"), 2);
    EXPECT_EQ(rig.a.plays("bonk"), 2);
    // Eight racers less Dino and the two caged.
    EXPECT_EQ(rig.l().alive_count(), 5);
    EXPECT_EQ(rig.l().hud_rank(), std::optional<std::string>("Ascunsi: 5"));
    EXPECT_EQ(rig.l().live_status(rig.racer(rig.hider(0))), std::optional<std::string>("prins"));
}

TEST(LevelHide, HidingInABushDependsOnCrouchAndSpeed) {
    HuntRig rig;
    const glm::vec3 b = rig.l().bushes.front();
    Racer& h = rig.racer(rig.hider(0));
    // 1.3 m from the bush's middle is inside it; the 1.4 m tried at the end is not.
    rig.put(rig.hider(0), b + glm::vec3(1.3f, 0.5f, 0.0f));
    struct Row {
        bool crouch;
        float speed;
        bool hidden;
    };
    // The speed limit lies between 3.1 and 3.3 for a crouching hider and between 0.9 and 1.1 for
    // an upright one. Being in the bush does not depend on either, only being hidden does.
    for (const Row& row : {Row{true, 3.1f, true}, Row{true, 3.3f, false}, Row{false, 0.9f, true}, Row{false, 1.1f, false}}) {
        SCOPED_TRACE(row.speed);
        h.crouching = row.crouch;
        h.velocity = {row.speed, 0.0f, 0.0f};
        EXPECT_TRUE(rig.l().in_bush(h));
        EXPECT_EQ(rig.l().hidden(h), row.hidden);
    }
    rig.put(rig.hider(0), b + glm::vec3(1.4f, 0.5f, 0.0f));
    EXPECT_FALSE(rig.l().in_bush(h));
    EXPECT_FALSE(rig.l().hidden(h));
}

// Dino looking toward -z along a lane no rock crosses, the hider placed by the test.
struct SightRig : HuntRig {
    SightRig() {
        hunt();
        // No bush may hide the hider, so that distance, angle and obstacles alone decide.
        l().bushes.clear();
        // Tries lanes every half metre and takes the first free one. A rock is no bother if it is
        // more than its radius plus 0.6 m to the side, or lies outside z = -8 to 14, which covers
        // Dino at z = 10 and all the places tried by the test below.
        for (float x = -10.0f; x <= 10.0f; x += 0.5f) {
            const bool clear = std::all_of(l().rocks.begin(), l().rocks.end(), [x](const HideRock& r) {
                return std::abs(r.pos.x - x) > r.radius + 0.6f || r.pos.z < -8.0f || r.pos.z > 14.0f;
            });
            if (clear) {
                lane = x;
                break;
            }
        }
        put(l().dino, {lane, 0.5f, 10.0f});
        // Yaw 0 looks toward -z, pi toward +z.
        dino().pose.yaw = 0.0f;
        h = hider(0);
        // The other six wait far off at x = -18.
        for (int k = 1; k < 7; ++k) put(hider(k), {-18.0f, 0.5f, -18.0f + 2.0f * static_cast<float>(k)});
    }
    // The x of p counts from the lane, its z is the world's. With Dino at z = 10, a z of -4.9
    // means 14.9 m ahead.
    bool sees_at(glm::vec3 p) {
        put(h, p + glm::vec3(lane, 0.0f, 0.0f));
        return l().dino_sees(racer(h));
    }
    float lane = 0.0f;
    int h = -1;
};

TEST(LevelHide, DinoSeesAheadWithinRangeAndAlwaysUpClose) {
    SightRig s;
    EXPECT_TRUE(s.sees_at({0.0f, 0.5f, -4.9f}));   // 14.9 m ahead
    EXPECT_FALSE(s.sees_at({0.0f, 0.5f, -5.1f}));  // beyond 15 m
    // 6 m to the side and half a metre behind: near enough by range, so it is the angle that rules
    // it out.
    EXPECT_FALSE(s.sees_at({6.0f, 0.5f, 10.5f}));  // beside it, outside the cone
    // sqrt(1.5 * 1.5 + 1.5 * 1.5) = 2.12 m, just inside the distance at which the angle no longer
    // matters.
    EXPECT_TRUE(s.sees_at({1.5f, 0.5f, 11.5f}));   // behind, but within 2.2 m
    s.racer(s.h).crouching = true;
    EXPECT_TRUE(s.sees_at({0.0f, 0.5f, 1.8f}));    // crouching: 8.2 m
    EXPECT_FALSE(s.sees_at({0.0f, 0.5f, 1.7f}));   // 8.3 m
    s.racer(s.h).crouching = false;
    // Caught or out: never seen.
    s.racer(s.h).out = true;
    // Only 2 m straight ahead of Dino, where any hider still in play would be seen.
    EXPECT_FALSE(s.sees_at({0.0f, 0.5f, 8.0f}));
}

TEST(LevelHide, ARockOrTheCageBlocksTheSightButARoarSpotsAMovingHider) {
    SightRig s;
    ASSERT_FALSE(s.l().rocks.empty());
    const glm::vec3 rock = s.l().rocks.front().pos;
    s.put(s.l().dino, rock + glm::vec3(0.0f, 0.5f, 4.0f));
    // 8 m apart with Dino looking straight at the hider, so the rock between them is all that can
    // block the view.
    s.put(s.h, rock + glm::vec3(0.0f, 0.5f, -4.0f));
    EXPECT_FALSE(s.l().dino_sees(s.racer(s.h)));
    // The cage between them, Dino turned toward +z.
    s.put(s.l().dino, {14.0f, 0.5f, 8.0f});
    s.dino().pose.yaw = 3.14159265f;
    // 11 m apart, in range and straight ahead, with the cage around z = 14 in the way.
    s.put(s.h, {14.0f, 0.5f, 19.0f});
    EXPECT_FALSE(s.l().dino_sees(s.racer(s.h)));
    // Keyed by the racer's index, with the seconds left. An entry outweighs the cage in between
    // and, in the last check, the angle as well.
    s.l().spotted[s.h] = 3.0;
    EXPECT_TRUE(s.l().dino_sees(s.racer(s.h)));
    s.dino().pose.yaw = 0.0f;
    EXPECT_TRUE(s.l().dino_sees(s.racer(s.h)));  // spotted: at any angle
}

TEST(LevelHide, RoarsComeElevenSecondsApartAndSpotMoversWithinElevenMetres) {
    HuntRig rig;
    rig.hunt();
    rig.put(rig.l().dino, {0.0f, 0.5f, 0.0f});
    // All seven are parked out of the roar's reach first; then three are brought back, each to
    // test one condition.
    for (int k = 0; k < 7; ++k) rig.put(rig.hider(k), {-18.0f, 0.5f, -18.0f + 2.0f * static_cast<float>(k)});
    const int mover = rig.hider(0), still = rig.hider(1), far = rig.hider(2);
    // The mover is near and at 1 m/s, the second near but at 0.7 m/s, the third fast but half a
    // metre beyond the 11 m. Only the first meets both conditions.
    rig.put(mover, {5.0f, 0.5f, 0.0f});
    rig.put(still, {0.0f, 0.5f, 6.0f});
    rig.put(far, {11.5f, 0.5f, 0.0f});
    const int roars = arena_test::events_tagged(rig.a, "roar");
    // 659 steps are 10.983 s, one step short of the roar. The speeds are set again before every
    // step so that they hold whenever the roar comes.
    for (int i = 0; i < 659; ++i) {
        rig.racer(mover).velocity = {1.0f, 0.0f, 0.0f};
        rig.racer(far).velocity = {3.0f, 0.0f, 0.0f};
        rig.racer(still).velocity = {0.7f, 0.0f, 0.0f};
        rig.rules();
    }
    EXPECT_EQ(arena_test::events_tagged(rig.a, "roar"), roars);
    // The 660th step makes 11 s; the second one leaves room for rounding in the added steps.
    rig.rules(2);
    EXPECT_EQ(arena_test::events_tagged(rig.a, "roar"), roars + 1);
    EXPECT_EQ(rig.l().spotted.count(mover), 1u);
    EXPECT_EQ(rig.l().spotted.count(still), 0u);
    EXPECT_EQ(rig.l().spotted.count(far), 0u);
    // Spotted for three seconds.
    rig.rules(60 * 3 - 4);
    EXPECT_EQ(rig.l().spotted.count(mover), 1u);
    // 176 steps have gone by since the roar was seen and the hider was still spotted; these four
    // complete the 180 of three seconds.
    rig.rules(4);
    EXPECT_EQ(rig.l().spotted.count(mover), 0u);
}

TEST(LevelHide, TwoUnbrokenSecondsOnTheButtonFreeTheCageOntoARingBesideIt) {
    HuntRig rig;
    rig.hunt();
    rig.put(rig.l().dino, {-10.0f, 0.5f, -10.0f});
    rig.l().catch_racer(rig.hider(0));
    rig.l().catch_racer(rig.hider(1));
    Plate& plate = *rig.l().button.get();
    Racer& helper = rig.racer(rig.hider(2));
    // The plate's state is written by hand, since rules() steps the level and nobody really has to
    // stand on the button.
    plate.pressed = true;
    plate.presser = &helper;
    // One second, half of what is needed.
    rig.rules(60);
    // Stepping off restarts the two seconds; so does Dino on the button.
    plate.pressed = false;
    rig.rules();
    EXPECT_EQ(rig.l()._rescue, 0.0);
    plate.pressed = true;
    plate.presser = &rig.dino();
    // 2.5 s would be enough for a hider; with Dino as the presser it frees nobody.
    rig.rules(150);
    EXPECT_EQ(rig.l().caught.size(), 2u);
    plate.presser = &helper;
    // One step short of two seconds. Had Dino's time on the button counted, the cage would already
    // be open by now.
    rig.rules(119);
    EXPECT_EQ(rig.l().caught.size(), 2u);
    rig.rules(2);
    ASSERT_TRUE(rig.l().caught.empty());
    EXPECT_EQ(arena_test::events_tagged(rig.a, "free"), 1);
    EXPECT_EQ(rig.a.plays("powerup"), 1);
    for (int k : {0, 1}) {
        const glm::vec3 p = rig.racer(rig.hider(k)).global_position();
        // The freed stand 1.5 m around (8, 7), about 3 m from the button and clear of the cage.
        EXPECT_NEAR(std::hypot(p.x - 8.0f, p.z - 7.0f), 1.5f, 1e-4f);
        EXPECT_NEAR(p.y, 0.6f, 1e-4f);
    }
    EXPECT_EQ(rig.l().result_text(rig.racer(rig.hider(0))), std::optional<std::string>("eliberat!"));
    // This hider was not caught at all, so its text differs from that of the freed one.
    EXPECT_EQ(rig.l().result_text(rig.racer(rig.hider(3))), std::optional<std::string>("neprins!"));
}

class HideResults : public ::testing::TestWithParam<int> {};

TEST_P(HideResults, TheCagedGoOutEarliestFirstAndDinoUnlessItHoldsHalfTheHiders) {
    const int n = GetParam();
    HuntRig rig;
    rig.hunt();
    // Caught in reverse order of time: the latest catch first in the cage.
    for (int k = 0; k < n; ++k) {
        rig.l().catch_racer(rig.hider(k));
        // The catch times are overwritten so that they run against the order in the list: with n =
        // 3 they are 30, 29 and 28. Only sorting by time can then give the order expected below.
        rig.l().caught.back().second = 30.0 - k;
    }
    rig.l().before_results();
    const auto& out = rig.m().out_order();
    // Seven hiders, so Dino needs four. With three, 3 * 2 = 6 is less than 7 and it goes out; with
    // four, 8 is not and it stays in.
    const bool dino_out = n * 2 < 7;
    ASSERT_EQ(out.size(), static_cast<size_t>(n + (dino_out ? 1 : 0)));
    for (int k = 0; k < n; ++k) {
        // Hider n - 1 has the earliest time and goes out first; for n = 3 that is hider 2 with an
        // out time of 28.
        EXPECT_EQ(out[static_cast<size_t>(k)], &rig.racer(rig.hider(n - 1 - k)));
        EXPECT_FLOAT_EQ(out[static_cast<size_t>(k)]->out_time, static_cast<float>(30 - (n - 1 - k)));
        EXPECT_EQ(rig.l().result_text(*out[static_cast<size_t>(k)]), std::optional<std::string>("prins (in cusca)"));
    }
    EXPECT_EQ(rig.dino().out, dino_out);
    if (dino_out) {
        // Dino follows the caged and is last in the order.
        EXPECT_EQ(out.back(), &rig.dino());
    }
    EXPECT_EQ(rig.l().result_text(rig.dino()), "DINO: a prins " + std::to_string(n));
}

// 3 and 4 lie on either side of the half; 0 is an empty cage and 6 leaves a single hider free.
INSTANTIATE_TEST_SUITE_P(Caught, HideResults, ::testing::Values(0, 3, 4, 6));

TEST(LevelHide, StatusAndCentreLinesFollowThePlayersPart) {
    HuntRig rig;
    LevelHide& l = rig.l();
    Racer& me = *rig.m().player();
    // The test hands the part of Dino to racer 0 and then to racer 1, which changes the player's
    // part only if the player is racer 0.
    ASSERT_EQ(&me, &rig.racer(0));
    me.is_player = true;
    EXPECT_EQ(l.center_text(), "DINO: " + l.seeker()->racer_name + "!");
    // Late enough for the line naming Dino to be gone from the centre, which leaves it free for
    // the count.
    rig.m().set_race_time(5.0);
    // As Dino, then as a hider.
    l.dino = 0;
    l.phase = 0;
    // 3.2 s are shown as 4, rounded up.
    l.phase_t = 3.2;
    EXPECT_EQ(l.status_text(), "Numeri... 4");
    EXPECT_EQ(l.center_text(), "");
    l.phase = 1;
    l.phase_t = -3.0;
    EXPECT_EQ(l.status_text(), "Prinde-i pe toti! (in cusca: 0)");
    l.dino = 1;
    l.phase = 0;
    l.phase_t = 3.2;
    EXPECT_EQ(l.status_text(), "Ascunde-te! Dino numara: 4");
    EXPECT_EQ(l.center_text(), "4");
    // The centre counts only the last seconds, and only for a hider: at 5.0 it is still empty, and
    // for Dino above it stayed empty even at 3.2.
    l.phase_t = 5.0;
    EXPECT_EQ(l.center_text(), "");
    l.phase = 1;
    l.phase_t = -3.0;
    rig.put(0, {0.0f, 0.5f, 6.0f});
    me.crouching = false;
    EXPECT_EQ(l.status_text(), "Dino te cauta! In cusca: 0");
    rig.put(0, l.bushes.front() + glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(l.status_text(), "Esti ascuns. Nu te misca!");
    // The order matters from here on. Placed in the bush the player stands still and is hidden; at
    // 2 m/s upright it is too fast and is told to crouch; crouching at the same speed it is hidden
    // again, with the line for creeping.
    me.velocity = {2.0f, 0.0f, 0.0f};
    EXPECT_EQ(l.status_text(), "Ghemuieste-te (X / JOS) ca sa te ascunzi mai bine");
    me.crouching = true;
    EXPECT_EQ(l.status_text(), "Ghemuit in tufis: te poti furisa incet");
    l.catch_racer(0);
    // The cage line comes before the others, though the hunt goes on and the player still has its
    // speed and crouch.
    EXPECT_EQ(l.status_text(), "In cusca... cineva sa stea pe buton!");
}

TEST(LevelHide, TheClientMirrorsDinoPhaseAndCageAndDropsBrokenArrays) {
    HuntRig rig;
    rig.hunt();
    rig.l().catch_racer(rig.hider(1));
    // The same seed as the rig's default, so host and client lay the same meadow.
    ArenaRound client = round_of(11, Role::CLIENT);
    auto& c = client.as<LevelHide>();
    const Value good = rig.l().net_level();
    c.net_level_set(good);
    EXPECT_EQ(c.dino, rig.l().dino);
    EXPECT_EQ(c.phase, 1);
    ASSERT_EQ(c.caught.size(), 1u);
    EXPECT_EQ(c.caught[0].first, rig.hider(1));
    // The client gives back exactly the array it was given, so nothing is lost or rounded on the
    // way.
    EXPECT_EQ(c.net_level(), good);
    const double nan = std::nan("");
    Value::Array broken = *good.as_array();
    // Changed in a copy, as the sound array is still needed to compare with.
    broken[5] = Value(nan);
    // A number that is none, an array that is too short and a value that is no array. Each is
    // dropped whole and the state set before stays.
    for (const Value& bad : {Value(broken), Value(Value::Array{Value(1), Value(0.0)}), Value("x")}) {
        c.net_level_set(bad);
        EXPECT_EQ(c.net_level(), good);
    }
    // The sounds come from the events alone: setting the arrays above gave the client a Dino and a
    // caged hider, yet each sound is counted just once at the end.
    c.net_event({Value("roar")});
    c.net_event({Value("caught")});
    c.net_event({Value("free")});
    EXPECT_EQ(client.plays("growl"), 1);
    EXPECT_EQ(client.plays("bonk"), 1);
    EXPECT_EQ(client.plays("powerup"), 1);
}

}  // namespace
