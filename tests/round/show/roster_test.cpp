/*
 * Checks how Roster::seat turns a SeatPlan into a list of seats and how Roster::split_teams
 * divides listed seats into two teams. The helpers build offline or network plans and seat them
 * with fixed seeds, so the random picks repeat from run to run. Humans are seated first and bots
 * fill the roster up to eight, unless no_bots is set and at least two humans play. Names and
 * colours depend on the seats before them, so the order of people in a plan matters to the
 * expected values.
 */
#include "round/show/roster.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.h"
#include "round/show/roster_tables.h"

namespace {

// People built from a name alone all ask for colour 0, so the roster has to move the later ones
// on.
SeatPerson person(std::string name, int color = 0, int skin = 0, int team = 0) {
    SeatPerson p;
    p.name = std::move(name);
    p.color = color;
    p.skin = skin;
    p.team = team;
    return p;
}

SeatPlan offline(int color) {
    SeatPlan plan;
    plan.local = person("zibo", color);
    return plan;
}

SeatPlan network(std::vector<std::optional<SeatPerson>> people) {
    SeatPlan plan;
    plan.network = true;
    // Peer ids start at 1 because 0 marks a seat without a network peer. The loop has to come
    // before people is moved away.
    for (size_t i = 0; i < people.size(); ++i) plan.peers.push_back(static_cast<int>(i) + 1);
    plan.profiles = std::move(people);
    return plan;
}

std::vector<RosterEntry> seat(const SeatPlan& plan, uint64_t seed = 7) {
    Random rng(seed);
    Random looks(seed + 1);
    return Roster::seat(plan, rng, looks);
}

std::vector<int> colors_of(const std::vector<RosterEntry>& roster) {
    std::vector<int> out;
    for (const auto& e : roster) out.push_back(e.color);
    return out;
}

}  // namespace

TEST(Roster, BotsTakeTheLowestFreeColoursInSeatOrder) {
    EXPECT_EQ(colors_of(seat(offline(0))), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The player keeps colour 3 and the bots skip over it.
    EXPECT_EQ(colors_of(seat(offline(3))), (std::vector<int>{3, 0, 1, 2, 4, 5, 6, 7}));
    // -9 wraps round the 12 colours to -9 + 12 = 3, so this roster equals the one above.
    EXPECT_EQ(colors_of(seat(offline(-9))), (std::vector<int>{3, 0, 1, 2, 4, 5, 6, 7}));
}

TEST(Roster, OfflineSeatsThePlayerFirstAndBotsWithValidFields) {
    const auto roster = seat(offline(0));
    ASSERT_EQ(roster.size(), 8u);
    EXPECT_TRUE(roster[0].is_player);
    EXPECT_EQ(roster[0].name, "ZIBO");
    std::set<std::string> names;
    for (size_t i = 0; i < roster.size(); ++i) {
        SCOPED_TRACE(i);
        const auto& e = roster[i];
        names.insert(e.name);
        EXPECT_EQ(e.is_player, i == 0);
        EXPECT_EQ(e.peer, 0);
        EXPECT_GE(e.skill, 0.45);
        EXPECT_LT(e.skill, 0.95);
        EXPECT_GE(e.skin, 0);
        EXPECT_LT(e.skin, SKIN_COUNT);
        if (i > 0) {
            EXPECT_NE(std::find(BOT_NAMES.begin(), BOT_NAMES.end(), e.name), BOT_NAMES.end());
            EXPECT_EQ(e.team, 0);
        }
    }
    // Eight entries in the set mean that no two seats share a name.
    EXPECT_EQ(names.size(), 8u);
}

TEST(Roster, AutotestSeatsOnlyBots) {
    SeatPlan plan = offline(0);
    plan.autotest = true;
    const auto roster = seat(plan);
    ASSERT_EQ(roster.size(), 8u);
    for (const auto& e : roster) {
        EXPECT_FALSE(e.is_player);
        EXPECT_NE(std::find(BOT_NAMES.begin(), BOT_NAMES.end(), e.name), BOT_NAMES.end());
    }
}

TEST(Roster, EqualNamesGetTheSeatNumber) {
    const auto roster = seat(network({person("TU", 0), person("tu", 0)}));
    EXPECT_EQ(roster[0].name, "TU");
    // Both names become TU in capitals, so the second one gets its seat number, 2.
    EXPECT_EQ(roster[1].name, "TU2");
    EXPECT_EQ(roster[1].color, 1);  // colour 0 was taken: moved on
    const auto long_names = seat(network({person("ABCDEFGH"), person("abcdefgh")}));
    // A name holds at most eight characters, so the last letter gives way to the number.
    EXPECT_EQ(long_names[1].name, "ABCDEFG2");
    // The seat number itself may be taken: the names still differ.
    const auto again = seat(network({person("ana3"), person("ana"), person("ana"), person("abcdefg6"),
                                     person("abcdefgh"), person("abcdefgh")}));
    // Seat 3 would be ANA3, which seat 1 already has, so the number goes up by 8 to 11. Seat 6
    // likewise moves from ABCDEFG6 to 14, and the two digits leave room for six letters: ABCDEF14.
    const std::vector<std::string> want = {"ANA3", "ANA", "ANA11", "ABCDEFG6", "ABCDEFGH", "ABCDEF14"};
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(again[i].name, want[i]) << i;
}

TEST(Roster, AHumanNameRemovesThatBotName) {
    const auto roster = seat(network({person("ana")}));
    // The human is seated as ANA and the bot name is Ana, so the clash has to be found regardless
    // of case.
    for (size_t i = 1; i < roster.size(); ++i) EXPECT_NE(roster[i].name, "Ana");
    EXPECT_EQ(roster[0].name, "ANA");
    EXPECT_EQ(roster[0].peer, 1);
    EXPECT_EQ(roster[1].peer, 0);
}

TEST(Roster, UnknownNetworkPlayerSitsAsJAndSeatNumber) {
    const auto roster = seat(network({person("HOST", 0), std::nullopt}));
    // A peer without a profile still gets its seat and keeps its peer id. Colour 0 belongs to the
    // host, so it takes 1.
    EXPECT_EQ(roster[1].name, "J2");
    EXPECT_EQ(roster[1].color, 1);
    EXPECT_EQ(roster[1].peer, 2);
}

TEST(Roster, NoBotsSeatsOnlyHumansWhenTwoOrMore) {
    SeatPlan three = network({person("A"), person("B"), person("C")});
    three.no_bots = true;
    EXPECT_EQ(seat(three).size(), 3u);
    SeatPlan one = network({person("A")});
    one.no_bots = true;
    // One human alone still gets seven bots, and so does the offline player below, whatever the
    // flag says.
    EXPECT_EQ(seat(one).size(), 8u);
    SeatPlan offline_plan = offline(0);
    offline_plan.no_bots = true;
    EXPECT_EQ(seat(offline_plan).size(), 8u);
}

TEST(Roster, HatAndTeamAreReducedIntoRange) {
    const auto roster = seat(network({person("A", 25, 13, -1)}));
    // 25 and 13 both leave 1 when divided by 12, and -1 wraps to 2 among the three team
    // preferences.
    EXPECT_EQ(roster[0].color, 1);
    EXPECT_EQ(roster[0].skin, 1);
    EXPECT_EQ(roster[0].team, 2);
}

TEST(Roster, NineHumansAreCutToEightSeats) {
    std::vector<std::optional<SeatPerson>> people;
    for (int i = 0; i < 9; ++i) people.push_back(person("P" + std::to_string(i), i));
    const auto roster = seat(network(people));
    ASSERT_EQ(roster.size(), 8u);
    // Seats follow the order of the peers, so peer 9 is the one left out.
    EXPECT_EQ(roster[7].peer, 8);
}

TEST(Roster, SplitTeamsHonoursPreferencesUpToHalf) {
    std::vector<RosterEntry> roster(8);
    for (auto& e : roster) e.team = 1;
    const std::vector<int> five = {0, 1, 2, 3, 4};
    // The result holds a team, 0 or 1, for each listed seat. A team takes at most half the seats,
    // rounded up: 3 of 5 here, so the last two go to the other team although they prefer the
    // first.
    EXPECT_EQ(Roster::split_teams(roster, five), (std::vector<int>{0, 0, 0, 1, 1}));

    for (auto& e : roster) e.team = 0;
    const std::vector<int> four = {3, 1, 0, 2};
    // Preference 0 means none, so the teams alternate in the order of the list and not by seat
    // number.
    EXPECT_EQ(Roster::split_teams(roster, four), (std::vector<int>{0, 1, 0, 1}));

    roster[0].team = 2;
    roster[1].team = 2;
    const std::vector<int> mixed = {0, 1, 2, 99};
    // Preference 2 puts seats 0 and 1 in team 1, which is then full with 2 of 4. Seat 2 has no
    // preference and 99 isn't in the roster, so both go to team 0.
    EXPECT_EQ(Roster::split_teams(roster, mixed), (std::vector<int>{1, 1, 0, 0}));
}
