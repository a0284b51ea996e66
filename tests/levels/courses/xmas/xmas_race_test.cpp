// Whole rounds in the winter village with eight course bots on the virtual clock, and the gift
// dropper against the round's states.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "hazards/bomb.h"
#include "levels/courses/course_race.h"
#include "levels/courses/course_rules.h"
#include "levels/courses/xmas/level_xmas.h"
#include "round/racer/racer.h"
#include "round/network/net_round_fixture.h"
#include "round/network/snap_coder.h"
#include "round/network/snapshot.h"
#include "round/round_harness.h"

namespace {

// Puts the shared course round on the winter village. The harness `h`, to_running() and `extras`
// come from CourseRace.
struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelXmas::ID, [] { return make_level_xmas(); }, seed) {}

    // The cast is unchecked. It holds because the constructor's factory is what makes the level of
    // this round.
    LevelXmas& level() { return *static_cast<LevelXmas*>(h.main->level()); }
    // Physics steps with the frame update between them, where gifts fall and land.
    void frames(int n) {
        // Tests that read only events call h.step() alone. A test that waits for a gift to land
        // has to come through here.
        for (int i = 0; i < n; ++i) {
            h.step();
            h.tree.frame_update(round_test::RoundHarness::STEP);
        }
    }
    // The "gift" events sent so far, dropped from the record.
    std::vector<Value::Array> take_gifts() {
        // The gift arrays are copied out before the clear, so the result stays valid. The clear
        // empties the whole record, other kinds of event included, so a later call returns just
        // what was sent since this one.
        std::vector<Value::Array> out;
        for (const Value& v : h.session.events) {
            // Each event has to be an array that starts with its name as text, since both pointers
            // are dereferenced unchecked.
            const Value::Array& a = *v.as_array();
            if (*a[0].as_text() == "gift") out.push_back(a);
        }
        h.session.events.clear();
        return out;
    }
};

// The value has to hold a real. It is narrowed to float so that it compares exactly with the float
// bounds in the tests.
float real(const Value& v) { return static_cast<float>(*v.as_real()); }

TEST(XmasRace, ARacerFinishesOnlyPastTheLineOnTheChimneyPlatform) {
    Race race(3);
    // The two points differ only in z, one metre either side of -270, and the course runs towards
    // -z. A finish at the first would be too early.
    course_test::expect_finishes_only_past_line(race, {0.0f, 14.0f, -269.0f}, {0.0f, 14.0f, -271.0f});
}

TEST(XmasRace, GiftsFallOnlyWhileTheRoundRunsFromOneSecondOn) {
    Race race(4);
    Main& m = *race.h.main;
    race.h.run_until([&] { return !race.level().logs.empty(); }, 60 * 3);
    // Logs already roll in the countdown; gifts do not fall.
    ASSERT_NE(m.state(), Main::State::RUNNING);
    race.to_running();
    ASSERT_EQ(m.state(), Main::State::RUNNING);
    // The call also empties the record, so the checks below see just what is sent after the start.
    EXPECT_TRUE(race.take_gifts().empty());
    // 57 steps are 0.95 s and the 6 further on make 1.05 s, so the first drop is pinned to one
    // second with three steps to spare on either side.
    for (int i = 0; i < 57; ++i) race.h.step();
    EXPECT_TRUE(race.take_gifts().empty());
    for (int i = 0; i < 6; ++i) race.h.step();
    EXPECT_FALSE(race.take_gifts().empty());
    ASSERT_TRUE(race.h.run_to_end(60 * 240));
    // Throws away the gifts of the round itself. The 120 steps that follow last 2 s, longer than
    // three of the longest 0.6 s gaps, so a dropper that was still running would show up.
    race.take_gifts();
    for (int i = 0; i < 120; ++i) race.h.step();
    EXPECT_TRUE(race.take_gifts().empty());
}

TEST(XmasRace, GiftsLandInTheirDropZones) {
    Race race(6);
    race.to_running();
    for (int i = 0; i < 60 * 20; ++i) race.h.step();
    const std::vector<Value::Array> gifts = race.take_gifts();
    int zone0 = 0, zone1 = 0;
    for (const Value::Array& g : gifts) {
        // A gift event is its name, x, z, a delay in seconds and an integer from 0 to 3.
        ASSERT_EQ(g.size(), 5u);
        const float x = real(g[1]), z = real(g[2]), delay = real(g[3]);
        const int64_t c = *g[4].as_int();
        EXPECT_LE(std::abs(x), 6.0f);
        EXPECT_GE(delay, 1.1f);
        EXPECT_LT(delay, 1.5f);
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 3);
        // -134 lies in the gap between the zones and just picks which bounds apply. A gift at z
        // -132 would count for the first zone and then fail its -131 limit.
        if (z > -134.0f) {
            ++zone0;
            EXPECT_GE(z, -131.0f);
            EXPECT_LE(z, -119.0f);
        } else {
            ++zone1;
            EXPECT_GE(z, -251.0f);
            EXPECT_LE(z, -239.0f);
        }
    }
    // 19 s of drops every 0.35 to 0.6 s: the second zone every turn, the first on about 65 %.
    EXPECT_GE(zone1, 19 / 0.6);
    // 19 / 0.6 is 31.7 and 19 / 0.35 + 1 is 55.3, so 32 to 55 drops pass. The extra one is there
    // because n gaps lie between n + 1 drops.
    EXPECT_LE(zone1, 19 / 0.35 + 1);
    // The bounds lie 0.2 either side of the expected 0.65. With 40 turns that means 19 to 33 gifts
    // in the first zone around a mean of 26.
    EXPECT_GT(zone0, zone1 * 0.45);
    EXPECT_LT(zone0, zone1 * 0.85);
    for (const Bomb* b : [&] {
             std::vector<const Bomb*> out;
             for (const auto& c : race.level().children()) {
                 if (auto* b = dynamic_cast<const Bomb*>(c.get())) out.push_back(b);
             }
             return out;
         }()) {
        // The comparison can be exact because a bomb's node stands at its zone's floor height, 5
        // in the first zone and 10 in the second.
        const glm::vec3 at = b->global_position();
        EXPECT_EQ(at.y, at.z > -134.0f ? 5.0f : 10.0f);
    }
}

TEST(XmasRace, AGiftAimedAheadOfARacerStaysOnItsZonesFloor) {
    Race race(7);
    race.to_running();
    // Every racer stands still in the last metre of the first drop zone.
    int k = 0;
    for (Racer* r : race.h.main->racers()) {
        // Without a brain nothing steers the racer, and the cleared stick keeps its last input
        // from carrying it off.
        r->brain = nullptr;
        r->move_input = glm::vec2(0.0f);
        // Eight racers 1.3 m apart fill x from -4.55 to 4.55, evenly about the middle.
        r->respawn_at({-4.55f + 1.3f * static_cast<float>(k++), 5.6f, -131.6f});
    }
    race.take_gifts();
    int aimed = 0;
    for (int i = 0; i < 60 * 30; ++i) {
        race.h.step();
        for (const Value::Array& g : race.take_gifts()) {
            const float z = real(g[2]);
            if (z < -134.0f) continue;  // the second zone's
            // 3 m ahead would be past the zone's end, over the next slope.
            EXPECT_GE(z, -131.0f);
            // An aim 3 m ahead of z -131.6 is -134.6, which is held at the zone's end and so
            // equals -131 exactly. A drop at a random place practically never hits that number, so
            // equality picks out the aimed ones.
            aimed += z == -131.0f ? 1 : 0;
        }
    }
    // About 0.65 x 0.3 of some 65 turns.
    EXPECT_GT(aimed, 4);
    // The height matters as well as z: a gift pulled back to the zone's end has to stand on the
    // zone's floor, not at the height of the slope beyond.
    for (const auto& c : race.level().children()) {
        const auto* b = dynamic_cast<const Bomb*>(c.get());
        if (b && b->global_position().z > -134.0f) {
            EXPECT_EQ(b->global_position().y, 5.0f);
        }
    }
}

TEST(XmasRace, AGiftFlattensTheRacerItLandsOn) {
    Race race(8);
    race.to_running();
    Racer& r = *race.h.main->racers().front();
    r.brain = nullptr;
    r.move_input = glm::vec2(0.0f);
    r.respawn_at({2.0f, 5.6f, -124.0f});
    // Half a second for the racer to drop from 5.6 and come to rest before its position is read as
    // the target.
    race.frames(30);
    race.level()._gift(r.global_position().x, r.global_position().z, 1.2f, 2);
    // The delay of 1.2 s is 72 steps, and 80 leave a little over. The loop ends on the first step
    // that shows the effect, so the check does not depend on how long it lasts.
    for (int i = 0; i < 80 && r.fx != Racer::FX_FLAT; ++i) {
        // Cleared before each step, so that no protection is left at the moment of landing to
        // spare the racer.
        r.protect = 0.0f;
        race.frames(1);
    }
    EXPECT_EQ(r.fx, Racer::FX_FLAT);
}

TEST(XmasRace, ARespawnOnTheBridgeStaysOnTheBridge) {
    Race race(9);
    race.to_running();
    Racer& r = *race.h.main->racers().front();
    r.brain = nullptr;
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        // Bridge checkpoints of both laps: triggers -95 and -215.
        r.checkpoint_idx = k % 2 == 0 ? 4 : 10;
        // Far below both bridges, so the single step that follows has to bring the racer back to
        // the checkpoint set above. Passing needs the height of that checkpoint's bridge, above 5
        // for index 4 and above 10 for index 10.
        r.respawn_at({0.0f, -13.0f, -100.0f});
        race.h.step();
        const glm::vec3 at = r.global_position();
        EXPECT_LE(std::abs(at.x), 2.5f);
        EXPECT_GT(at.y, k % 2 == 0 ? 5.0f : 10.0f);
    }
}

TEST(XmasRace, TheExtrasAddPadsAndAtMostTwoLowGatesButNoPickups) {
    Race race(6);
    int pads = 0, gates = 0;
    for (const auto& p : race.extras.placed()) {
        EXPECT_NE(p.kind, CourseExtras::Kind::PICKUP);
        pads += p.kind == CourseExtras::Kind::PAD ? 1 : 0;
        // Gates have just an upper limit below, so a course without one passes, while at least one
        // pad is required.
        gates += p.kind == CourseExtras::Kind::GATE ? 1 : 0;
    }
    EXPECT_GT(pads, 0);
    EXPECT_LE(gates, 2);
}

TEST(XmasRace, AClientControllerFollowsTheHostsSnapshotsLogsAndGifts) {
    net_round_test::NetHarness host(false), client(true);
    for (net_round_test::NetHarness* n : {&host, &client}) {
        n->h.levels.add(LevelXmas::ID, [] { return make_level_xmas(); });
        n->h.plan.level = std::string(LevelXmas::ID);
        // Both sides build from the same level and seed, so differences later on can come only
        // from what is sent between them.
        n->h.plan.seed = 77;
    }
    host.start();
    client.start();
    auto& hl = *static_cast<LevelXmas*>(host.h.main->level());
    auto& cl = *static_cast<LevelXmas*>(client.h.main->level());
    ASSERT_EQ(hl.net_node_count(), 18u);
    ASSERT_EQ(cl.net_node_count(), 18u);
    // The host's events go straight to the client's round, as the session would carry them.
    LevelContext ctx = hl.context();
    // Set after start(), when the level and the client's receiver exist. The lambda holds `client`
    // by reference, so it must not be called once that harness is gone.
    ctx.send_event = [&](const Value& v) { client.session.receiver->net_event(v); };
    hl.set_context(ctx);
    const auto gifts = [](const LevelXmas& l) {
        int n = 0;
        for (const auto& c : l.children()) n += dynamic_cast<const Bomb*>(c.get()) ? 1 : 0;
        return n;
    };
    const double nan = std::nan("");
    std::vector<float> last;
    for (int i = 0; i < 60 * 6; ++i) {
        // The order matters: the host steps, its snapshots are queued, then the client steps and
        // takes them in within the same turn.
        host.h.step();
        for (const Value& v : host.session.snaps) {
            client.session.incoming.push_back(v);
            last = SnapCoder::decode(v, nullptr)->snap.net_state;  // unacknowledged: each goes whole
        }
        host.session.snaps.clear();
        client.h.step();
        // Sent on each of the 360 turns: a gift whose x is not a number, one whose last field is 9
        // instead of 0 to 3, and a log. Had the client taken in even one, its counts would no
        // longer match the host's below.
        client.session.receiver->net_event(Value(Value::Array{Value("gift"), Value(nan), Value(-125.0), Value(1.2),
                                                              Value(0)}));
        client.session.receiver->net_event(Value(Value::Array{Value("gift"), Value(0.0), Value(-125.0), Value(1.2),
                                                              Value(9)}));
        client.session.receiver->net_event(Value(Value::Array{Value("log"), Value(5), Value(0.0), Value(0.42),
                                                              Value(6.7), Value(6.0)}));
    }
    ASSERT_EQ(client.h.main->state(), Main::State::RUNNING);
    // Without logs on the host the comparison of sizes would hold as 0 == 0. The gift count is
    // guarded in the same way.
    ASSERT_FALSE(hl.logs.empty());
    // The client makes nothing itself: its logs and gifts are the host's.
    EXPECT_EQ(cl.logs.size(), hl.logs.size());
    EXPECT_GT(gifts(hl), 0);
    EXPECT_EQ(gifts(cl), gifts(hl));
    for (const auto& c : cl.children()) {
        const auto* b = dynamic_cast<const Bomb*>(c.get());
        if (b) {
            EXPECT_FALSE(b->host);
        }
    }
    ASSERT_EQ(last.size(), 18u);
    // Exact equality shows that the client holds the last snapshot's numbers as they came and has
    // not moved them on by itself.
    EXPECT_EQ(cl.net_state(), last);
    // A snapshot with one hostile hazard number is refused whole.
    host.h.step();
    host.h.step();
    ASSERT_FALSE(host.session.snaps.empty());
    // A real snapshot serves as the base, so the numbers changed below are all that sets it apart
    // from a good one.
    Snapshot bad = SnapCoder::decode(host.session.snaps.back(), nullptr)->snap;
    auto whole = [](const Snapshot& s, int64_t seq) { return SnapCoder::encode(SnapCoder::quantise(s, seq), nullptr); };
    const std::vector<float> kept = cl.net_state();
    bad.net_state[3] = std::nanf("");
    bad.net_state[4] = kept[4] + 1.0f;  // a sound train clock beside it, refused with it
    // 100000 and then 100001 lie far beyond what a six-second run reaches, so neither snapshot can
    // be passed over as old.
    client.session.incoming.push_back(whole(bad, 100000));
    client.h.step();
    EXPECT_EQ(cl.net_state(), kept);
    // With this one number mended the same snapshot is taken, which shows that it alone caused the
    // refusal.
    bad.net_state[3] = kept[3];
    client.session.incoming.push_back(whole(bad, 100001));
    client.h.step();
    EXPECT_FLOAT_EQ(cl.net_state()[4], kept[4] + 1.0f);
}

}  // namespace
