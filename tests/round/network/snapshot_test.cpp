/*
 * Checks the plain array form of a snapshot, to_value and from_value, with no quantising or
 * coding. from_value accepts a snapshot whole or refuses it whole, so callers never see one with
 * some fields replaced by defaults. The tests start from one good three-racer sample, spoil a
 * single item or number of it, and finish with thousands of random and mutated values.
 */
#include "round/network/snapshot.h"

#include <cmath>

#include <gtest/gtest.h>

#include "round/value_dice.h"

namespace {

Snapshot sample() {
    Snapshot s;
    s.round_no = 4;
    s.race_time = 10.5;
    s.state = 1;
    s.first_finish_t = -1.0;
    for (int i = 0; i < 3; ++i) {
        SnapRacer r;
        r.pos = {1.0f * i, 2.0f, -30.0f};
        r.yaw = 0.5f;
        r.pitch = 0.1f;
        r.height = 0.8f;
        // 96 is 3 << 5, and lives are stored one higher, so each racer has 2 lives left.
        r.flags = 8 | 16 | 96;
        r.falls = i;
        r.finish_idx = i == 0 ? 0 : -1;
        r.fx = i == 2 ? 13 : 0;
        r.vel = {0.0f, -1.0f, -7.5f};
        s.racers.push_back(r);
    }
    s.net_state = {0.25f, 3.0f};
    s.level = {Value(1), Value("x")};
    return s;
}

// The snapshot as an array with one item replaced.
Value with(size_t at, Value v) {
    Value all = sample().to_value();
    (*all.as_array())[at] = std::move(v);
    return all;
}

// The racer block with one number replaced.
Value with_racer_number(size_t at, float f) {
    Value all = sample().to_value();
    // The block is edited as a copy and then put back in item 4.
    Value::Floats block = *all.at(4).as_floats();
    // Racers take 13 numbers each, so an index below 13 lands in racer 0: 0 to 2 position, 5
    // height, 6 flags, 7 falls, 8 finish place, 9 effect, 10 to 12 velocity.
    block[at] = f;
    (*all.as_array())[4] = Value(std::move(block));
    return all;
}

}  // namespace

TEST(Snapshot, RoundTripsThirteenNumbersPerRacer) {
    const Snapshot s = sample();
    const Value v = s.to_value();
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v.at(4).as_floats()->size(), 3u * 13u);
    const auto back = Snapshot::from_value(v);
    ASSERT_TRUE(back);
    // Comparing the array forms covers all fields at once, including the level's values.
    EXPECT_EQ(back->to_value(), v);
    EXPECT_EQ(back->racers[2].fx, 13);
    EXPECT_EQ(back->racers[0].lives(), 2);
}

TEST(Snapshot, ATrailingPartOfARacerIsIgnored) {
    Value all = sample().to_value();
    Value::Floats block = *all.at(4).as_floats();
    // 39 - 5 = 34 numbers hold two whole racers (26), and the 8 left over are dropped without
    // refusing the snapshot.
    block.resize(block.size() - 5);
    (*all.as_array())[4] = Value(std::move(block));
    const auto s = Snapshot::from_value(all);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->racers.size(), 2u);
}

TEST(Snapshot, AnyWrongNumberRefusesTheWholeSnapshot) {
    const float nan = std::nanf("");
    // Several cases sit just past a limit: finish place 3 with three racers, whose places end at
    // 2, flags 256 where a byte ends at 255, and effect 15, whose last digit 5 is above the
    // highest effect 4 even though the added ten is allowed.
    const std::vector<std::pair<const char*, Value>> cases = {
        {"not an array", Value(3)},
        {"six items", Value(Value::Array(6, Value(0)))},
        {"negative round", with(0, Value(-1))},
        {"round as text", with(0, Value("4"))},
        {"clock not finite", with(1, Value(std::nan("")))},
        {"clock far off", with(1, Value(2.0e6))},
        {"state 2", with(2, Value(2))},
        {"first finish below -1", with(3, Value(-2.0))},
        {"block not floats", with(4, Value(Value::Array{}))},
        {"state floats not finite", with(5, Value(Value::Floats{nan}))},
        {"level not an array", with(6, Value(1))},
        {"position NaN", with_racer_number(0, nan)},
        {"position far off", with_racer_number(2, 2.0e5f)},
        {"zero height", with_racer_number(5, 0.0f)},
        {"flags past a byte", with_racer_number(6, 256.0f)},
        {"flags not whole", with_racer_number(6, 8.5f)},
        {"negative falls", with_racer_number(7, -1.0f)},
        {"finish place past the racers", with_racer_number(8, 3.0f)},
        {"finish place below -1", with_racer_number(8, -2.0f)},
        {"effect 5", with_racer_number(9, 5.0f)},
        {"effect 15", with_racer_number(9, 15.0f)},
        {"speed infinite", with_racer_number(11, INFINITY)},
    };
    for (const auto& [name, v] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Snapshot::from_value(v));
    }
}

TEST(Snapshot, RandomAndMutatedSnapshotsAreRefusedOrInRange) {
    // A fixed seed, so a failure can be repeated.
    fuzz_test::ValueDice dice(1111);
    for (int i = 0; i < 4000; ++i) {
        // Every fourth value is random throughout. The rest are the good sample with one to three
        // mutations, which get past the first checks more often and so reach the deeper ones.
        Value v = i % 4 == 0 ? dice.any() : sample().to_value();
        if (i % 4) {
            for (int k = 1 + static_cast<int>(dice.below(3)); k > 0; --k) dice.mutate(v);
        }
        const auto s = Snapshot::from_value(v);
        // A refusal is a correct outcome; the ranges below have to hold for whatever was accepted.
        if (!s) continue;
        EXPECT_LE(s->racers.size(), Snapshot::RACERS_MAX);
        EXPECT_TRUE(s->state == 0 || s->state == 1);
        for (const SnapRacer& r : s->racers) {
            EXPECT_TRUE(std::isfinite(r.pos.x) && std::isfinite(r.vel.z));
            EXPECT_GE(r.flags, 0);
            EXPECT_LE(r.flags, 255);
            // The limit is this snapshot's own racer count, as finish places index its racers.
            EXPECT_LT(r.finish_idx, static_cast<int>(s->racers.size()));
            EXPECT_LE(r.fx % 10, 4);
        }
    }
}
