// Results records as a broken or hostile host might send them: refused whole or inside their
// limits, and a client that takes one shows its results without a bad index.
#include "round/results/results_record.h"

#include <gtest/gtest.h>

#include <cmath>

#include "round/hud_fixture.h"
#include "round/racer/racer.h"
#include "round/results/results.h"
#include "round/value_dice.h"

using fuzz_test::ValueDice;

namespace {

// Racers 0 to 4 finish at 40 to 44 s and 5 to 7 go out at 20 s. This record is valid as it stands,
// so any refusal later comes from a mutation.
ResultsRecord sample() {
    ResultsRecord r;
    r.round_no = 1;
    for (int i = 0; i < 8; ++i) r.racers.push_back({i, i < 5, 40.0 + i, i >= 5, i >= 5 ? 20.0 : 0.0, i});
    r.rank = {4, 3, 2, 1, 0, 7, 6, 5};
    r.qualified = {4, 3, 2};
    return r;
}

// Uses EXPECT throughout, so one bad record reports every limit it breaks.
void expect_inside_limits(const ResultsRecord& r) {
    EXPECT_LE(r.racers.size(), ResultsRecord::MAX_RACERS);
    EXPECT_LE(r.rank.size(), ResultsRecord::MAX_RACERS);
    EXPECT_LE(r.qualified.size(), ResultsRecord::MAX_RACERS);
    for (const ResultsRecord::Entry& e : r.racers) {
        EXPECT_GE(e.roster_idx, 0);
        EXPECT_GE(e.falls, 0);
        for (double t : {e.finish_time, e.out_time}) {
            EXPECT_TRUE(std::isfinite(t) && t >= 0.0 && t <= ResultsRecord::MAX_TIME) << t;
            // A finite double above about 3.4e38 does not fit a float, so being finite as a double
            // is not enough for a time that ends up in one.
            EXPECT_TRUE(std::isfinite(static_cast<float>(t)));
        }
    }
    for (int i : r.rank) EXPECT_GE(i, 0);
    for (int i : r.qualified) EXPECT_GE(i, 0);
}

}  // namespace

TEST(ResultsRecordFuzz, ChangedRecordsAreRefusedOrInsideTheLimits) {
    ValueDice dice(1608);
    const Value base = sample().to_value();
    int accepted = 0;
    for (int n = 0; n < 3000; ++n) {
        SCOPED_TRACE(n);
        // Each round starts from a fresh copy, so damage does not pile up until nothing is
        // accepted.
        Value v = base;
        for (uint32_t m = 1 + dice.below(3); m > 0; --m) dice.mutate(v);
        const auto r = ResultsRecord::from_value(v);
        if (!r) continue;
        ++accepted;
        expect_inside_limits(*r);
        // An accepted record must survive being sent on: encoding, decoding and encoding again
        // gives the same value.
        const auto again = ResultsRecord::from_value(r->to_value());
        ASSERT_TRUE(again);
        EXPECT_EQ(again->to_value(), r->to_value());
        if (::testing::Test::HasFailure()) break;
    }
    // Keeps the loop from passing emptily; if nearly every change were refused, the limits would
    // hardly have been checked.
    EXPECT_GT(accepted, 100);
    // Values with no record as their starting point should never pass for one.
    for (int n = 0; n < 1000; ++n) EXPECT_FALSE(ResultsRecord::from_value(dice.any())) << n;
}

TEST(ResultsRecordFuzz, AClientShowsWhateverRecordItTook) {
    ValueDice dice(1609);
    const Value base = sample().to_value();
    int presented = 0;
    for (int n = 0; n < 40; ++n) {
        SCOPED_TRACE(n);
        hud_test::HudHarness h;
        // The client is peer 2, and the record below is sent as peer 1, the host, for round 1 as
        // in sample(). Any other sender or round would be ignored.
        h.round.session.play_client(2);
        h.round.plan.autotest_on = false;
        Main& m = h.start();
        ASSERT_EQ(m.racers().size(), 8u);
        Value v = base;
        // Zero changes are possible here, so some rounds deliver the intact record and get
        // presented.
        for (uint32_t k = dice.below(4); k > 0; --k) dice.mutate(v);
        h.results.net_results(m, v, 1);
        if (!h.results.is_presented()) continue;
        ++presented;
        EXPECT_EQ(m.state(), Main::State::RESULTS);
        for (const Racer* r : m.racers()) {
            EXPECT_TRUE(std::isfinite(r->finish_time));
            EXPECT_TRUE(std::isfinite(r->out_time));
            EXPECT_GE(r->falls, 0);
        }
        // Unknown or repeated indices in the rank must not produce more rows than there are
        // racers.
        EXPECT_LE(h.results.model().rows.size(), m.racers().size());
        // The screen has to run for a few frames with the record it took, since a bad index may
        // only be used then.
        h.frames(3);
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(presented, 5);
}
