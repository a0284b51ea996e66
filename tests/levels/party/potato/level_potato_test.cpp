// The hot cannonball: its island in every world, the ball's fuse, passes, explosions and lives,
// its texts and the client's mirror.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "hazards/bomb.h"
#include "levels/courses/world_round.h"
#include "levels/party/arena_checks.h"
#include "levels/party/arena_round.h"
#include "levels/party/potato/level_potato.h"

namespace {

using arena_test::ArenaRound;
using Role = ArenaRound::Role;

constexpr float TAU = 6.2831853f;
constexpr double STEP = 1.0 / 60.0;

ArenaRound round_of(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelPotato::ID, [] { return make_level_potato(); }, seed, role);
}

// Every racer far apart on the island, at rest, so that nobody touches anybody.
void spread(Main& m) {
    for (size_t i = 0; i < m.racers().size(); ++i) {
        // Eight places on a circle of radius 12 put neighbours about 9.2 m apart, far beyond the 1
        // m at which the ball changes hands.
        const float a = TAU * static_cast<float>(i) / 8.0f;
        m.racers()[i]->respawn_at({std::sin(a) * 12.0f, 0.5f, std::cos(a) * 12.0f});
        // Cleared after the respawn, so that the next blast meets a racer without protection.
        m.racers()[i]->protect = 0.0f;
    }
}

// The level's rules alone, for one step; the racers stay where the test put them.
void rule_step(LevelPotato& l, double delta = STEP) { l.physics_process(delta); }

TEST(LevelPotato, TakesItsSettingsFromItsRow) {
    ArenaRound a = round_of(3);
    auto& l = a.as<LevelPotato>();
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 2, .round_time = 180.0, .kill_y = -6.0f,
                                    .title = "GHIULEAUA FIERBINTE", .goal = "Poiana: Da ghiuleaua mai departe!",
                                    .cam_offset = glm::vec3(0.0f, 9.0f, 9.5f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.5f)});
}

class PotatoWorlds : public ::testing::TestWithParam<int> {};

TEST_P(PotatoWorlds, LaysTheIslandRailBarrelsAndSpawnsOfItsWorld) {
    world_round::Round r(LevelPotato::ID, [] { return make_level_potato(); }, GetParam(), 5);
    // The rays below query this collision world, so it is synced before the first of them.
    r.h.world.sync();
    auto& l = *static_cast<LevelPotato*>(r.h.main->level());
    EXPECT_EQ(l.v, GetParam());
    EXPECT_GE(l.R, 18.0f);
    EXPECT_LT(l.R, 23.0f);
    ASSERT_GE(l.barrels.size(), 8u);
    ASSERT_LE(l.barrels.size(), 13u);
    for (size_t i = 0; i < l.barrels.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 p = l.barrels[i].pos;
        EXPECT_FLOAT_EQ(l.barrels[i].radius, 0.75f);
        EXPECT_FLOAT_EQ(p.y, 0.0f);
        // Barrels keep clear of the middle and of the rim: with R = 18 their centres lie between
        // 2.5 and 14.5 m out.
        const float d = std::hypot(p.x, p.z);
        EXPECT_GE(d, 2.5f - 1e-4f);
        EXPECT_LT(d, l.R - 3.5f + 1e-4f);
        // Comparing only with earlier barrels checks each pair once. Centres 4 m apart leave a gap
        // of 2.5 m between two barrels of radius 0.75, enough for racers to run through.
        for (size_t k = 0; k < i; ++k) EXPECT_GE(glm::length(l.barrels[k].pos - p), 4.0f);
        // No racer starts or revives inside a barrel (0.75 m) with its own 0.4 m.
        for (const glm::vec3& s : l.spawn_points) EXPECT_GE(std::hypot(s.x - p.x, s.z - p.z), 1.6f);
        // A solid barrel 1.4 m high stands there.
        const auto top = r.h.world.ray(p + glm::vec3(0.0f, 5.0f, 0.0f), p - glm::vec3(0.0f, 1.0f, 0.0f), LAYER_WORLD);
        // The ray goes down from 5 m and stops at the first solid thing, so without a barrel it
        // would report the island's top at 0 instead of 1.4.
        ASSERT_TRUE(top);
        EXPECT_NEAR(top->point.y, 1.4f, 1e-3f);
    }
    // One obstacle per barrel, or the chase would be steered by a different layout from the solid
    // one.
    ASSERT_EQ(l.chase_obstacles().size(), l.barrels.size());
    EXPECT_FLOAT_EQ(l.chase_r(), l.R);
    ASSERT_EQ(l.spawn_points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const float a = TAU * static_cast<float>(i) / 8.0f + 0.2f;
        // Sine goes to x and cosine to z, so angle 0 points along +z. The ring has radius R - 5.5,
        // inside the zone where barrels may stand, which is why their distance to the spawns is
        // checked above.
        EXPECT_NEAR(l.spawn_points[i].x, std::sin(a) * (l.R - 5.5f), 1e-4f);
        EXPECT_NEAR(l.spawn_points[i].y, 0.5f, 1e-6f);
        EXPECT_NEAR(l.spawn_points[i].z, std::cos(a) * (l.R - 5.5f), 1e-4f);
    }
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_FLOAT_EQ(l.checkpoints[0].trigger_z, 0.0f);
    // The island's top at 0, the rail 0.8 m high along its rim, nothing solid in the sea.
    const float rim = l.R - 0.25f;
    const auto rail = r.h.world.ray({0.0f, 3.0f, rim}, {0.0f, -3.0f, rim}, LAYER_WORLD);
    ASSERT_TRUE(rail);
    EXPECT_NEAR(rail->point.y, 0.8f, 1e-3f);
    const auto inside = r.h.world.ray({0.0f, 3.0f, l.R - 1.0f}, {0.0f, -3.0f, l.R - 1.0f}, LAYER_WORLD);
    ASSERT_TRUE(inside);
    EXPECT_NEAR(inside->point.y, 0.0f, 1e-3f);
    // The ray reaches down to -9, below the kill height of -6, so a racer over the rail meets
    // nothing on the way out.
    EXPECT_FALSE(r.h.world.ray({0.0f, 3.0f, l.R + 1.0f}, {0.0f, -9.0f, l.R + 1.0f}, LAYER_WORLD));
}

// The end of the range is exclusive: worlds 0 to 9.
INSTANTIATE_TEST_SUITE_P(EveryWorld, PotatoWorlds, ::testing::Range(0, 10));

TEST(LevelPotato, TheFuseLengthFollowsTheRacersStillIn) {
    struct Row {
        int in;
        double shortest, longest;
    };
    // The base runs evenly from 7 s with two racers to 11 s with eight, and the level varies it by
    // a factor of 0.85 to 1.2. With five racers it is 9 s, giving 7.65 to 10.8. The table is
    // rounded to hundredths, hence the tolerance of 0.006.
    for (const Row& row : {Row{2, 5.95, 8.4}, Row{3, 6.52, 9.2}, Row{4, 7.08, 10.0}, Row{5, 7.65, 10.8},
                           Row{6, 8.22, 11.6}, Row{7, 8.78, 12.4}, Row{8, 9.35, 13.2}}) {
        SCOPED_TRACE(row.in);
        EXPECT_NEAR(LevelPotato::fuse_base(row.in) * 0.85, row.shortest, 0.006);
        EXPECT_NEAR(LevelPotato::fuse_base(row.in) * 1.2, row.longest, 0.006);
    }
}

TEST(LevelPotato, TheFirstBallComesOneSecondIntoTheRoundToARacerWhoRunsFaster) {
    ArenaRound a = round_of(7);
    a.run_to_running();
    auto& l = a.as<LevelPotato>();
    // Stops just short of the first second; the 0.1 s that follow step over it.
    a.run_for(0.95);
    EXPECT_EQ(l.holder, -1);
    EXPECT_EQ(arena_test::events_tagged(a, "new"), 0);
    a.run_for(0.1);
    ASSERT_GE(l.holder, 0);
    EXPECT_EQ(arena_test::events_tagged(a, "new"), 1);
    // The bounds are those for eight racers, since nobody has been eliminated yet.
    EXPECT_GE(l._fuse_len, 9.35 - 0.01);
    EXPECT_LE(l._fuse_len, 13.2 + 0.01);
    EXPECT_FLOAT_EQ(l.holder_racer()->speed_mult, 1.06f);
    EXPECT_GE(a.plays("fire"), 1);
    for (const Racer* r : a.main().racers()) {
        EXPECT_EQ(l.is_it(*r), r == l.holder_racer());
    }
}

TEST(LevelPotato, WithOneRacerLeftNoBallIsEverGiven) {
    ArenaRound a = round_of(9);
    a.run_to_running();
    auto& l = a.as<LevelPotato>();
    Main& m = a.main();
    // Leaves only racer 0 in.
    for (size_t i = 1; i < m.racers().size(); ++i) m.racers()[i]->out = true;
    // Five seconds, well past the moment when the first ball would otherwise come.
    for (int i = 0; i < 60 * 5; ++i) rule_step(l);
    EXPECT_EQ(l.holder, -1);
    EXPECT_EQ(arena_test::events_tagged(a, "new"), 0);
}

// A running round with the ball in racer 0's hands, 5 s on the fuse and everybody out of reach.
// Tests move racers with put and advance the rules with rule_step, so nobody runs off in between.
struct PassRig {
    PassRig() : a(round_of(11)) {
        a.run_to_running();
        spread(a.main());
        // Starts the ball the regular way, which also logs one "new" event that later counts
        // include.
        l().give_ball();
        l().holder = 0;
        // give_ball may have picked another racer and sped it up, so every speed is reset before
        // racer 0 gets the holder's bonus.
        for (Racer* r : a.main().racers()) r->speed_mult = 1.0f;
        a.main().racers()[0]->speed_mult = 1.06f;
        l().fuse = 5.0;
    }
    LevelPotato& l() { return a.as<LevelPotato>(); }
    Racer& racer(int i) { return *a.main().racers()[static_cast<size_t>(i)]; }
    void put(int i, glm::vec3 p) {
        racer(i).respawn_at(p);
        racer(i).protect = 0.0f;
    }
    ArenaRound a;
};

TEST(LevelPotato, ATouchHandsTheBallOnAndTheFuseBurnsOn) {
    PassRig rig;
    const glm::vec3 h = rig.racer(0).global_position();
    rig.put(3, h + glm::vec3(0.9f, 0.0f, 0.0f));
    // The step that passes the ball also burns the fuse, so one extra step leaves exactly 0.5 s.
    rig.l().fuse = 0.5 + STEP;
    rule_step(rig.l());
    EXPECT_EQ(rig.l().holder, 3);
    EXPECT_EQ(rig.l()._from, 0);
    // Still the full 0.8 s, as the lock on passing back starts with this step. It outlasts the 0.5
    // s of fuse, so racer 0, still within reach, cannot get the ball back before the blast.
    EXPECT_NEAR(rig.l()._from_t, 0.8, 1e-9);
    EXPECT_NEAR(rig.l().fuse, 0.5, 1e-9);
    EXPECT_FLOAT_EQ(rig.racer(0).speed_mult, 1.0f);
    EXPECT_FLOAT_EQ(rig.racer(3).speed_mult, 1.06f);
    // Knocked away from the giver, 2.5 out and 2 up.
    EXPECT_NEAR(rig.racer(3).velocity.x, 2.5f, 1e-4f);
    EXPECT_NEAR(rig.racer(3).velocity.y, 2.0f, 1e-4f);
    EXPECT_EQ(arena_test::events_tagged(rig.a, "pass"), 1);
    EXPECT_EQ(rig.a.plays("pop"), 1);
    // Handed on with half a second left, it blows up on the receiver half a second later.
    for (int i = 0; i < 29; ++i) rule_step(rig.l());
    // Half a second is 30 steps, so one is left after 29.
    EXPECT_EQ(rig.l().holder, 3);
    rule_step(rig.l());
    // A second step, because rounding may leave a trace of fuse after the thirtieth.
    rule_step(rig.l());
    EXPECT_EQ(rig.l().holder, -1);
    EXPECT_EQ(rig.racer(3).lives, 1);
}

TEST(LevelPotato, TheGiverCannotTakeItBackForEightTenthsButAThirdRacerCan) {
    PassRig rig;
    const glm::vec3 h = rig.racer(0).global_position();
    rig.put(2, h + glm::vec3(0.0f, 0.0f, 0.8f));
    rule_step(rig.l());
    ASSERT_EQ(rig.l().holder, 2);
    // The giver stays in contact: no pass back while the 0.8 s run.
    rig.put(0, rig.racer(2).global_position() + glm::vec3(0.5f, 0.0f, 0.0f));
    // 47 steps are 0.783 s, just inside the lock; two more make 0.817 s and the ball goes back.
    for (int i = 0; i < 47; ++i) rule_step(rig.l());
    EXPECT_EQ(rig.l().holder, 2);
    for (int i = 0; i < 2; ++i) rule_step(rig.l());
    EXPECT_EQ(rig.l().holder, 0);
    // Any third racer takes it at once.
    rig.put(5, rig.racer(0).global_position() + glm::vec3(-0.6f, 0.0f, 0.0f));
    // Racer 2 comes before racer 5 in order and is in reach too, but has just given the ball away.
    // Without the lock it would win.
    rig.put(2, rig.racer(0).global_position() + glm::vec3(0.0f, 0.0f, 0.6f));
    rule_step(rig.l());
    EXPECT_EQ(rig.l().holder, 5);
}

TEST(LevelPotato, OfTwoTouchingRacersTheFirstInOrderGetsTheBallAndReachIsOneMetre) {
    PassRig rig;
    const glm::vec3 h = rig.racer(0).global_position();
    // Racer 6 is placed before racer 4 at the same distance, so only the order of the racers can
    // decide for 4.
    rig.put(6, h + glm::vec3(0.5f, 0.0f, 0.0f));
    rig.put(4, h + glm::vec3(-0.5f, 0.0f, 0.0f));
    rig.put(2, h + glm::vec3(0.0f, 1.35f, 0.0f));  // above the vertical reach
    rig.put(1, h + glm::vec3(0.0f, 0.0f, 1.05f));  // beyond the horizontal reach
    rule_step(rig.l());
    // Racers 1 and 2 come earlier still, so either would have the ball if its reach were not
    // limited.
    EXPECT_EQ(rig.l().holder, 4);
}

TEST(LevelPotato, TheFirstBlastCostsALifeTheSecondEliminatesAndBystandersBurn) {
    PassRig rig;
    Racer& holder = rig.racer(0);
    const glm::vec3 at = holder.global_position();
    // Beyond the 1 m of a touch, so no pass happens, yet within the blast.
    rig.put(1, at + glm::vec3(1.5f, 0.0f, 0.0f));
    // Half a step of fuse runs out during the next one.
    rig.l().fuse = STEP * 0.5;
    rule_step(rig.l());
    EXPECT_EQ(rig.l().holder, -1);
    // The level charges the life in its own step, before the bomb bursts in a frame update.
    EXPECT_EQ(holder.lives, 1);
    EXPECT_FALSE(holder.out);
    EXPECT_FLOAT_EQ(holder.speed_mult, 1.0f);
    EXPECT_NEAR(rig.l()._gap, 2.5, 1e-9);
    ASSERT_EQ(arena_test::events_tagged(rig.a, "boom"), 1);
    const Value::Array& boom = rig.a.log.events.back();
    // The tag and the three coordinates of the blast, all a client needs to show it.
    ASSERT_EQ(boom.size(), 4u);
    EXPECT_NEAR(*boom[1].as_real(), at.x, 1e-4);
    EXPECT_NEAR(*boom[3].as_real(), at.z, 1e-4);
    // The bomb bursts in the frames that follow: the bystander is thrown and set on fire.
    for (int i = 0; i < 3; ++i) {
        rig.a.h.tree.frame_update(STEP);
        rig.a.h.tree.end_frame();
    }
    EXPECT_EQ(rig.racer(1).fx, Racer::FX_FIRE);
    EXPECT_GT(rig.racer(1).velocity.x, 6.0f);
    // The bystander burns but is not charged a life: its counter reads -1 where the holder's reads
    // 1.
    EXPECT_EQ(rig.racer(1).lives, -1);
    // The next ball after the gap; the second blast on the same racer puts it out.
    rig.l()._gap = 0.0;
    rule_step(rig.l());
    ASSERT_GE(rig.l().holder, 0);
    rig.l().holder = 0;
    rig.l().fuse = STEP * 0.5;
    // Protection left from the first blast could otherwise spare the holder the second.
    holder.protect = 0.0f;
    rule_step(rig.l());
    EXPECT_TRUE(holder.out);
}

TEST(LevelPotato, AnEliminatedHolderLosesTheBallAndTheNextComesAtOnce) {
    PassRig rig;
    rig.l()._gap = 0.0;
    rig.racer(0).out = true;
    rule_step(rig.l());
    // Racer 0 is out and must not be picked again.
    EXPECT_GE(rig.l().holder, 1);
    // One from the rig's own give_ball and one from this step.
    EXPECT_EQ(arena_test::events_tagged(rig.a, "new"), 2);
}

TEST(LevelPotato, StatusCentreAndBoardTextsFollowTheBall) {
    PassRig rig;
    LevelPotato& l = rig.l();
    Racer& me = *rig.a.main().player();
    const int mine = 0;
    ASSERT_EQ(&me, &rig.racer(mine));
    // Nobody plays here: the first racer stands for the player but is not one.
    EXPECT_EQ(l.status_text(), "Fugi de " + me.racer_name + "!");
    me.is_player = true;
    EXPECT_EQ(l.status_text(), "AI GHIULEAUA! Atinge pe cineva!");
    struct Row {
        double fuse;
        std::string centre;
    };
    // The number is the fuse rounded up, shown only near the end: 2.99 gives 3, an exact 2.0 stays
    // 2, and 0.2 still gives 1, so a zero never appears.
    for (const Row& row : {Row{3.5, ""}, Row{2.99, "3"}, Row{2.0, "2"}, Row{1.5, "2"}, Row{0.2, "1"}}) {
        SCOPED_TRACE(row.fuse);
        l.fuse = row.fuse;
        EXPECT_EQ(l.center_text(), row.centre);
    }
    EXPECT_EQ(l.live_status(me), std::optional<std::string>("[color=#ff9a3a]GHIULEA[/color]"));
    // An empty text, not a missing one, for a racer without the ball.
    EXPECT_EQ(l.live_status(rig.racer(1)), std::optional<std::string>(""));
    l.holder = 1;
    l.fuse = 1.0;
    // With 1 s left the countdown would show, but it is meant for a player who holds the ball.
    EXPECT_EQ(l.center_text(), "");
    EXPECT_EQ(l.status_text(), "Fugi de " + rig.racer(1).racer_name + "!");
    l.holder = -1;
    EXPECT_EQ(l.status_text(), "Ghiuleaua vine...");
}

TEST(LevelPotato, TheClientMirrorsTheHolderAndFuseAndShowsTheBlastWhereItWas) {
    ArenaRound host = round_of(21);
    ArenaRound client = round_of(21, Role::CLIENT);
    host.run_to_running();
    // Past the first second, so that there is a holder to mirror.
    host.run_for(2.0);
    auto& c = client.as<LevelPotato>();
    const auto& h = host.as<LevelPotato>();
    ASSERT_GE(h.holder, 0);
    c.net_level_set(host.level().net_level());
    EXPECT_EQ(c.holder, h.holder);
    EXPECT_DOUBLE_EQ(c.fuse, h.fuse);
    EXPECT_DOUBLE_EQ(c._fuse_len, h._fuse_len);
    // The ball is shown or hidden in the client's step, not when the state arrives.
    client.step();
    ASSERT_TRUE(c.ball.get());
    EXPECT_TRUE(c.ball.get()->is_visible());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Value& bad : {Value(Value::Array{Value(1), Value(nan), Value(10.0)}),
                             Value(Value::Array{Value(1), Value(2.0)}), Value("x")}) {
        c.net_level_set(bad);
        EXPECT_EQ(c.holder, h.holder);
    }
    // An index outside the racers clears the holder.
    c.net_level_set(Value(Value::Array{Value(8), Value(4.0), Value(10.0)}));
    // The message is well formed and therefore accepted, but eight racers have indices 0 to 7, so
    // 8 means nobody.
    EXPECT_EQ(c.holder, -1);
    client.step();
    EXPECT_FALSE(c.ball.get()->is_visible());

    const size_t before = c.child_count();
    c.net_event({Value("boom"), Value(2.0), Value(0.5), Value(-3.0)});
    ASSERT_EQ(c.child_count(), before + 1);
    auto* bomb = dynamic_cast<Bomb*>(c.child(c.child_count() - 1));
    ASSERT_NE(bomb, nullptr);
    // The client's bomb is only for show; lives and knocks are the host's business.
    EXPECT_FALSE(bomb->host);
    // Taken from the event, as the client has no holder at this point to place it by.
    EXPECT_EQ(bomb->global_position(), glm::vec3(2.0f, 0.5f, -3.0f));
    c.net_event({Value("new")});
    c.net_event({Value("pass")});
    // Exactly one each: the mirrored state above made no sound of its own, only the events do.
    EXPECT_EQ(client.plays("fire"), 1);
    EXPECT_EQ(client.plays("pop"), 1);
}

}  // namespace
