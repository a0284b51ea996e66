/*
 * Feeds hand-made snapshots to ClientMirror and reads back the racers, the round state and the
 * recorded sounds. apply takes a snapshot in, and smooth then moves the racers between snapshots:
 * the own racer runs ahead of the newest one, while the others are shown a little behind it. The
 * tests advance `now` themselves and pass it to both calls, so no real clock is involved.
 */
#include "round/network/client_mirror.h"

#include <gtest/gtest.h>

#include "net_round_fixture.h"
#include "round/racer/racer.h"

using namespace net_round_test;

namespace {

// A snapshot at `t` with every racer at `pos` moving at `vel`.
Snapshot at(const Main& m, double t, glm::vec3 pos, glm::vec3 vel = {0.0f, 0.0f, 0.0f}, int flags = SnapRacer::VISIBLE) {
    Snapshot s;
    s.round_no = 1;
    s.race_time = t;
    s.state = 1;
    for (size_t i = 0; i < m.racers().size(); ++i) {
        SnapRacer r;
        // Racers stand 1 m apart in x by index, so with pos.x 0 racer 1 is at x 1.
        r.pos = pos + glm::vec3(static_cast<float>(i), 0.0f, 0.0f);
        r.vel = vel;
        r.flags = flags;
        s.racers.push_back(r);
    }
    return s;
}

struct Mirrored {
    Mirrored() : main(n.start()) {}
    // Must stay declared before main: members are built in declaration order, and main is bound to
    // what n.start() returns.
    NetHarness n{true};
    Main& main;
    ClientMirror mirror;
    double now = 0.0;
    Racer& other() { return *main.racers()[1]; }
    Racer& own() { return *main.player(); }
};

}  // namespace

TEST(ClientMirror, ARacerThatJumpsFarIsPlacedAtOnce) {
    Mirrored m;
    m.mirror.apply(m.main, at(m.main, 1.0, {0.0f, 1.0f, -10.0f}), m.now);
    // 20 m in 0.05 s is taken as a jump, not as movement. The history restarts from this entry, so
    // nothing is blended across the gap.
    m.mirror.apply(m.main, at(m.main, 1.05, {0.0f, 1.0f, 10.0f}), m.now);
    EXPECT_NEAR(m.other().global_position().z, 10.0f, 1e-4f);
    EXPECT_EQ(m.mirror.history_size(1), 1u);
}

TEST(ClientMirror, HistoryKeepsTwelveEntries) {
    Mirrored m;
    // Steps of 0.1 m are too small to count as a jump, so the history fills up and the oldest 8 of
    // the 20 entries drop out.
    for (int i = 0; i < 20; ++i) m.mirror.apply(m.main, at(m.main, 1.0 + i * 0.033, {0.0f, 1.0f, -0.1f * i}), m.now);
    EXPECT_EQ(m.mirror.history_size(1), 12u);
}

TEST(ClientMirror, OtherRacersAreShownATenthOfASecondInThePast) {
    Mirrored m;
    // A racer moving at -10 m/s in z; snapshots every 1/30 s up to t = 10.
    const double dt = 1.0 / 60.0;
    double t = 9.0;
    for (int step = 0; step < 60; ++step) {
        if (step % 2 == 0) {
            t = 9.0 + step * dt;
            // With z at -10 t, a shown position divides back into the time it belongs to: z -98
            // means t 9.8.
            m.mirror.apply(m.main, at(m.main, t, {0.0f, 1.0f, static_cast<float>(-10.0 * t)}, {0.0f, 0.0f, -10.0f}),
                           m.now);
        }
        m.now += dt;
        m.mirror.smooth(m.main, dt, m.now);
    }
    const double shown_t = -m.other().global_position().z / 10.0;
    EXPECT_NEAR(shown_t, t - 0.1, 0.03);
    EXPECT_NEAR(m.mirror.render_clock(), t - 0.1, 0.03);
}

TEST(ClientMirror, TheOwnRacerIsDrawnAheadAtMostAQuarterSecond) {
    Mirrored m;
    m.mirror.apply(m.main, at(m.main, 5.0, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -10.0f}), m.now);
    // No new snapshot for a long while: the lead stops at 0.25 s.
    for (int i = 0; i < 120; ++i) {
        m.now += 1.0 / 60.0;
        m.mirror.smooth(m.main, 1.0 / 60.0, m.now);
    }
    // 2 s have passed, but the lead counts for 0.25 s of them: -10 m/s * 0.25 s = -2.5 m.
    EXPECT_NEAR(m.own().global_position().z, -2.5f, 0.05f);
}

TEST(ClientMirror, WithoutSnapshotsOthersGlideAtMostPointOneFiveSeconds) {
    Mirrored m;
    m.mirror.apply(m.main, at(m.main, 5.0, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, -10.0f}), m.now);
    m.mirror.apply(m.main, at(m.main, 5.1, {0.0f, 1.0f, -1.0f}, {0.0f, 0.0f, -10.0f}), m.now);
    // The render clock runs on past the newest snapshot and is set back when it drifts 0.4 s.
    float furthest = 0.0f;
    for (int i = 0; i < 300; ++i) {
        m.now += 1.0 / 60.0;
        m.mirror.smooth(m.main, 1.0 / 60.0, m.now);
        // The furthest point is kept because the racer comes back when the render clock is set
        // back.
        furthest = std::min(furthest, m.other().global_position().z);
    }
    // The newest snapshot has z -1.0, and 0.15 s more at -10 m/s adds -1.5.
    EXPECT_NEAR(furthest, -2.5f, 0.05f);
    EXPECT_GE(furthest, -2.5f - 1e-4f);
}

TEST(ClientMirror, FlagsSetTheRoundStateAndPlayTheCues) {
    Mirrored m;
    m.mirror.apply(m.main, at(m.main, 2.0, {0.0f, 1.0f, 0.0f}), m.now);
    EXPECT_EQ(m.n.sound.count("go"), 1);
    Snapshot s = at(m.main, 3.0, {0.0f, 1.0f, 0.0f});
    s.racers[0].flags = SnapRacer::VISIBLE | SnapRacer::FINISHED | SnapRacer::STUNNED;
    s.racers[0].finish_idx = 1;
    // Lives are stored one higher than they are, so 3 reads back as 2. OUT hides the racer even
    // though VISIBLE is set as well.
    s.racers[1].flags = SnapRacer::OUT | SnapRacer::VISIBLE | (3 << SnapRacer::LIVES_SHIFT);
    s.racers[2].flags = SnapRacer::VISIBLE | SnapRacer::FINISHED;
    s.racers[2].finish_idx = 0;
    // The last digit is the effect, here 3, and the ten added to it makes the racer sticky.
    s.racers[3].fx = 13;
    s.first_finish_t = 2.5;
    m.mirror.apply(m.main, s, m.now);
    Racer& own = m.own();
    EXPECT_TRUE(own.finished);
    // The finish time is the race_time of the snapshot that first shows the racer finished.
    EXPECT_FLOAT_EQ(own.finish_time, 3.0f);
    EXPECT_EQ(own.stun, 1.0f);
    EXPECT_EQ(m.n.sound.count("finish"), 1);
    EXPECT_EQ(m.n.sound.count("hit"), 1);
    Racer& out = m.other();
    EXPECT_TRUE(out.out);
    EXPECT_FALSE(out.is_visible());
    EXPECT_EQ(out.lives, 2);
    EXPECT_EQ(m.main.out_order(), std::vector<Racer*>{&out});
    EXPECT_EQ(m.n.sound.count("pop"), 1);
    EXPECT_EQ(m.main.racers()[3]->fx, 3);
    EXPECT_GT(m.main.racers()[3]->sticky, 0.0f);
    // The order follows finish_idx, not the racers' own order: racer 2 has place 0 and the own
    // racer place 1.
    EXPECT_EQ(m.main.finish_order(), (std::vector<Racer*>{m.main.racers()[2], &own}));
    EXPECT_DOUBLE_EQ(m.main.first_finish_t(), 2.5);
    // Applying the same snapshot again changes no flag, and the cues go with the change.
    m.mirror.apply(m.main, s, m.now);
    EXPECT_EQ(m.n.sound.count("finish"), 1) << "each cue once";
}

TEST(ClientMirror, AShortRacerBlockUpdatesOnlyTheRacersItCovers) {
    Mirrored m;
    Snapshot s = at(m.main, 1.0, {0.0f, 1.0f, -5.0f});
    s.racers.resize(2);
    s.racers[0].flags = SnapRacer::VISIBLE | SnapRacer::FINISHED;
    s.racers[1].flags = SnapRacer::VISIBLE | SnapRacer::FINISHED;
    m.mirror.apply(m.main, s, m.now);
    EXPECT_TRUE(m.main.racers()[1]->finished);
    EXPECT_FALSE(m.main.racers()[2]->finished);
}
