/*
 * Checks how the bot picks a door from a row it sees, and what it remembers between calls. Each
 * case hands choose_door a made-up row and reads back the chosen index; on_fake_door then reports
 * a failed try. The bot keeps its target and its tried doors for one row, told apart by the row's
 * node, so cases that measure a chance make a new bot for each draw.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "levels/course_bot/bot_brain.h"
#include "round/course_test_level.h"

namespace {

using course_test::Stage;
using RowSeen = BotBrain::RowSeen;
using DoorSeen = BotBrain::DoorSeen;

constexpr double DT = 1.0 / 60.0;

// Doors 0 to 4 stand at x -6, -3, 0, 3 and 6. The lists hold door indices; by default none is open
// and only the middle one is real.
RowSeen five_doors(Node* row, std::vector<int> open = {}, std::vector<int> real = {2}) {
    RowSeen r;
    r.row = row;
    r.z = -10.0f;
    for (int i = 0; i < 5; ++i) {
        DoorSeen d;
        d.x = -6.0f + 3.0f * static_cast<float>(i);  // exact, so ties are ties
        d.open = std::find(open.begin(), open.end(), i) != open.end();
        d.real = std::find(real.begin(), real.end(), i) != real.end();
        r.doors.push_back(d);
    }
    return r;
}

TEST(BotBrainDoors, HeadsForTheNearestOpenDoorFirstInRowOrderOnATie) {
    Stage s;
    Node row("row");
    struct Row {
        std::vector<int> open;
        float x;
        int expected;
    };
    // From x -1, door 0 is 5 m away and door 4 is 7 m, so 0 wins. From x 0, doors 1 and 3 are both
    // 3 m away and the lower index wins.
    const Row rows[] = {
        {{0, 4}, 4.0f, 4}, {{0, 4}, -1.0f, 0}, {{1, 3}, 0.0f, 1}, {{3}, -6.0f, 3}, {{2}, 6.0f, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.expected);
        BotBrain bot(s.h.main, 1.0);  // takes an open door every time
        EXPECT_EQ(bot.choose_door(five_doors(&row, r.open), {r.x, 0.0f, 0.0f}, DT), r.expected);
    }
}

TEST(BotBrainDoors, AFakeDoorIsTriedAndAnotherUntriedOneChosen) {
    Stage s;
    Node row("row");
    BotBrain bot(s.h.main, 0.5);
    RowSeen seen = five_doors(&row, {}, {});
    std::vector<int> tried;
    for (int k = 0; k < 5; ++k) {
        const int t = bot.choose_door(seen, {0.0f, 0.0f, 0.0f}, DT);
        ASSERT_GE(t, 0);
        EXPECT_EQ(std::find(tried.begin(), tried.end(), t), tried.end()) << "door " << t << " tried before";
        // Reporting the fake clears the target, which forces a new choice on the next call.
        bot.on_fake_door(row, t);
        EXPECT_EQ(bot.door_target(), -1);
        tried.push_back(t);
    }
    EXPECT_EQ(bot.tried_doors().size(), 5u);
    // Every door tried: any door of the row.
    EXPECT_GE(bot.choose_door(seen, {0.0f, 0.0f, 0.0f}, DT), 0);
}

TEST(BotBrainDoors, KeepsAClosedTargetUntilTheReevaluationAndForgetsOnANewRow) {
    Stage s;
    Node row("row"), other("other");
    BotBrain bot(s.h.main, 0.5);
    const RowSeen seen = five_doors(&row);
    const int t = bot.choose_door(seen, {}, DT);
    // 100 steps of 1/60 s are about 1.7 s, still short of the reevaluation.
    for (int i = 0; i < 100; ++i) EXPECT_EQ(bot.choose_door(seen, {}, DT), t);
    bot.on_fake_door(other, t);  // another row's news is ignored
    EXPECT_EQ(bot.door_target(), t);
    bot.on_fake_door(row, t);
    bot.choose_door(five_doors(&other), {}, DT);
    EXPECT_TRUE(bot.tried_doors().empty());
}

TEST(BotBrainDoors, PicksARealUntriedDoorWithTheSkillChance) {
    Stage s;
    Node row("row");
    struct Row {
        double skill;
        double expected;  // the real-door chance, else one of five at random
    };
    // A missed real-door roll can still land on the real door by luck: 0.15 + 0.85 x 0.2 = 0.32 at
    // skill 0, and about 0.597 at 0.99.
    for (const Row& r : {Row{0.0, 0.15 + 0.85 * 0.2}, Row{0.99, 0.4965 + 0.5035 * 0.2}}) {
        SCOPED_TRACE(r.skill);
        int real = 0;
        const int n = 3000;
        for (int i = 0; i < n; ++i) {
            BotBrain bot(s.h.main, r.skill);
            real += bot.choose_door(five_doors(&row), {}, DT) == 2 ? 1 : 0;
        }
        EXPECT_NEAR(static_cast<double>(real) / n, r.expected, 0.035);
    }
}

TEST(BotBrainDoors, SkipsPanesThatAreGone) {
    Stage s;
    Node row("row");
    RowSeen seen = five_doors(&row, {}, {});
    // Only door 2 is left, and it is neither open nor real, so the random pick itself must leave
    // out the gone panes.
    for (int i : {0, 1, 3, 4}) seen.doors[static_cast<size_t>(i)].gone = true;
    for (int k = 0; k < 50; ++k) {
        BotBrain bot(s.h.main, 0.3);
        EXPECT_EQ(bot.choose_door(seen, {}, DT), 2);
    }
}

}  // namespace
