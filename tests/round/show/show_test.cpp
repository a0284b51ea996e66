/*
 * Plays shows, tournaments, parties and single levels without a network or a real clock, and
 * checks the plans, labels, points and worlds that come out. The fixture's make() builds a Show
 * over one data folder, generator and router, so a saved profile reaches the next Show and the
 * router's counts add up over a test. States that play would reach slowly are set by editing a
 * copy of round_data() and handing it back through apply_round. Each Show is seeded after it is
 * built, which lets equal seeds be compared.
 */
#include "round/show/show.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/files/data_dir.h"
#include "engine/ui/translator.h"
#include "round/services/offline_session.h"
#include "round/show/show_plan.h"
#include "round/show/show_router.h"

namespace {

struct FakeRouter final : ShowRouter {
    int rounds = 0;
    int menus = 0;
    void to_round() override { ++rounds; }
    void to_menu() override { ++menus; }
};

// mkdtemp writes the chosen name over the six X characters, so the template has to be a writable
// array. A folder for each test keeps a profile saved by one from reaching another.
std::string make_temp_dir() {
    char tmpl[] = "/tmp/zibo_show_XXXXXX";
    return mkdtemp(tmpl);
}

class ShowTest : public ::testing::Test {
protected:
    // The folder must exist before data is built on it, which holds because dir is declared first.
    ShowTest() : dir(make_temp_dir()), data(dir) {}
    ~ShowTest() override { std::filesystem::remove_all(dir); }

    // A second call destroys the Show that the first one returned, so older references end there
    // and whatever is still needed has to be copied before. The switches go into os first because
    // the new Show is built with it.
    Show& make(std::vector<std::string> args = {}, uint64_t seed = 1234) {
        os = Os(std::move(args), {});
        show = std::make_unique<Show>(data, rng, clock, os, net, router, PASS_THROUGH_TRANSLATOR);
        rng.set_seed(seed);
        return *show;
    }

    std::string dir;
    DataDir data;
    Random rng;
    VirtualClock clock;
    Os os;
    OfflineSession net;
    FakeRouter router;
    // Declared last so that it is destroyed first, while the objects it was built with still
    // exist.
    std::unique_ptr<Show> show;
};

bool in(std::span<const std::string_view> ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The seats stand in descending order on purpose: comparing alive() with this list also proves
// that the order of arrival is kept.
const std::vector<int> FIRST_FIVE = {4, 3, 2, 1, 0};

// The show takes `d` as a network client would; the way to put it in a given state.
void load(Show& s, const RoundData& d) { ASSERT_TRUE(s.apply_round(d.to_value())); }

}  // namespace

TEST_F(ShowTest, PlainShowDrawsEachRoundFromItsOwnPool) {
    for (uint64_t seed = 0; seed < 40; ++seed) {
        SCOPED_TRACE(seed);
        Show& s = make({}, seed);
        s.new_show();
        EXPECT_TRUE(in(pool_ids(LevelPool::COURSE), s.round_level()));
        EXPECT_EQ(s.alive().size(), 8u);
        EXPECT_EQ(s.qualify_count(), 5);
        s.next_round(FIRST_FIVE);
        EXPECT_EQ(s.alive(), FIRST_FIVE);
        EXPECT_TRUE(in(pool_ids(LevelPool::PARTY), s.round_level()));
        EXPECT_EQ(s.qualify_count(), 3);
        s.next_round(std::vector<int>{0, 1, 2});
        EXPECT_EQ(s.round_level(), "final");
        EXPECT_EQ(s.qualify_count(), 1);
        EXPECT_TRUE(s.is_last_round());
        EXPECT_EQ(s.round_label(), "Runda 3/3");
    }
    // 40 seeds with three rounds each make 120, so every round is announced once and make()
    // announces none.
    EXPECT_EQ(router.rounds, 120);
}

TEST_F(ShowTest, QualifyCountIsTheSmallerOfQAndAllButOne) {
    Show& s = make();
    s.new_show();
    struct Case {
        int round;
        size_t alive;
        int q;
    };
    // The quotas are 5, 3 and 1 for rounds 0, 1 and 2. Four alive in round 0 give min(5, 4 - 1) =
    // 3. A single survivor would give 0 but is raised to 1, and round 9, past the quotas, gives 1
    // as well.
    const std::vector<Case> cases = {{0, 8, 5}, {1, 5, 3}, {2, 3, 1}, {0, 4, 3}, {1, 3, 2}, {2, 2, 1},
                                     {0, 7, 5}, {2, 2, 1}, {0, 2, 1}, {0, 1, 1}, {9, 8, 1}};
    for (const auto& c : cases) {
        // Round and head count are packed into one number: round 1 with 5 alive is traced as 15.
        SCOPED_TRACE(c.round * 10 + static_cast<int>(c.alive));
        RoundData d = s.round_data();
        d.mode = "show";
        d.round_idx = c.round;
        d.alive.clear();
        for (size_t i = 0; i < c.alive; ++i) d.alive.push_back(static_cast<int>(i));
        load(s, d);
        EXPECT_EQ(s.qualify_count(), c.q);
    }
    // Tournaments and single levels put nobody out, so their count is 0.
    s.new_cup();
    EXPECT_EQ(s.qualify_count(), 0);
    ASSERT_TRUE(s.play_single("race"));
    EXPECT_EQ(s.qualify_count(), 0);
}

TEST_F(ShowTest, OneLevelCategoryPlaysItThriceInDifferentWorlds) {
    for (uint64_t seed = 0; seed < 30; ++seed) {
        SCOPED_TRACE(seed);
        Show& s = make({}, seed);
        s.new_show(2);
        ASSERT_EQ(s.cup_levels(), (std::vector<std::string>{"lava", "lava", "lava"}));
        // Three entries in the set mean that no world repeats. The set is sorted, so its first and
        // last elements bound all three.
        const std::set<int> worlds(s.cup_variants().begin(), s.cup_variants().end());
        EXPECT_EQ(worlds.size(), 3u);
        EXPECT_GE(*worlds.begin(), 0);
        EXPECT_LE(*worlds.rbegin(), 9);
        EXPECT_EQ(s.round_level(), "lava");
        // In a category show the world comes from the plan entry of the current round and is not
        // drawn anew.
        EXPECT_EQ(s.pick_variant(), s.cup_variants()[0]);
        s.next_round(FIRST_FIVE);
        EXPECT_EQ(s.round_level(), "lava");
        EXPECT_EQ(s.pick_variant(), s.cup_variants()[1]);
    }
}

TEST_F(ShowTest, CategoryPlansFromItsOwnLevels) {
    struct Case {
        int cat;
        bool ends_in_final;
    };
    // Category 1 is the one of these three whose plan closes with the final.
    for (const Case c : {Case{0, false}, Case{1, true}, Case{11, false}}) {
        for (uint64_t seed = 0; seed < 20; ++seed) {
            SCOPED_TRACE(c.cat * 100 + static_cast<int>(seed));
            Show& s = make({}, seed);
            s.new_show(c.cat);
            ASSERT_EQ(s.cup_levels().size(), 3u);
            const std::set<std::string> distinct(s.cup_levels().begin(), s.cup_levels().end());
            EXPECT_EQ(distinct.size(), 3u);
            for (size_t i = 0; i < 3; ++i) {
                EXPECT_TRUE(in(category_ids(c.cat), s.cup_levels()[i]));
                const bool world = is_variant_level(s.cup_levels()[i]);
                // A level without worlds has a negative entry here, so the two lists keep matching
                // indexes.
                EXPECT_EQ(s.cup_variants()[i] >= 0, world);
            }
            EXPECT_EQ(s.cup_levels().back() == "final", c.ends_in_final);
        }
    }
}

TEST_F(ShowTest, UnknownCategoryPlaysAPlainShow) {
    Show& s = make();
    // Category 11 is taken in the test above, while 12 is not: it turns into -1, leaves the plan
    // empty, and the rounds are drawn from the pools.
    s.new_show(12);
    EXPECT_EQ(s.show_cat(), -1);
    EXPECT_TRUE(s.cup_levels().empty());
    EXPECT_TRUE(in(pool_ids(LevelPool::COURSE), s.round_level()));
}

TEST_F(ShowTest, TournamentPlansFiveLevelsByDifficultyThenTheFinal) {
    for (uint64_t seed = 0; seed < 30; ++seed) {
        SCOPED_TRACE(seed);
        Show& s = make({}, seed);
        s.new_cup();
        ASSERT_EQ(s.cup_levels().size(), 6u);
        EXPECT_EQ(s.cup_levels().back(), "final");
        const std::set<std::string> distinct(s.cup_levels().begin(), s.cup_levels().end());
        EXPECT_EQ(distinct.size(), 6u);
        // The loop stops before index 5, since the final closes the plan whatever its difficulty.
        for (size_t i = 1; i < 5; ++i) EXPECT_LE(level_diff(s.cup_levels()[i - 1]), level_diff(s.cup_levels()[i]));
        EXPECT_EQ(s.points().size(), 8u);
        EXPECT_EQ(s.round_level(), s.cup_levels()[0]);
    }
    Show& s = make();
    s.new_cup();
    for (int r = 0; r < 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(s.round_label(), strf("Turneu - runda %d/6", r + 1));
        // The bots gain 0.07 with each round, so r = 3 gives 0.21. The tolerance absorbs floating
        // point rounding.
        EXPECT_NEAR(s.skill_bonus(), 0.07 * r, 1e-9);
        EXPECT_EQ(s.is_last_round(), r == 5);
        EXPECT_EQ(s.round_level(), s.cup_levels()[static_cast<size_t>(r)]);
        if (r < 5) s.next_cup_round();
    }
    s.next_cup_round();  // after the final: a new tournament
    EXPECT_EQ(s.round_idx(), 0);
}

TEST_F(ShowTest, OnlySwitchLeadsTheTournamentInAutotestOnly) {
    // "moon" is not in the table and "final" keeps its place at the end, so "race" moves up to the
    // second slot.
    Show& s = make({"--autotest", "--only=space,moon,race,final"});
    EXPECT_TRUE(s.autotest());
    s.new_cup();
    EXPECT_EQ(s.cup_levels()[0], "space");
    EXPECT_EQ(s.cup_levels()[1], "race");
    EXPECT_EQ(s.cup_levels().back(), "final");
    for (size_t i = 0; i < 5; ++i) EXPECT_NE(s.cup_levels()[i], "final");
    for (auto& e : s.roster()) EXPECT_FALSE(e.is_player);

    // Without --autotest the order by difficulty holds again, which shows that the list did not
    // lead.
    Show& plain = make({"--only=space,race"});
    plain.new_cup();
    for (size_t i = 1; i < 5; ++i) EXPECT_LE(level_diff(plain.cup_levels()[i - 1]), level_diff(plain.cup_levels()[i]));
}

TEST_F(ShowTest, OnlySwitchNarrowsTheShowPools) {
    // The list leaves one id in each of the two pools, so the rounds come out the same on every
    // pass although the generator is not reseeded.
    Show& s = make({"--autotest", "--only=logs,lava"});
    for (int i = 0; i < 10; ++i) {
        s.new_show();
        EXPECT_EQ(s.round_level(), "logs");
        s.next_round(FIRST_FIVE);
        EXPECT_EQ(s.round_level(), "lava");
    }
}

TEST_F(ShowTest, CupPointsByPlaceAndStandings) {
    Show& s = make();
    s.new_cup();
    const std::vector<int> ranking = {3, 1, 0, 7, 6, 5, 4, 2};
    const auto won = s.add_cup_points(ranking);
    const std::vector<int> expected = {10, 8, 6, 5, 4, 3, 2, 1};
    // Points go by place and not by seat: seat 3 came first and gets 10, seat 2 came last and gets
    // 1.
    for (size_t k = 0; k < ranking.size(); ++k) EXPECT_EQ(won.at(ranking[k]), expected[k]);
    EXPECT_EQ(s.standings(), ranking);
    // Invalid and repeated seats are skipped without taking a place.
    const auto again = s.add_cup_points(std::vector<int>{-1, 9, 2, 2, 5});
    // Of -1, 9, 2, 2, 5 just seats 2 and 5 count, as first and second. The result holds the points
    // of this call alone: seat 2 shows 10 although it already had 1.
    EXPECT_EQ(again.size(), 2u);
    EXPECT_EQ(again.at(2), 10);
    EXPECT_EQ(again.at(5), 8);

    RoundData d = s.round_data();
    // Seats 5 and 2 are level on 4 points, and the lower seat is ranked first.
    d.points = {{5, 4}, {2, 4}, {0, 1}};
    load(s, d);
    EXPECT_EQ(s.standings(), (std::vector<int>{2, 5, 0}));
}

TEST_F(ShowTest, PartyVotesItsLaterRounds) {
    Show& s = make();
    s.new_show();
    const std::string before = s.round_level();
    s.new_party();
    EXPECT_EQ(s.mode(), ShowMode::CUP);
    EXPECT_TRUE(s.party());
    ASSERT_EQ(s.cup_levels().size(), 6u);
    EXPECT_NE(s.cup_levels()[0], "final");
    // The party must not open with the level that was played just before it.
    EXPECT_NE(s.cup_levels()[0], before);
    // Empty entries mark rounds whose level is still to be voted or drawn.
    for (size_t i = 1; i < 6; ++i) EXPECT_EQ(s.cup_levels()[i], "");
    EXPECT_EQ(s.round_label(), "Petrecere - runda 1/6");
    EXPECT_EQ(s.skill_bonus(), 0.0);

    // The options are drawn at random, so they are checked over twenty draws.
    for (int k = 0; k < 20; ++k) {
        const auto options = s.vote_options(3);
        ASSERT_EQ(options.size(), 3u);
        std::set<std::string> ids;
        for (const auto& o : options) {
            ids.insert(o.level);
            EXPECT_NE(o.level, "final");
            EXPECT_NE(o.level, s.round_level());
            // A level without worlds has to be offered with world 0.
            EXPECT_EQ(o.world == 0 || is_variant_level(o.level), true);
        }
        EXPECT_EQ(ids.size(), 3u);
    }
    // The choice goes into the plan entry of the next round, so it takes effect once
    // next_cup_round moves there.
    s.set_next("bear", 4);
    s.next_cup_round();
    EXPECT_EQ(s.round_level(), "bear");
    EXPECT_EQ(s.pick_variant(), 4);
    EXPECT_EQ(s.score_id(), "bear_4");
    EXPECT_EQ(s.round_label(), "Petrecere - runda 2/6");
}

TEST_F(ShowTest, PartySetNextOutsideThePlanOrTableChangesNothing) {
    Show& s = make();
    s.new_party();
    const auto first = s.cup_levels();
    s.set_next("moon", 0);
    s.set_next("final", 0);
    EXPECT_EQ(s.cup_levels(), first);
    // Five steps lead from round 0 to round 5, the last, where no later entry is left for set_next
    // to fill.
    for (int r = 0; r < 5; ++r) s.next_cup_round();
    ASSERT_EQ(s.round_idx(), 5);
    const auto plan = s.cup_levels();
    s.set_next("race", 0);
    EXPECT_EQ(s.cup_levels(), plan);
}

TEST_F(ShowTest, PartyRoundWithoutAVoteDrawsALevel) {
    Show& s = make();
    s.new_party();
    s.next_cup_round();
    EXPECT_NE(s.round_level(), "");
    EXPECT_NE(s.round_level(), "final");
    // The drawn level is written into the plan, so the plan and the running round agree.
    EXPECT_EQ(s.cup_levels()[1], s.round_level());
}

TEST_F(ShowTest, WorldChoicePrecedence) {
    Show& s = make();
    ASSERT_TRUE(s.play_single("bear", 7));
    EXPECT_EQ(s.pick_variant(), 7);
    // A replay keeps the world that was asked for.
    s.replay();
    EXPECT_EQ(s.variant_choice(), 7);
    EXPECT_EQ(s.pick_variant(), 7);
    EXPECT_EQ(s.score_id(), "bear_7");

    // Without a chosen world each call draws one, so sixty calls must give more than one value.
    ASSERT_TRUE(s.play_single("bear"));
    std::set<int> drawn;
    for (int i = 0; i < 60; ++i) drawn.insert(s.pick_variant());
    EXPECT_GT(drawn.size(), 1u);

    // A tournament never plans worlds, even with leftovers in the plan.
    s.new_cup();
    RoundData d = s.round_data();
    // If these leftovers were obeyed, every draw would be 3 and the set would hold a single value.
    d.cup_variants = {3, 3, 3, 3, 3, 3};
    load(s, d);
    drawn.clear();
    for (int i = 0; i < 60; ++i) drawn.insert(s.pick_variant());
    EXPECT_GT(drawn.size(), 1u);
}

TEST_F(ShowTest, ThePlanDecidesTheWorldThroughTheShowAndThenReportsIt) {
    Show& s = make();
    ShowPlan plan(s);
    ASSERT_TRUE(s.play_single("bear", 6));
    // ShowPlan leaves the choice to the Show and keeps the answer for world(). The score id proves
    // that the Show recorded the same world.
    EXPECT_EQ(plan.pick_world(), 6);
    EXPECT_EQ(plan.world(), 6);
    EXPECT_EQ(s.score_id(), "bear_6");
}

TEST_F(ShowTest, ScoreIdAndLabelsOfASingleLevel) {
    Show& s = make();
    // A world asked for on "race" is returned by pick_variant but stays out of the score id,
    // unlike on "bear".
    ASSERT_TRUE(s.play_single("race", 3));
    EXPECT_EQ(s.pick_variant(), 3);
    EXPECT_EQ(s.score_id(), "race");
    EXPECT_EQ(s.round_label(), "");
    EXPECT_FALSE(s.is_last_round());
    ASSERT_TRUE(s.play_single("bear", 0));
    // Called for its effect: it settles the world that score_id appends. World 0 gets its suffix
    // like the others.
    s.pick_variant();
    EXPECT_EQ(s.score_id(), "bear_0");
    EXPECT_EQ(s.level_id(), "bear");
    EXPECT_EQ(s.level_row()->title, "Ursul somnoros");
}

TEST_F(ShowTest, SingleLevelOutsideTheTableGoesBackToTheMenu) {
    Show& s = make();
    EXPECT_FALSE(s.play_single("moon"));
    EXPECT_EQ(router.menus, 1);
    EXPECT_EQ(router.rounds, 0);
    // A world out of range does not refuse the start. It becomes -1, which leaves the world to be
    // drawn.
    ASSERT_TRUE(s.play_single("race", 42));
    EXPECT_EQ(s.variant_choice(), -1);
    s.play_random();
    EXPECT_NE(s.single_level(), "final");
    EXPECT_TRUE(find_level(s.single_level()));
}

TEST_F(ShowTest, ShowEndsWhenNobodyValidQualified) {
    Show& s = make();
    s.new_show(2);
    // Neither seat exists, so nobody is left to play on. A new show begins in the same category
    // with all eight seats.
    s.next_round(std::vector<int>{42, -3});
    EXPECT_EQ(s.round_idx(), 0);
    EXPECT_EQ(s.show_cat(), 2);
    EXPECT_EQ(s.alive().size(), 8u);
}

TEST_F(ShowTest, SameSeedPlansTheSameShow) {
    Show& a = make({}, 99);
    a.new_show(0);
    // Plan and name are copied because the next make() destroys the Show behind a.
    const auto plan = a.cup_levels();
    const auto names = a.roster()[3].name;
    Show& b = make({}, 99);
    b.new_show(0);
    EXPECT_EQ(b.cup_levels(), plan);
    EXPECT_EQ(b.roster()[3].name, names);
}

TEST_F(ShowTest, ApplyRoundTakesOverTheHostsRound) {
    Show& host = make();
    host.new_cup();
    RoundData sent = host.round_data();
    sent.points = {{1, 8}, {2, 3}};
    // The message is built while the host still exists, since the next make() replaces it.
    const Value message = sent.to_value();
    const auto plan = host.cup_levels();

    Show& client = make();  // the host's show is gone from here on
    ASSERT_TRUE(client.apply_round(message));
    EXPECT_EQ(client.mode(), ShowMode::CUP);
    EXPECT_EQ(client.cup_levels(), plan);
    EXPECT_EQ(client.roster().size(), 8u);
    EXPECT_EQ(client.points().at(1), 8);
    // One call comes from the host's new_cup and one from the client's apply_round.
    EXPECT_EQ(router.rounds, 2);
}

TEST_F(ShowTest, ApplyRoundRefusesBadDataAndReturnsToTheMenu) {
    Show& s = make();
    s.new_show();
    const std::string level = s.round_level();
    Value bad = s.round_data().to_value();
    (*bad.as_dict())["alive"] = Value(Value::Array{0, 8});
    // Seats run from 0 to 7, so 8 is one too far, and the second message is not even a dictionary.
    // Each refusal leads to the menu and leaves the current round untouched.
    EXPECT_FALSE(s.apply_round(bad));
    EXPECT_FALSE(s.apply_round(Value("load")));
    EXPECT_EQ(router.menus, 2);
    EXPECT_EQ(s.round_level(), level);
    EXPECT_EQ(s.alive().size(), 8u);
}

TEST_F(ShowTest, DropPeerTurnsItsSeatsIntoBots) {
    Show& s = make();
    s.new_show();
    RoundData d = s.round_data();
    d.roster[2].peer = 3;
    d.roster[4].peer = 3;
    d.roster[5].peer = 4;
    load(s, d);
    // Peer 3 holds two seats and both must go back to 0, while the seat of peer 4 stays as it is.
    s.drop_peer(3);
    EXPECT_EQ(s.roster()[2].peer, 0);
    EXPECT_EQ(s.roster()[4].peer, 0);
    EXPECT_EQ(s.roster()[5].peer, 4);
}

TEST_F(ShowTest, ProfileIsLoadedSavedAndSeated) {
    Show& s = make();
    ASSERT_TRUE(s.save_profile("mihai", 14, 3));
    EXPECT_EQ(s.profile().my_color, 2);
    // The result is the level reached, or 0 when the gain brings no new one: 60 points lead to
    // level 2, and one more changes nothing.
    EXPECT_EQ(s.add_xp(60), 2);
    EXPECT_EQ(s.add_xp(1), 0);
    EXPECT_EQ(s.my_level(), 2);

    // The new Show reads the same folder, so these values come from disk. The 61 points show that
    // add_xp saves by itself.
    Show& again = make();
    EXPECT_EQ(again.profile().my_name, "MIHAI");
    EXPECT_EQ(again.profile().my_xp, 61);
    EXPECT_EQ(again.profile().my_skin, 3);
    again.new_show();
    EXPECT_EQ(again.roster()[0].name, "MIHAI");
    EXPECT_EQ(again.roster()[0].color, 2);
    EXPECT_TRUE(again.roster()[0].is_player);
}

TEST_F(ShowTest, SplitTeamsUsesTheSeatsPreferences) {
    Show& s = make();
    s.new_show();
    RoundData d = s.round_data();
    // Everyone asks for team 2, which the result writes as 1. Two of the three seats get it, and
    // the third goes to the other team to keep the sizes close.
    for (auto& e : d.roster) e.team = 2;
    load(s, d);
    EXPECT_EQ(s.split_teams(std::vector<int>{0, 1, 2}), (std::vector<int>{1, 1, 0}));
}
