#include "net/net.h"

#include <gtest/gtest.h>

#include "engine/core/os.h"

TEST(Net, StartsOffline) {
    Os os;
    Net net(os);
    EXPECT_FALSE(net.active());
    EXPECT_FALSE(net.is_host());
    EXPECT_FALSE(net.is_client());
    EXPECT_FALSE(net.is_leader());
    EXPECT_FALSE(net.online());
    EXPECT_EQ(net.my_id(), 1);
    EXPECT_FALSE(net.dedicated);
    EXPECT_FALSE(net.accepting);
    EXPECT_TRUE(net.players.empty());
}

TEST(Net, ScorePostAnswersExactlyOnceWithAnEmptyReply) {
    Os os;
    Net net(os);
    int answers = 0;
    bool empty = false;
    const int handle = net.connect_score_posted([&](const ScoreReply& r) {
        ++answers;
        empty = r.is_empty();
    });
    net.post_score("bear_3", 61.25);
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(empty);
    net.post_score("race", 10.0);
    EXPECT_EQ(answers, 2);
    net.disconnect_score_posted(handle);
    net.post_score("race", 10.0);
    EXPECT_EQ(answers, 2);
}

TEST(Net, ListenerMayDisconnectItselfWhileAnswered) {
    Os os;
    Net net(os);
    int first = 0;
    int second = 0;
    int handle = 0;
    handle = net.connect_score_posted([&](const ScoreReply&) {
        ++first;
        net.disconnect_score_posted(handle);
    });
    net.connect_score_posted([&](const ScoreReply&) { ++second; });
    net.post_score("race", 1.0);
    net.post_score("race", 1.0);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST(Net, AllReadyNeedsEveryClientOnThisRound) {
    Os os;
    Net net(os);
    EXPECT_TRUE(net.all_ready(3));
    net.players = {1, 2, 5};
    net.ready_round = {{2, 3}};
    EXPECT_FALSE(net.all_ready(3));
    net.ready_round[5] = 2;
    EXPECT_FALSE(net.all_ready(3));
    net.ready_round[5] = 3;
    EXPECT_TRUE(net.all_ready(3));
}

TEST(Net, CloseEmptiesTheSession) {
    Os os;
    Net net(os);
    net.players = {1, 2};
    net.profiles[2] = PeerProfile{};
    net.inputs[2] = PeerInput{};
    net.ready_round[2] = 1;
    net.accepting = true;
    net.dedicated = true;
    net.room_code = "1234";
    net.latest_snap = Value(1);
    net.close();
    EXPECT_TRUE(net.players.empty());
    EXPECT_TRUE(net.profiles.empty());
    EXPECT_TRUE(net.inputs.empty());
    EXPECT_TRUE(net.ready_round.empty());
    EXPECT_FALSE(net.accepting);
    EXPECT_FALSE(net.dedicated);
    EXPECT_TRUE(net.room_code.empty());
    EXPECT_FALSE(net.latest_snap);
    net.close();
}

TEST(Net, ServerSwitchTakesOnlyHttpUrls) {
    Os good({"--server=https://games.example.org"}, {});
    EXPECT_EQ(Net(good).server_url, "https://games.example.org");
    Os bad({"--server=file:///etc/passwd"}, {});
    EXPECT_NE(Net(bad).server_url, "file:///etc/passwd");
}

TEST(NetRecords, PeerProfileIsCleanedFromAnyValue) {
    const Value sent(Value::Dict{{"name", "sh1t"}, {"color", 40}, {"skin", -1}, {"team", 5}, {"look", 3}});
    const auto p = PeerProfile::from_value(sent);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, "JELEU");
    EXPECT_EQ(p->color, 4);
    EXPECT_EQ(p->skin, 11);
    EXPECT_EQ(p->team, 2);
    EXPECT_EQ(p->look, LookDict{});
    EXPECT_FALSE(PeerProfile::from_value(Value(7)));
    const auto empty = PeerProfile::from_value(Value(Value::Dict{}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->name, "TU");
    EXPECT_EQ(PeerProfile::from_value(p->to_value())->to_value(), p->to_value());
}

TEST(NetRecords, PeerInputRefusesNonFiniteAndShortensLongSticks) {
    const auto in = PeerInput::from_value(Value(Value::Dict{{"move", glm::vec2(3.0f, 4.0f)}, {"jump", 2}}));
    ASSERT_TRUE(in);
    EXPECT_NEAR(glm::length(in->move), 1.0f, 1e-6f);
    EXPECT_EQ(in->jump, 2);
    const auto huge = PeerInput::from_value(Value(Value::Dict{{"move", glm::vec2(3e38f, -3e38f)}, {"jump", 0}}));
    ASSERT_TRUE(huge);
    EXPECT_NEAR(huge->move.x, 0.70710678f, 1e-6f);
    EXPECT_NEAR(huge->move.y, -0.70710678f, 1e-6f);
    EXPECT_FALSE(PeerInput::from_value(Value(Value::Dict{{"move", glm::vec2(std::nanf(""), 0.0f)}})));
    EXPECT_FALSE(PeerInput::from_value(Value(Value::Dict{{"move", glm::vec2(0.0f)}, {"dive", "x"}})));
    EXPECT_FALSE(PeerInput::from_value(Value(Value::Dict{})));
}

TEST(NetRecords, ScoreReplyDropsFieldsOfTheWrongType) {
    const auto r = ScoreReply::from_value(Value(Value::Dict{{"improved", true}, {"place", "3"}, {"best", 61.5}}));
    EXPECT_EQ(r.improved, true);
    EXPECT_FALSE(r.place);
    EXPECT_EQ(r.best, 61.5);
    EXPECT_TRUE(ScoreReply::from_value(Value()).is_empty());
    EXPECT_EQ(ScoreReply::from_value(r.to_value()).to_value(), r.to_value());
}
