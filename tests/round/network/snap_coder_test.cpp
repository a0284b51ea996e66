/*
 * Checks the path a snapshot takes over the wire. quantise rounds it to whole steps and numbers
 * it, encode writes it whole or as changes against an earlier Coded, and decode rebuilds it or
 * refuses it. Both ends must hold the same base, so the results are compared with the quantised
 * snapshot and not with the one it was made from. SnapBook keeps the recent snapshots by number
 * for use as bases. The last test pins the exact bytes.
 */
#include "round/network/snap_coder.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "engine/net/value_codec.h"

namespace {

// Position, yaw and falls differ from racer to racer, so numbers that land on the wrong racer
// change the result.
Snapshot sample(double t, float z) {
    Snapshot s;
    s.round_no = 4;
    s.race_time = t;
    s.state = 1;
    s.first_finish_t = -1.0;
    for (int i = 0; i < 8; ++i) {
        SnapRacer r;
        r.pos = {1.3f * i, 2.0f, z - i};
        r.yaw = 0.5f + 0.01f * i;
        r.pitch = 0.1f;
        r.height = 0.8f;
        r.flags = 8 | 16 | 96;
        r.falls = i;
        r.finish_idx = -1;
        r.fx = i == 2 ? 13 : 0;
        r.vel = {0.0f, -1.0f, -7.5f};
        s.racers.push_back(r);
    }
    s.net_state = {0.25f, 3.0f};
    s.level = {Value(1), Value("x")};
    return s;
}

// Measures the encoded bytes, since the number of items in a Value says little about its size on
// the wire.
size_t wire_bytes(const Value& v) { return ValueCodec::encode(v).size(); }

// FNV-1a in 32 bits; the product is meant to wrap modulo 2^32, which unsigned arithmetic
// guarantees.
uint32_t fnv1a(const std::vector<uint8_t>& bytes) {
    uint32_t h = 2166136261u;
    for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
    return h;
}

// A base and the next: racers moved, one left as it was, and the level's numbers longer than
// the base's, changed here and there between runs of 64 and more.
std::pair<Snapshot, Snapshot> moved_pair() {
    Snapshot base = sample(3.0, -20.0f);
    base.net_state.assign(140, 0.0f);
    for (size_t i = 0; i < base.net_state.size(); ++i) base.net_state[i] = 0.5f * static_cast<float>(i % 7);
    Snapshot next = base;
    next.race_time = 3.1;
    next.net_state.resize(150, 0.0f);
    // Unchanged runs of 64 (6 to 69) and 67 (72 to 138) lie between the changes. At index 0 the
    // product is -0.0 where the base has 0.0, a change in the sign bit alone. Indices 140 and up
    // have no counterpart in the base.
    for (size_t i : {0, 5, 70, 71, 139, 141, 149}) next.net_state[i] = -1.25f * static_cast<float>(i);
    for (size_t i = 0; i < next.racers.size(); ++i) {
        if (i == 3) continue;
        SnapRacer& r = next.racers[i];
        r.pos += glm::vec3(0.01f * i, -0.001f, -0.75f);
        r.vel.x = 0.3f * i;
        r.yaw -= 0.02f;
        // Flips the lowest flag bit of racer 5; for the others the XOR with 0 changes nothing.
        r.flags ^= i == 5 ? 1 : 0;
    }
    return {base, next};
}

}  // namespace

TEST(SnapCoder, NumbersKeepTheirStep) {
    // Millimetres for positions, a quarter of a centimetre a second for velocities, a
    // four-thousandth of a radian for angles.
    EXPECT_DOUBLE_EQ(SnapCoder::POS_STEP, 1.0 / 1024.0);
    EXPECT_DOUBLE_EQ(SnapCoder::VEL_STEP, 1.0 / 256.0);
    EXPECT_DOUBLE_EQ(SnapCoder::ANGLE_STEP, 1.0 / 4096.0);
    EXPECT_DOUBLE_EQ(SnapCoder::HEIGHT_STEP, 1.0 / 1024.0);
    Snapshot s = sample(3.0, -20.0f);
    s.racers[0].pos = {1.23456f, -99.99f, 1234.5678f};
    s.racers[0].vel = {3.14159f, 0.001f, -42.42f};
    s.racers[0].yaw = 2.71828f;
    const auto q = SnapCoder::quantise(s, 0);
    const SnapRacer& r = q.snap.racers[0];
    for (int k = 0; k < 3; ++k) {
        // Rounding to the nearest step is off by half a step at most. The extra 1e-4 covers float
        // precision, as floats near 1234 lie about 0.00012 apart.
        EXPECT_LE(std::fabs(r.pos[k] - s.racers[0].pos[k]), 0.5 / 1024.0 + 1e-4);
        EXPECT_LE(std::fabs(r.vel[k] - s.racers[0].vel[k]), 0.5 / 256.0 + 1e-5);
    }
    EXPECT_LE(std::fabs(r.yaw - 2.71828f), 0.5 / 4096.0 + 1e-6);
    EXPECT_EQ(r.flags, s.racers[0].flags);
    EXPECT_EQ(r.fx, 13 * 0 + s.racers[0].fx);
}

TEST(SnapCoder, HalfStepsRoundAwayFromZero) {
    // Positions in metres and what they go out as, in whole 1/1024 m steps.
    struct Case {
        float metres;
        int64_t steps;
    };
    // The steps are powers of two, so the half steps here are exact in float and are true ties:
    // 2.5 steps become 3 and -2.5 become -3. 0.49 and 1.49 fall short of a tie and go to the
    // nearer step.
    const Case cases[] = {
        {0.0f, 0},
        {0.5f / 1024.0f, 1},
        {-0.5f / 1024.0f, -1},
        {2.5f / 1024.0f, 3},
        {-2.5f / 1024.0f, -3},
        {0.49f / 1024.0f, 0},
        {-1.49f / 1024.0f, -1},
        {1000.0f + 0.5f / 1024.0f, 1024001},
        {-99999.75f, -102399744},
    };
    for (const Case& c : cases) {
        Snapshot s = sample(3.0, -20.0f);
        s.racers[1].pos.x = c.metres;
        s.racers[1].vel.z = c.metres * 4.0f;  // the same count of 1/256 m/s steps
        const auto q = SnapCoder::quantise(s, 0);
        // Column 0 of a racer's thirteen numbers is pos.x and column 12, the last, is vel.z.
        EXPECT_EQ(q.racers[1][0], c.steps) << c.metres;
        EXPECT_EQ(q.racers[1][12], c.steps) << c.metres;
        // The snapshot inside the Coded holds the steps turned back into metres, which is what
        // lets the host's copy and a client's decoded copy compare equal.
        EXPECT_EQ(q.snap.racers[1].pos.x, static_cast<float>(static_cast<double>(c.steps) / 1024.0)) << c.metres;
    }
}

TEST(SnapCoder, AWholeSnapshotComesBackAsQuantised) {
    const auto q = SnapCoder::quantise(sample(3.0, -20.0f), 7);
    const Value wire = SnapCoder::encode(q, nullptr);
    EXPECT_EQ(SnapCoder::base_of(wire), -1);
    // Goes through real bytes and back, so a value the codec could not carry would show here.
    const auto back = SnapCoder::decode(ValueCodec::decode(ValueCodec::encode(wire), CodecLimits{}).value(), nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->seq, 7);
    EXPECT_EQ(back->racers, q.racers);
    EXPECT_EQ(back->snap.to_value(), q.snap.to_value());
}

TEST(SnapCoder, ACodedSnapshotLeavesOutWhatDidNotChange) {
    const auto base = SnapCoder::quantise(sample(3.0, -20.0f), 10);
    Snapshot next = sample(3.1, -20.75f);  // every racer 0.75 m on, as its velocity carries it
    // A single change outside the movement, which must still get through when nearly everything
    // else is left out.
    next.racers[3].falls = 9;
    const auto q = SnapCoder::quantise(next, 13);
    const Value coded = SnapCoder::encode(q, &base);
    const Value whole = SnapCoder::encode(q, nullptr);
    EXPECT_EQ(SnapCoder::base_of(coded), 10);
    EXPECT_LT(wire_bytes(coded) * 3, wire_bytes(whole)) << "moving as predicted costs a bit or so a racer";
    const auto back = SnapCoder::decode(coded, &base);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->snap.to_value(), q.snap.to_value());
    EXPECT_EQ(back->snap.racers[3].falls, 9);
    EXPECT_TRUE(coded.at(5).is_nil() && coded.at(7).is_nil()) << "unchanged parts stay home";
}

TEST(SnapCoder, ChangesOfEveryKindSurviveAChain) {
    // A random walk of snapshots, each coded against one a few back, as acknowledgements lag.
    std::mt19937 dice(32);
    std::uniform_real_distribution<float> step(-2.0f, 2.0f);
    std::vector<SnapCoder::Coded> sent;
    SnapBook client;
    Snapshot s = sample(0.0, 0.0f);
    for (int seq = 0; seq < 200; ++seq) {
        s.race_time += 1.0 / 30.0;
        for (SnapRacer& r : s.racers) {
            if (dice() % 3 == 0) continue;
            r.pos += glm::vec3(step(dice), step(dice), step(dice));
            r.vel = {step(dice) * 5, step(dice), step(dice) * 5};
            r.yaw += step(dice);
            r.flags = static_cast<int>(dice() % 256);
            // Effects 0 to 4, with 10 added about half the time, which covers the range a snapshot
            // may hold.
            r.fx = static_cast<int>(dice() % 5) + (dice() % 2 ? 10 : 0);
        }
        if (seq % 17 == 0) s.net_state.push_back(step(dice));
        if (seq % 5 == 0) s.net_state[seq % s.net_state.size()] = -step(dice) * 1e5f;
        // net_state shrinks once here after growing, and a racer goes at 120, so base and next
        // differ in length in both directions.
        if (seq == 150) s.net_state.pop_back();
        if (seq % 23 == 0) s.level.emplace_back(seq);
        if (seq == 120) s.racers.pop_back();
        const auto q = SnapCoder::quantise(s, seq);
        // Bases lie 1 to 4 snapshots back: seq 8 uses 7, and seq 7 uses 7 - 1 - 3 = 3. The first
        // four and every ninth go whole. The book keeps 32, so the base asked for is still there.
        const SnapCoder::Coded* base = seq >= 4 && seq % 9 ? client.find(seq - 1 - seq % 4) : nullptr;
        const auto back = SnapCoder::decode(SnapCoder::encode(q, base), base);
        ASSERT_TRUE(back) << seq;
        ASSERT_EQ(back->snap.to_value(), q.snap.to_value()) << seq;
        // Later bases are taken from what was decoded, so an error in one snapshot would carry on
        // into those coded against it.
        client.put(*back);
    }
}

TEST(SnapCoder, ACodedSnapshotNeedsTheBaseItNames) {
    const auto base = SnapCoder::quantise(sample(3.0, -20.0f), 10);
    const auto other = SnapCoder::quantise(sample(2.0, -10.0f), 9);
    const Value coded = SnapCoder::encode(SnapCoder::quantise(sample(3.1, -21.0f), 11), &base);
    EXPECT_FALSE(SnapCoder::decode(coded, nullptr));
    // A base with another number is refused even though it is a valid snapshot; adding the changes
    // to it would give wrong positions.
    EXPECT_FALSE(SnapCoder::decode(coded, &other));
    EXPECT_TRUE(SnapCoder::decode(coded, &base));
}

TEST(SnapCoder, MalformedWireFormsAreRefused) {
    const auto q = SnapCoder::quantise(sample(3.0, -20.0f), 7);
    const Value good = SnapCoder::encode(q, nullptr);
    // Copies the good form and replaces one item, so that item is the sole reason for a refusal.
    auto with = [&](size_t at, Value v) {
        Value w = good;
        (*w.as_array())[at] = std::move(v);
        return w;
    };
    // One word short, so the racers' numbers run out before the last racer is complete.
    Value::Array cut = *good.at(6).as_array();
    cut.pop_back();
    Value::Array many = {Value(int64_t{127})};  // 127 racers
    const Value cases[] = {
        Value("junk"),
        Value(Value::Array{}),
        with(0, Value(-1)),
        with(0, Value("7")),
        with(1, Value(-2)),
        with(2, Value(-1)),
        with(3, Value("t")),
        with(4, Value(2)),
        with(5, Value()),  // a whole snapshot has no base to take the first finish from
        with(6, Value(Value::Array{Value(0.5)})),
        with(6, Value(cut)),
        with(6, Value(many)),
        with(7, Value(3)),
    };
    for (const Value& v : cases) EXPECT_FALSE(SnapCoder::decode(v, nullptr)) << ValueCodec::encode(v).size();
}

TEST(SnapCoder, NumbersOutOfRangeAfterDecodingAreRefused) {
    Snapshot s = sample(3.0, -20.0f);
    const auto base = SnapCoder::quantise(s, 1);
    s.racers[0].pos.x = 99999.0f;
    auto q = SnapCoder::quantise(s, 2);
    // The step counts are changed because encode writes those. 10 * 1024 steps are 10 m, which
    // puts the racer at 100009 m. The change itself is well formed, so the range has to be checked
    // after it is added to the base.
    q.racers[0][0] += 10 * 1024;  // past the farthest a racer can be
    EXPECT_FALSE(SnapCoder::decode(SnapCoder::encode(q, &base), &base));
    q = SnapCoder::quantise(s, 2);
    // Column 8 is the finish place, which runs from 0 to 7 for eight racers, or -1 for not
    // finished.
    q.racers[1][8] = 8;  // a finish place past the eight racers
    EXPECT_FALSE(SnapCoder::decode(SnapCoder::encode(q, &base), &base));
}

TEST(SnapBook, KeepsTheNewestByNumber) {
    SnapBook book;
    // Of the numbers 0 to 39 the newest 32 stay, which are 8 to 39.
    for (int64_t seq = 0; seq < 40; ++seq) book.put(SnapCoder::quantise(sample(seq, 0.0f), seq));
    book.put(SnapCoder::quantise(sample(0, 0.0f), 5));  // late: ignored
    EXPECT_EQ(book.newest(), 39);
    EXPECT_TRUE(book.find(39));
    EXPECT_TRUE(book.find(8));
    EXPECT_FALSE(book.find(7)) << "32 kept";
    // newest() gives -1 for an empty book, so looking that number up must find nothing.
    EXPECT_FALSE(book.find(-1));
}

TEST(SnapCoder, TheLevelsNumbersGoExactlyAndANonFiniteOneIsRefused) {
    Snapshot s = sample(3.0, -20.0f);
    // Level numbers are not rounded to steps. The list holds a negative zero, a value near the
    // largest float and one below the smallest normal float.
    s.net_state = {0.1f, -0.0f, 3.4e38f, -1e-40f, 7.0f};
    const auto base = SnapCoder::quantise(s, 1);
    // The very next float after 0.1f, so a change in the last bit has to get through.
    s.net_state[0] = 0.10000001f;
    s.net_state.push_back(-2.5f);
    const auto q = SnapCoder::quantise(s, 2);
    const auto back = SnapCoder::decode(SnapCoder::encode(q, &base), &base);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->snap.net_state, s.net_state);
    // quantise and encode let infinity pass; it is decode that refuses the snapshot.
    s.net_state[2] = INFINITY;
    EXPECT_FALSE(SnapCoder::decode(SnapCoder::encode(SnapCoder::quantise(s, 3), &base), &base));
}

TEST(SnapCoder, TheWireBytesStayAsTheyWere) {
    // What a client of an earlier build decodes, whole and coded against a base.
    const auto [base_snap, next_snap] = moved_pair();
    const auto base = SnapCoder::quantise(base_snap, 20);
    const auto next = SnapCoder::quantise(next_snap, 21);
    // Sizes and hashes are fixed numbers, so any change to the steps, the order of items or the
    // packing fails here. Such a change also means that hosts and clients of different builds no
    // longer understand each other.
    const std::vector<uint8_t> whole = ValueCodec::encode(SnapCoder::encode(next, nullptr));
    const std::vector<uint8_t> coded = ValueCodec::encode(SnapCoder::encode(next, &base));
    EXPECT_EQ(whole.size(), 984u);
    EXPECT_EQ(fnv1a(whole), 0xc3b1cb28u);
    EXPECT_EQ(coded.size(), 162u);
    EXPECT_EQ(fnv1a(coded), 0x9a2fd252u);
    // The hash tells just that something differs, while these words show where. Item 6 holds the
    // racers: 8 * 13 = 104 numbers packed into 17 words.
    const int64_t expected[] = {13306591726013064,  -26413804960972144, -32496469179596423, 415082821137446,
                                28258622575347184,  -33552451702148780, -35610979779071438, 14730265075416092,
                                7064655475261631,   6862077996591197,   270336000,          26525718020096,
                                7626212855272928,   8,                  18496946681511936,  13581456198598849,
                                281972736};
    const Value wire = SnapCoder::encode(next, &base);
    const Value::Array* words = wire.at(6).as_array();
    ASSERT_TRUE(words);
    ASSERT_EQ(words->size(), std::size(expected));
    for (size_t i = 0; i < words->size(); ++i) EXPECT_EQ((*words)[i], Value(expected[i])) << "word " << i;
}
