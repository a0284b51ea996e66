// The roulette on a client: the mirrored cycle, chips and wheel, the clock between snapshots,
// hostile values dropped, and the status line.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "hazards/bomb.h"
#include "hazards/falling_tile.h"
#include "levels/party/arena_round.h"
#include "levels/party/casino/level_casino.h"

namespace {

using arena_test::ArenaRound;
using Role = ArenaRound::Role;
using Phase = LevelCasino::Phase;

ArenaRound round_of(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelCasino::ID, [] { return make_level_casino(); }, seed, role);
}

TEST(LevelCasino, TheClientMirrorsTheCallTheChipsAndTheWheel) {
    ArenaRound host = round_of(21);
    ArenaRound client = round_of(21, Role::CLIENT);
    auto& h = host.as<LevelCasino>();
    auto& c = client.as<LevelCasino>();
    // The two roles run on different callbacks: the host does not use process(), while the client
    // uses it and leaves physics_process() off.
    EXPECT_FALSE(h.is_processing());
    EXPECT_TRUE(c.is_processing());
    EXPECT_FALSE(c.is_physics_processing());
    host.run_to_running();
    auto chip_events = [&host] {
        int n = 0;
        for (const Value::Array& e : host.log.events) n += *e[0].as_text() == "chip" ? 1 : 0;
        return n;
    };
    // Stops inside a call with at least two chips thrown, so the log to be replayed holds both
    // kinds of event and ends in a state worth comparing.
    ASSERT_TRUE(host.run_until([&] { return chip_events() >= 2 && h.phase == Phase::CALL; }, 60 * 40));
    // Replays the log in its order, since a later call or return overrides an earlier one. The
    // client is not stepped, so its chips pile up and their number can be compared with the chip
    // events.
    for (const Value::Array& e : host.log.events) c.net_event(e);
    EXPECT_EQ(c.target, h.target);
    EXPECT_EQ(c.sign_mat->albedo, h.sign_mat->albedo);
    EXPECT_GE(client.plays("alarm"), 1);
    // Every chip the host made, at the same spot, harmless.
    ASSERT_EQ(c.chips.size(), static_cast<size_t>(chip_events()));
    const Bomb& last = *c.chips.back().get();
    EXPECT_FALSE(last.host);
    EXPECT_TRUE(last.heavy.has_value());
    // Searched from the end because the newest chip event belongs to chips.back(), and a call or
    // return may have been logged after it.
    for (auto e = host.log.events.rbegin(); e != host.log.events.rend(); ++e) {
        if (*(*e)[0].as_text() != "chip") continue;
        EXPECT_FLOAT_EQ(last.global_position().x, static_cast<float>(*(*e)[1].as_real()));
        EXPECT_FLOAT_EQ(last.global_position().z, static_cast<float>(*(*e)[2].as_real()));
        break;
    }
    c.net_level_set(host.level().net_level());
    // The level array brings the clock, the angle and the phase clock over as doubles, so they
    // must match exactly and not just closely.
    EXPECT_DOUBLE_EQ(c._t, h._t);
    EXPECT_DOUBLE_EQ(c.angle, h.angle);
    EXPECT_DOUBLE_EQ(c._phase_t, h._phase_t);
    EXPECT_EQ(c.phase, Phase::CALL);
    EXPECT_NEAR(c.wheel.get()->rotation().y, static_cast<float>(h.angle), 1e-6f);
    // The tiles follow the host's numbers.
    c.apply_net_state(host.level().net_state());
    // Tile states come with net_state, apart from the level array that carries the cycle.
    for (size_t i = 0; i < h.tiles.size(); ++i) EXPECT_EQ(c.tiles[i].t.get()->state, h.tiles[i].t.get()->state);
    c.net_event({Value("back")});
    EXPECT_EQ(c.target, -1);
    EXPECT_EQ(c.sign_mat->albedo, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
    // A level array out of a call sets the drop phase.
    c.net_level_set(Value(Value::Array{Value(20.0), Value(3.0), Value(1.0), Value(0.0)}));
    // The fourth entry tells whether a call is on: 1 sets CALL and 0 sets DROP.
    EXPECT_EQ(c.phase, Phase::DROP);
}

TEST(LevelCasino, BetweenSnapshotsAClientTurnsTheWheelAndCountsTheCallDown) {
    ArenaRound client = round_of(22, Role::CLIENT);
    auto& c = client.as<LevelCasino>();
    // The entries are the round clock, the wheel's angle, the phase clock and the call flag.
    c.net_level_set(Value(Value::Array{Value(35.0), Value(2.0), Value(3.0), Value(1.0)}));
    // The array does not carry the called colour. It normally comes with the "call" event, so it
    // is set by hand here.
    c.target = 0;
    // In the countdown the wheel stands, though the call clock runs.
    c.process(0.5);
    // The phase clock went from 3.0 to 2.5, but the angle waits for the RUNNING state set below.
    EXPECT_DOUBLE_EQ(c.angle, 2.0);
    EXPECT_DOUBLE_EQ(c._phase_t, 2.5);
    client.main().set_state(Main::State::RUNNING);
    c.process(0.5);
    // The speed is the one for the snapshot's 35 s: 0.22 + 0.33 * 0.5 = 0.385 rad/s, and half a
    // second of it adds 0.1925. The tight tolerance would show a speed taken from a later clock.
    EXPECT_NEAR(c.angle, 2.0 + 0.385 * 0.5, 1e-9);
    EXPECT_NEAR(c.wheel.get()->rotation().y, 2.0f + 0.385f * 0.5f, 1e-5f);
    EXPECT_DOUBLE_EQ(c._phase_t, 2.0);
    EXPECT_EQ(c.status_text(), "Stai pe: ROSU!  2");
    c.process(0.6);
    // 1.4 s are left and the line still says 2, because seconds are rounded up.
    EXPECT_EQ(c.status_text(), "Stai pe: ROSU!  2");
    // A frame of no length, or a bad one, changes nothing.
    const double a = c.angle;
    c.process(std::numeric_limits<double>::quiet_NaN());
    c.process(-1.0);
    EXPECT_DOUBLE_EQ(c.angle, a);
}

TEST(LevelCasino, AClientDropsHostileEventsAndLevelArrays) {
    ArenaRound client = round_of(23, Role::CLIENT);
    auto& c = client.as<LevelCasino>();
    // Sets known values that differ from those in the bad arrays below, so a partly accepted array
    // would show.
    c.net_level_set(Value(Value::Array{Value(12.0), Value(1.5), Value(2.0), Value(1.0)}));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Value::Array hostile[] = {
        {Value("call"), Value(2)},      {Value("call"), Value(-1)},        {Value("call"), Value(0.5)},
        {Value("call"), Value(nan)},    {Value("call")},                   {Value("call"), Value("0")},
        {Value("chip"), Value(nan), Value(1.0)}, {Value("chip"), Value(1.0), Value(inf)},
        {Value("chip"), Value(1e9), Value(1.0)}, {Value("chip"), Value(1.0)}, {Value("chip"), Value("a"), Value(1.0)},
        {Value(7)},                     {},                                {Value("spin"), Value(1.0)},
    };
    // The list covers colours out of range or not whole, numbers that are NaN, infinite or far
    // away, text in place of a number, missing entries, an empty event, a tag that is no text, and
    // an unknown tag. A refused call must not sound the alarm either.
    for (const Value::Array& e : hostile) c.net_event(e);
    EXPECT_EQ(c.target, -1);
    EXPECT_TRUE(c.chips.empty());
    EXPECT_EQ(client.plays("alarm"), 0);
    const Value bad[] = {
        Value(Value::Array{Value(nan), Value(1.0), Value(1.0), Value(1.0)}),
        Value(Value::Array{Value(-1.0), Value(1.0), Value(1.0), Value(1.0)}),
        Value(Value::Array{Value(1e9), Value(1.0), Value(1.0), Value(1.0)}),
        Value(Value::Array{Value(1.0), Value(inf), Value(1.0), Value(1.0)}),
        Value(Value::Array{Value(1.0), Value(1e7), Value(1.0), Value(1.0)}),
        Value(Value::Array{Value(1.0), Value(1.0), Value(1e7), Value(1.0)}),
        Value(Value::Array{Value(1.0), Value(1.0), Value(1.0)}),
        Value(Value::Array{Value(1.0), Value("x"), Value(1.0), Value(1.0)}),
        Value("x"),
    };
    // An array is taken whole or not at all. The first one is bad only in its clock, yet its valid
    // angle of 1.0 must not replace the 1.5.
    for (const Value& v : bad) c.net_level_set(v);
    EXPECT_DOUBLE_EQ(c._t, 12.0);
    EXPECT_DOUBLE_EQ(c.angle, 1.5);
    EXPECT_DOUBLE_EQ(c._phase_t, 2.0);
    EXPECT_EQ(c.phase, Phase::CALL);
    // A good call and chip still come through.
    c.net_event({Value("call"), Value(1)});
    // Colours 0 and 1 are the valid ones, so this is the upper limit, one below the refused 2.
    EXPECT_EQ(c.target, 1);
    c.net_event({Value("chip"), Value(-2.0), Value(3.0)});
    ASSERT_EQ(c.chips.size(), 1u);
    // The event holds only x and z; the height is set to 0.
    EXPECT_EQ(c.chips.front().get()->global_position(), glm::vec3(-2.0f, 0.0f, 3.0f));
}

TEST(LevelCasino, TheStatusLineNamesTheCalledColourUntranslated) {
    ArenaRound a = round_of(2);
    auto& l = a.as<LevelCasino>();
    EXPECT_EQ(l.status_text(), "Ruleta se invarte...");
    // The opening line depends on the round clock: it shows at 0 and at 1.0 s and is gone by 2.5
    // s.
    l._t = 2.5;
    EXPECT_EQ(l.status_text(), "");
    l.target = 1;
    l.phase = Phase::CALL;
    // 2.2 s are left, rounded up to 3.
    l._phase_t = 2.2;
    EXPECT_EQ(l.status_text(), "Stai pe: NEGRU!  3");
    // The phase clock can run slightly below zero, and the line must then show 0 without a minus
    // sign.
    l._phase_t = -0.1;
    EXPECT_EQ(l.status_text(), "Stai pe: NEGRU!  0");
    l.phase = Phase::DROP;
    // The target is still set here, so it is the phase that hides the call.
    EXPECT_EQ(l.status_text(), "");
    l._t = 1.0;
    // Early in the round the opening line wins, even with a target set and the phase at DROP.
    EXPECT_EQ(l.status_text(), "Ruleta se invarte...");
}

}  // namespace
