// Round data as a broken or hostile host might send it: every message is refused whole or gives a
// record inside its limits, and a client that applies one keeps working.
#include "round/show/round_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <set>

#include "engine/core/clock.h"
#include "engine/core/os.h"
#include "engine/core/random.h"
#include "engine/files/data_dir.h"
#include "engine/ui/translator.h"
#include "kit/look.h"
#include "round/profile/name_filter.h"
#include "round/round_data_sample.h"
#include "round/services/offline_session.h"
#include "round/show/level_table.h"
#include "round/show/roster_tables.h"
#include "round/show/show.h"
#include "round/show/show_router.h"
#include "round/value_dice.h"
#include "temp_path.h"

using fuzz_test::ValueDice;

namespace {

Value sample() { return round_data_test::sample_round(4).to_value(); }

// Holds the bounds an accepted record must meet. Its ASSERT lines leave only this function, so a
// caller that loops has to look at HasFailure itself.
void expect_inside_limits(const RoundData& d) {
    EXPECT_TRUE(d.mode == "show" || d.mode == "cup");
    EXPECT_GE(d.round_idx, 0);
    EXPECT_LE(d.round_idx, RoundData::ROUND_IDX_MAX);
    EXPECT_NE(find_level(d.round_level), nullptr);
    EXPECT_GE(d.round_no, 0);
    ASSERT_FALSE(d.roster.empty());
    ASSERT_LE(d.roster.size(), static_cast<size_t>(SEATS));
    for (const RosterEntry& e : d.roster) {
        // A bot's name may stand as it is. Any other name must be one that clean_name leaves
        // unchanged, which shows that it was cleaned while decoding.
        EXPECT_TRUE(std::find(BOT_NAMES.begin(), BOT_NAMES.end(), e.name) != BOT_NAMES.end() ||
                    NameFilter::clean_name(e.name) == e.name)
            << e.name;
        EXPECT_GE(e.color, 0);
        EXPECT_LT(e.color, COLOR_COUNT);
        EXPECT_GE(e.skin, 0);
        EXPECT_LT(e.skin, SKIN_COUNT);
        EXPECT_GE(e.team, 0);
        EXPECT_LT(e.team, TEAM_PREF_COUNT);
        EXPECT_GE(e.peer, 0);
        EXPECT_TRUE(std::isfinite(e.skill) && e.skill >= 0.0 && e.skill <= 1.0) << e.skill;
        // A look that comes out of clean unchanged was already within its limits.
        EXPECT_EQ(Look::clean(e.look.to_value()), e.look);
    }
    ASSERT_FALSE(d.alive.empty());
    // A set drops repeats, so equal sizes mean that no seat is alive twice.
    EXPECT_EQ(std::set<int>(d.alive.begin(), d.alive.end()).size(), d.alive.size());
    for (int seat : d.alive) {
        EXPECT_GE(seat, 0);
        EXPECT_LT(seat, static_cast<int>(d.roster.size()));
    }
    EXPECT_LE(d.cup_levels.size(), RoundData::PLAN_MAX);
    // A planned level may be left empty, but a text that is there has to name a level in the
    // table.
    for (const std::string& id : d.cup_levels) EXPECT_TRUE(id.empty() || find_level(id)) << id;
    EXPECT_LE(d.cup_variants.size(), RoundData::PLAN_MAX);
    // -1 is allowed beside the worlds 0 to VARIANTS - 1.
    for (int w : d.cup_variants) EXPECT_TRUE(w >= -1 && w < VARIANTS) << w;
    for (const auto& [seat, pts] : d.points) {
        EXPECT_GE(seat, 0);
        // The bound is this record's own roster and not SEATS, so points for a seat that isn't
        // filled count as outside.
        EXPECT_LT(seat, static_cast<int>(d.roster.size()));
        EXPECT_GE(pts, 0);
        EXPECT_LE(pts, RoundData::POINTS_MAX);
    }
}

// Counts the screen changes that Show asks for; the client test uses menus to see where a refusal
// leads.
struct FakeRouter final : ShowRouter {
    int rounds = 0;
    int menus = 0;
    void to_round() override { ++rounds; }
    void to_menu() override { ++menus; }
};

}  // namespace

TEST(RoundDataFuzz, ChangedMessagesAreRefusedOrInsideTheLimits) {
    ValueDice dice(60);
    const Value base = sample();
    // If the plain sample were refused, the refusals below would prove nothing.
    ASSERT_TRUE(RoundData::from_value(base));
    int accepted = 0;
    for (int n = 0; n < 3000; ++n) {
        SCOPED_TRACE(n);
        Value v = base;
        // Adding 1 gives each message at least one change. The client test leaves it out, so there
        // the sample can also arrive as it is.
        for (uint32_t m = 1 + dice.below(3); m > 0; --m) dice.mutate(v);
        const auto d = RoundData::from_value(v);
        if (!d) continue;
        ++accepted;
        expect_inside_limits(*d);
        // What was accepted survives the host's own encoding unchanged.
        const auto again = RoundData::from_value(d->to_value());
        ASSERT_TRUE(again);
        // Decoding has to settle after one pass: if a second pass still changed a value, a record
        // sent on would differ from the one it was made from.
        EXPECT_EQ(again->to_value(), d->to_value());
        // Stops at the first bad message, so that one failure isn't reported thousands of times.
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(accepted, 100) << "the mutations also leave messages that are still good";
}

TEST(RoundDataFuzz, ValuesOfAnyShapeAreRefused) {
    ValueDice dice(61);
    for (int n = 0; n < 2000; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(RoundData::from_value(dice.any()));
    }
}

TEST(RoundDataFuzz, AClientKeepsWorkingWithWhateverItApplied) {
    const std::filesystem::path dir = temp_path("zibo_round_data_fuzz");
    // Clears what an interrupted run may have left, so the show doesn't start from old files.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DataDir data(dir.string());
    Random rng;
    const VirtualClock clock;
    Os os;
    OfflineSession net;
    FakeRouter router;
    // Declared after the objects handed to it, so it is destroyed before them.
    Show show(data, rng, clock, os, net, router, PASS_THROUGH_TRANSLATOR);
    rng.set_seed(5);
    // Starts a real show, so that even the first refused message has a round to leave untouched.
    show.new_show();
    ValueDice dice(62);
    const Value base = sample();
    for (int n = 0; n < 600; ++n) {
        SCOPED_TRACE(n);
        Value v = base;
        for (uint32_t m = dice.below(3); m > 0; --m) dice.mutate(v);
        // Copied before the call, because a refusal is judged by comparing the state with this
        // one.
        const RoundData before = show.round_data();
        const int menus = router.menus;
        if (!show.apply_round(v)) {
            // A refusal leads to the menu exactly once.
            EXPECT_EQ(router.menus, menus + 1);
            EXPECT_EQ(show.round_data().to_value(), before.to_value()) << "a refused message changes nothing";
            continue;
        }
        expect_inside_limits(show.round_data());
        // What the round and the results then ask of the show.
        EXPECT_GE(show.qualify_count(), 0);
        (void)show.is_last_round();
        EXPECT_FALSE(show.round_label().empty());
        EXPECT_TRUE(std::isfinite(show.skill_bonus()));
        const int world = show.pick_variant();
        EXPECT_TRUE(world >= 0 && world < VARIANTS);
        EXPECT_FALSE(show.score_id().empty());
        // The ranks hold a repeat, a negative number and one far beyond the roster. The result is
        // ignored, as the call only has to cope with them.
        const int ranks[] = {3, -1, 0, 99, 3, 1, 2, 7};
        (void)show.add_cup_points(ranks);
        const std::vector<int> standings = show.standings();
        // Each seat with points has one place in the standings, whatever the ranks above were.
        EXPECT_EQ(standings.size(), show.points().size());
        for (const VoteOption& o : show.vote_options(static_cast<int>(dice.below(5)) - 1)) {
            show.set_next(o.level, o.world);
        }
        // An unknown level and world are handed in as well, and what set_next leaves behind is the
        // state the next message is applied to.
        show.set_next("nope", 99);
        if (::testing::Test::HasFailure()) break;
    }
    std::filesystem::remove_all(dir);
}
