/*
 * Checks the two things places rest on: the bits made from a key sort as the key does, and the
 * places ScoreStore answers agree with a plain count over each name's best.
 */
#include "server/rank_counts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include <gtest/gtest.h>

#include "server/score_store.h"
#include "server/server_rig.h"

namespace {

constexpr int64_t THU = 1798675200;  // 2026-12-31 00:00 UTC

}  // namespace

TEST(RankCounts, KeyBitsKeepTheOrderOfTheKeys) {
    // Must stay in rising order, since only neighbours are compared; it covers both signs, zero
    // and tiny differences.
    const double keys[] = {-1.0e9, -3.5, -1.0, -1e-300, 0.0, 1e-300, 0.5, 20.0, 20.000000000001, 3600.0};
    for (size_t i = 0; i + 1 < std::size(keys); ++i) {
        EXPECT_LT(RankCounts::bits_of(keys[i]), RankCounts::bits_of(keys[i + 1])) << keys[i];
        EXPECT_EQ(RankCounts::key_of(RankCounts::bits_of(keys[i])), keys[i]);
    }
    // Bubble points are negated to make a key, so zero points arrive as -0.0.
    EXPECT_EQ(RankCounts::bits_of(-0.0), RankCounts::bits_of(0.0)) << "no points is no points";
}

// Places through the store match a count over every name's best, for race and bubble boards,
// with equal results, results a hair apart and names that better themselves.
TEST(RankCounts, PlacesMatchACountOfTheNamesAhead) {
    server_test::TempDir dir;
    std::string why;
    auto store = ScoreStore::open(dir.path + "/scores.db", &why);
    ASSERT_TRUE(store) << why;
    std::mt19937 dice(7);
    struct Board {
        const char* name;
        BoardNames::Kind kind;
    };
    const Board boards[] = {{"race", BoardNames::Kind::RACE}, {"bubble", BoardNames::Kind::BUBBLE}};
    for (const Board& b : boards) {
        std::map<std::string, double> best;  // lower is better
        for (int i = 0; i < 600; ++i) {
            const std::string name = "P" + std::to_string(dice() % 150);
            double value = b.kind == BoardNames::Kind::RACE ? 20.0 + (dice() % 400) * 0.05 : 10.0 * (dice() % 300);
            if (i % 7 == 0) value = std::nextafter(value, 1e9);  // a hair apart from an equal one
            const double key = b.kind == BoardNames::Kind::RACE ? value : -value;
            // Updated before the post, so the count below already includes this result, as the
            // store's answer does.
            best[name] = best.count(name) ? std::min(best[name], key) : key;
            // One second apart, the 600 posts all fall on one UTC day, so the day's place must
            // equal the overall one.
            const auto r = store->post(ScoreEntry{b.name, b.kind, name, "", value}, THU + i);
            ASSERT_TRUE(r);
            // Only strictly better names count, so equal results share a place.
            const int64_t ahead = std::count_if(best.begin(), best.end(), [&](const auto& e) { return e.second < best[name]; });
            ASSERT_EQ(r->place, ahead + 1) << b.name << " post " << i;
            ASSERT_EQ(r->place_day, ahead + 1);
        }
    }
}
