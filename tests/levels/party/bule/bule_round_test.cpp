// Bubble-battle rounds on the virtual clock: shooting by push, attaching and popping, the ceilings,
// the end of a game and its results, full stacks, dealing, the bot's target, the bots' rounds in
// every world, and a client's view of the shots.
#include <string>

#include <gtest/gtest.h>

#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/bule/bule_fixture.h"

namespace {

using bule_test::Bule;
using Stack = LevelBule::Stack;

// Builds a stack from the ceiling down: entry 0 hangs at the top and -1 marks an empty entry. A -1
// among the given entries leaves a gap, so a bubble below it has to be held from the side.
Stack of(std::initializer_list<int> entries) {
    Stack s;
    s.fill(-1);
    size_t k = 0;
    for (int c : entries) s[k++] = c;
    return s;
}

// Both fields filled with stacks that cannot pop: alternating colours 0 and 1, `depth` deep.
void plain_fields(LevelBule& l, int depth) {
    for (auto& field : l.stacks) {
        for (size_t s = 0; s < field.size(); ++s) {
            field[s].fill(-1);
            // Stack index plus depth, modulo 2, makes each bubble differ from the ones above and
            // below it: stack 0 reads 0, 1, 0 and stack 1 reads 1, 0, 1.
            for (int k = 0; k < depth; ++k) field[s][static_cast<size_t>(k)] = static_cast<int>((s + static_cast<size_t>(k)) % 2);
        }
    }
}

// Half a metre above the cell's centre, the height at which the tests hold a racer over it.
glm::vec3 over(int t, int i, int j) { return LevelBule::_cell_center(t, i, j) + glm::vec3(0.0f, 0.5f, 0.0f); }

TEST(BuleRound, APushOverACellShootsTheNextColourUpOntoTheStack) {
    Bule b(0);
    LevelBule& l = *b.level;
    ASSERT_TRUE(b.to_running());
    b.park_all();
    plain_fields(l, 2);
    Racer& r = b.racer(0);
    Bule::hold(r, over(0, 1, 2), true);
    // Colour 2 is in neither field, so the shot cannot pop anything, and the colour dealt
    // afterwards must be a different one.
    l.next_col[&r] = 2;
    b.step();
    // The step before this one ran with the push at rest. The jump to 1.2 is what stands for a new
    // push, so the order of the two steps matters.
    r.push_cd = 1.2f;
    b.step();
    ASSERT_EQ(l.shots.size(), 1u);
    const LevelBule::Shot& s = l.shots[0];
    EXPECT_EQ(s.t, 0);
    EXPECT_EQ(s.i, 1);
    EXPECT_EQ(s.j, 2);
    // Entries 0 and 1 are taken, so the shot heads for entry 2 and ends 0.1 m above that bubble's
    // height.
    EXPECT_NEAR(s.target_y, l.bubble_y(0, 2) + 0.1f, 1e-4);
    ASSERT_FALSE(b.events.empty());
    EXPECT_EQ(*b.events.back()[0].as_text(), "shot");
    EXPECT_EQ(b.events.back().size(), 7u);
    // The new colour is one of those left in the own field.
    const int dealt = l.colour_of(r);
    EXPECT_TRUE(dealt == 0 || dealt == 1);
    // It rises at 16 m/s and lands as entry 2.
    b.step(40);
    // 40 steps at 16 m/s cover more than 10 m, enough to reach the stack.
    EXPECT_TRUE(l.shots.empty());
    EXPECT_EQ(l.stack(0, 1, 2)[2], 2);
    // A push away from the cells shoots nothing.
    Bule::hold(r, {0.0f, 0.5f, 4.2f}, true);
    // The push goes back to rest for one step first; otherwise the second 1.2 would be no change
    // and the test would prove nothing.
    r.push_cd = 0.0f;
    b.step();
    r.push_cd = 1.2f;
    b.step();
    EXPECT_TRUE(l.shots.empty());
}

TEST(BuleRound, AVerticalThreePopsAndWhatHangsFromItFalls) {
    Bule b(2);
    LevelBule& l = *b.level;
    plain_fields(l, 1);
    // Stack (2, 1): 0, 3, 3, then 1 hanging below is impossible, so hang a neighbour's bubble.
    l.stack(0, 2, 1) = of({0, 3, 3});
    l.stack(0, 3, 1) = of({1, -1, 2});
    l.stack(0, 3, 1)[1] = -1;
    // (3, 1) entry 2 hangs only from (2, 1) entry 2 sideways.
    l.stack(0, 3, 1) = of({-1, -1, 2});
    // Landing as entry 3 makes the column 0, 3, 3, 3. The three 3s pop and the side bubble falls
    // with them: one added, three popped, one fallen, so the field ends three lower.
    const int before = l.count(0);
    l.attach(0, 2, 1, 3, nullptr);
    EXPECT_EQ(l.stack(0, 2, 1), of({0}));
    EXPECT_EQ(l.stack(0, 3, 1), of({}));
    EXPECT_EQ(l.count(0), before + 1 - 3 - 1);
    // The event carries the field and the total that left it, popped and fallen together: 3 + 1 =
    // 4.
    EXPECT_EQ(b.events.back(), (Value::Array{Value("pop"), Value(0), Value(4)}));
}

TEST(BuleRound, BubblesHeldSidewaysFromAStackAtTheCeilingStay) {
    Bule b(2);
    LevelBule& l = *b.level;
    plain_fields(l, 1);
    l.stack(0, 0, 0) = of({0, 3, 3});
    l.stack(0, 1, 0) = of({1, 1, 2});
    l.stack(0, 1, 0)[0] = 1;
    // (0, 0) entry 2 is 3; a neighbour entry 2 at (0, 1) hangs from both stacks.
    l.stack(0, 0, 1) = of({-1, -1, 2});
    l.stack(0, 1, 1) = of({1, 1, 2});
    // Only the 3s pop. The bubble at (0, 1) loses one support but still touches entry 2 of (1, 1),
    // whose stack is unbroken up to the ceiling. The touching 1s and 2s stay too, since a group is
    // sought from the bubble that lands, not across the whole field.
    l.attach(0, 0, 0, 3, nullptr);
    EXPECT_EQ(l.stack(0, 0, 1)[2], 2);
    EXPECT_EQ(l.stack(0, 1, 1)[2], 2);
}

TEST(BuleRound, SixOrMorePoppedLowerTheOtherFieldsCeilingByThirtyCentimetresFiveDoNot) {
    struct Case {
        int group_under;  // bubbles of colour 3 already stacked in one column
        int hanging;      // bubbles hanging only from that column
        bool drop;
    };
    // The landing bubble completes a group of three, and what falls counts as well: 3 + 3 = 6
    // lowers the ceiling, 3 + 2 = 5 does not.
    for (const Case c : {Case{2, 3, true}, Case{2, 2, false}}) {
        SCOPED_TRACE(c.hanging);
        Bule b(3);
        LevelBule& l = *b.level;
        ASSERT_TRUE(b.to_running());
        b.park_all();
        plain_fields(l, 1);
        l.stack(1, 2, 1) = of({3, 3});
        // Bubbles hanging at depth 2 beside the column, connected only through it.
        const int hang[][2] = {{1, 1}, {3, 1}, {2, 0}};
        // These bubbles have a colour of their own and nothing above them, so they fall with the
        // column without being part of the group.
        for (int h = 0; h < c.hanging; ++h) l.stack(1, hang[h][0], hang[h][1]) = of({-1, -1, 1});
        const float red_ceiling = l.ceil_y[0];
        const float blue_ceiling = l.ceil_y[1];
        // A red racer in the blue field: the field decides, so red's own ceiling drops.
        l.attach(1, 2, 1, 3, &b.racer(0));
        EXPECT_EQ(b.events.back()[2], Value(3 + c.hanging));
        // The pop happens in field 1, so the ceiling of field 0 comes down, even though the
        // shooter belongs to field 0.
        EXPECT_NEAR(l.ceil_y[0], red_ceiling - (c.drop ? 0.3f : 0.0f), 1e-5);
        EXPECT_EQ(l.ceil_y[1], blue_ceiling);
        EXPECT_EQ(b.round.sounds.played.back().name, c.drop ? "cheer" : "boing");
    }
}

TEST(BuleRound, AFullStackTakesNoShotAndABubbleLandingOnOneIsLost) {
    Bule b(4);
    LevelBule& l = *b.level;
    ASSERT_TRUE(b.to_running());
    b.park_all();
    plain_fields(l, 1);
    // Twelve entries without a pop: alternating colours.
    l.stack(0, 4, 3) = of({0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1});
    Racer& r = b.racer(2);
    Bule::hold(r, over(0, 4, 3), true);
    l.next_col[&r] = 2;
    const size_t events = b.events.size();
    // Called directly, without a push. A refused shot must leave no trace: no bubble in flight, no
    // event, and the racer keeps colour 2 for the next try.
    l.shoot(r);
    EXPECT_TRUE(l.shots.empty());
    EXPECT_EQ(b.events.size(), events);
    EXPECT_EQ(l.colour_of(r), 2);
    const int before = l.count(0);
    // This is the other way to meet a full stack: a bubble that is already rising when the last
    // entry is taken. It vanishes and the stack stays as it was.
    l.attach(0, 4, 3, 2, &r);
    EXPECT_EQ(l.count(0), before);
    EXPECT_EQ(l.stack(0, 4, 3), of({0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}));
}

TEST(BuleRound, ClearingAFieldWinsAtOnceAndTheRoundEndsAtTheNextStep) {
    Bule b(1);
    LevelBule& l = *b.level;
    ASSERT_TRUE(b.to_running());
    b.park_all();
    plain_fields(l, 1);
    for (auto& s : l.stacks[1]) s = of({});
    // These two are all that is left in field 1, so the third 2 empties it completely.
    l.stack(1, 0, 0) = of({2, 2});
    l.attach(1, 0, 0, 2, nullptr);
    EXPECT_EQ(l.count(1), 0);
    b.step();
    EXPECT_EQ(l.winner, 1);
    // With a winner set the level reports nobody alive, which lets the round end well before its
    // time limit.
    EXPECT_EQ(l.alive_count(), 0);
    EXPECT_EQ(b.events.back(), (Value::Array{Value("win"), Value(1)}));
    EXPECT_EQ(b.round.sounds.count("fanfare"), 1);
    b.step(2);
    ASSERT_EQ(b.main().state(), Main::State::RESULTS);
    // Team 1 won, so exactly the racers of team 0 are out.
    for (const Racer* r : b.main().racers()) EXPECT_EQ(r->out, l.team(*r) == 0);
    EXPECT_EQ(l.result_text(b.racer(1)), std::optional<std::string>("ALBASTRII: 0 bule"));
}

TEST(BuleRound, AStackReachingTheRedLineLosesForItsField) {
    Bule b(7);
    LevelBule& l = *b.level;
    ASSERT_TRUE(b.to_running());
    b.park_all();
    plain_fields(l, 1);
    // Bottom at entry 10: its lowest point reaches 1.5 m once the ceiling is below 10.94 m.
    l.stack(0, 2, 2) = of({0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0});
    // Eleven bubbles reach 9.44 m down from the ceiling. From 10.95 m that ends at 1.51 m, just
    // above the line; from 10.93 m it is 1.49 m, and the other team wins.
    l.ceil_y = {10.95f, 10.95f};
    b.step();
    EXPECT_EQ(l.winner, -1);
    l.ceil_y = {10.93f, 10.95f};
    b.step();
    EXPECT_EQ(l.winner, 1);
}

TEST(BuleRound, AtTheTimeLimitFewerBubblesWinAndEqualCountsMarkNobody) {
    for (const bool equal : {true, false}) {
        SCOPED_TRACE(equal);
        Bule b(8);
        LevelBule& l = *b.level;
        ASSERT_TRUE(b.to_running());
        b.park_all();
        for (auto& field : l.stacks) {
            for (auto& s : field) s = of({});
        }
        for (int i = 0; i < 3; ++i) {
            l.stack(0, i, 0) = of({0, 1, 2});
            l.stack(1, i, 0) = of({0, 1, 2});
        }
        // Both fields hold nine bubbles; taking one from field 0 makes it 8 against 9.
        if (!equal) l.stack(0, 0, 0) = of({0, 1});
        // 30 steps add half a second, which carries the clock from 149.9 s past the limit of 150
        // s.
        b.main().set_race_time(149.9);
        b.step(30);
        ASSERT_EQ(b.main().state(), Main::State::RESULTS);
        // No field was cleared, so winner stays -1 even when a team wins on count; deciding_team
        // is what tells who won.
        EXPECT_EQ(l.winner, -1);
        EXPECT_EQ(l.deciding_team(), equal ? -1 : 0);
        // The losing team's four racers go out, and on equal counts nobody does.
        EXPECT_EQ(b.main().out_order().size(), equal ? 0u : 4u);
        const std::string own = l.team(b.racer(0)) == 0 ? "AI CASTIGAT!" : "ECHIPA TA A PIERDUT";
        EXPECT_EQ(l.result_title(&b.racer(0)), std::optional<std::string>(equal ? "EGAL!" : own));
    }
}

TEST(BuleRound, ColoursAreDealtFromTheOwnFieldOrFromAllWhenItIsEmpty) {
    Bule b(9);
    LevelBule& l = *b.level;
    ASSERT_TRUE(b.to_running());
    Racer& red = b.racer(0);
    for (auto& s : l.stacks[0]) s = of({});
    // Only colour 3 is left in the field, so all twenty deals must give it.
    l.stack(0, 0, 0) = of({3});
    for (int k = 0; k < 20; ++k) {
        l.deal(red);
        EXPECT_EQ(l.colour_of(red), 3);
    }
    // An empty field has no colours to choose from, so the deal falls back to all four. 200 deals
    // are plenty for each to turn up.
    l.stack(0, 0, 0) = of({});
    std::array<int, 4> seen{};
    for (int k = 0; k < 200; ++k) {
        l.deal(red);
        seen[static_cast<size_t>(l.colour_of(red))]++;
    }
    for (int c : seen) EXPECT_GT(c, 0);
    EXPECT_EQ(l.live_status(red), std::optional<std::string>("[color=#ff6060]ROSII[/color]"));
    EXPECT_EQ(l.live_status(b.racer(1)), std::optional<std::string>("[color=#6a9cff]ALBASTRII[/color]"));
}

TEST(BuleRound, TheBotAimsAtAStackEndingInItsColour) {
    Bule b(3);
    LevelBule& l = *b.level;
    ASSERT_TRUE(b.to_running());
    Racer& r = b.racer(2);
    PerchBrain* brain = PerchBrain::of(r);
    ASSERT_NE(brain, nullptr);
    brain->skill = 0.99;
    // Colours 0 and 1 alone fill the other stacks, so the one set next is the only one that ends
    // in 2, and a third 2 there would pop.
    plain_fields(l, 3);
    l.stack(0, 4, 3) = of({0, 1, 2, 2});
    l.next_col[&r] = 2;
    const glm::vec3 t = l.bot_target(r, *brain);
    EXPECT_LT(glm::length(t - LevelBule::_cell_center(0, 4, 3)), 1e-4f);
}

TEST(BuleRound, InEveryWorldTheBotsPlayToAWinningTeam) {
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        Bule b(w, 400u + static_cast<uint32_t>(w));
        LevelBule& l = *b.level;
        // 155 s of steps leave 5 s beyond the time limit, so a game that nobody clears still gets
        // to its results.
        for (int i = 0; i < 60 * 155 && b.main().state() != Main::State::RESULTS; ++i) b.step();
        ASSERT_EQ(b.main().state(), Main::State::RESULTS);
        const int won = l.deciding_team();
        // A draw gives -1 and fails here, with both counts printed. The seeds are fixed, so a
        // change to the bots or to the random draws can turn one of these games into a draw.
        ASSERT_GE(won, 0) << l.count(0) << " " << l.count(1);
        for (const Racer* r : b.main().racers()) {
            if (l.team(*r) != won) {
                EXPECT_TRUE(r->out);
            }
        }
    }
}

TEST(BuleRound, AClientShowsAShotRisingAndHearsPopsAndTheWin) {
    Bule client(0, 11, bule_test::Role::CLIENT);
    LevelBule& c = *client.level;
    // A shot in flight shows up as one extra child of the level, so the child count tells when it
    // appears and when it goes.
    const size_t children = c.child_count();
    // The last two values are the start and target heights. 4 m at 16 m/s take 0.25 s, or 15
    // steps: the bubble is still there after 14 and gone by 18.
    c.net_event({Value("shot"), Value(1), Value(2), Value(3), Value(1), Value(2.5), Value(6.5)});
    EXPECT_EQ(c.child_count(), children + 1);
    EXPECT_EQ(client.round.sounds.played.back().db, -12.0f);
    client.step(14);
    EXPECT_EQ(c.child_count(), children + 1);
    client.step(4);
    EXPECT_EQ(c.child_count(), children);
    c.net_event({Value("pop"), Value(0), Value(7)});
    EXPECT_EQ(client.round.sounds.played.back().name, "boing");
    EXPECT_EQ(client.round.sounds.played.back().db, -8.0f);
    c.net_event({Value("win"), Value(0)});
    EXPECT_EQ(c.winner, 0);
    // The same event as the first but for its third value, 5 in place of 2, and it comes after the
    // win; it must add no bubble.
    c.net_event({Value("shot"), Value(1), Value(5), Value(3), Value(1), Value(2.5), Value(6.5)});
    EXPECT_EQ(c.child_count(), children);
    EXPECT_TRUE(client.round.texts.toasts.empty());
}

}  // namespace
