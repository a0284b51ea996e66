#include "net/score_poster.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "net_fixture.h"

using namespace net_test;

TEST(ScorePoster, PostsTheFiveFieldsAsJson) {
    Lan lan;
    Machine& m = lan.add();
    m.show.profile = profile_named("ANA");
    m.net.post_score("bear_3", 61.25);
    ASSERT_EQ(m.links.http_fake.calls.size(), 1u);
    const HttpRequest& c = m.links.http_fake.calls[0];
    EXPECT_EQ(c.method, HttpMethod::POST);
    EXPECT_EQ(c.url, std::string(Net::DEFAULT_SERVER) + "/api/score");
    EXPECT_EQ(c.timeout, 8.0);
    ASSERT_EQ(c.headers.size(), 1u);
    EXPECT_EQ(c.headers[0], (std::pair<std::string, std::string>{"Content-Type", "application/json"}));
    const auto j = nlohmann::json::parse(c.body);
    EXPECT_EQ(j["level"], "bear_3");
    EXPECT_EQ(j["name"], "ANA");
    EXPECT_EQ(j["time"], 61.25);
    EXPECT_EQ(j["ver"], "zibo-net-16");
    EXPECT_EQ(j["cc"], "RO");
    EXPECT_EQ(j.size(), 5u);
}

TEST(ScorePoster, EveryPostAnswersExactlyOnce) {
    struct Case {
        const char* name;
        HttpAnswer answer;
        bool empty;
    };
    const Case cases[] = {
        {"a reply", {HttpError::OK, 200, R"({"improved":true,"place":3,"best":61.2,"place_day":1,"place_cc":2})"}, false},
        {"another status", {HttpError::OK, 500, R"({"place":3})"}, true},
        {"no connection", {HttpError::CONNECT_FAILED, 0, ""}, true},
        {"a time-out", {HttpError::TIMEOUT, 0, ""}, true},
        {"not json", {HttpError::OK, 200, "<html>"}, true},
        {"not an object", {HttpError::OK, 200, "[1,2]"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lan lan;
        Machine& m = lan.add();
        std::vector<ScoreReply> got;
        m.net.connect_score_posted([&](const ScoreReply& r) { got.push_back(r); });
        m.net.post_score("race", 10.0);
        EXPECT_TRUE(got.empty());
        m.links.http_fake.answer(0, c.answer);
        m.links.http_fake.answer(0, c.answer);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].is_empty(), c.empty);
        if (!c.empty) {
            EXPECT_EQ(got[0].place, 3);
            EXPECT_EQ(got[0].improved, true);
        }
    }
}

TEST(ScorePoster, APostThatCannotStartAnswersEmptyOnce) {
    Lan lan;
    Machine& m = lan.add();
    m.links.http_fake.refuse = true;
    int answers = 0;
    m.net.connect_score_posted([&](const ScoreReply& r) {
        ++answers;
        EXPECT_TRUE(r.is_empty());
    });
    m.net.post_score("race", 10.0);
    EXPECT_EQ(answers, 1);
    Os os;
    Net offline(os, nullptr);
    int offline_answers = 0;
    offline.connect_score_posted([&](const ScoreReply&) { ++offline_answers; });
    offline.post_score("race", 1.0);
    EXPECT_EQ(offline_answers, 1);
}

TEST(ScorePoster, PostsRunIndependentlyAndAListenerMayLeave) {
    Lan lan;
    Machine& m = lan.add();
    int first = 0, second = 0;
    int handle = 0;
    handle = m.net.connect_score_posted([&](const ScoreReply&) {
        ++first;
        m.net.disconnect_score_posted(handle);
    });
    m.net.connect_score_posted([&](const ScoreReply&) { ++second; });
    m.net.post_score("race", 1.0);
    m.net.post_score("logs", 2.0);
    m.links.http_fake.answer(1, {HttpError::OK, 200, "{}"});
    m.links.http_fake.answer(0, {HttpError::CONNECT_FAILED, 0, ""});
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
}

TEST(ScorePoster, AnAnswerAfterTheSessionWentFindsNothing) {
    LoopbackHub hub;
    Air air;
    HubLinks links(hub, air, "a");
    int answers = 0;
    {
        Os os;
        Net net(os, &links);
        net.connect_score_posted([&](const ScoreReply&) { ++answers; });
        net.post_score("race", 1.0);
    }
    links.http_fake.answer(0, {HttpError::OK, 200, "{}"});
    EXPECT_EQ(answers, 0);
}

TEST(ScorePoster, WithoutRequestsEachPostAnswersEmptyAtOnce) {
    std::vector<ScoreReply> got;
    ScorePoster poster(nullptr, [&](const ScoreReply& r) { got.push_back(r); });
    poster.post({"http://127.0.0.1:1", "race", "ANA", 1.0, "v", "RO"});
    poster.post({"http://127.0.0.1:1", "logs", "ANA", 2.0, "v", "RO"});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].is_empty());
    EXPECT_TRUE(got[1].is_empty());
}

TEST(ScorePoster, TheSessionsListenersHearTheNetworkSessionsPosts) {
    Lan lan;
    Machine& m = lan.add();
    Session& session = m.net;
    std::vector<ScoreReply> got;
    const int handle = session.connect_score_posted([&](const ScoreReply& r) { got.push_back(r); });
    m.net.post_score("race", 10.0);
    m.links.http_fake.answer(0, {HttpError::OK, 200, R"({"place":4})"});
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].place, 4);
    session.disconnect_score_posted(handle);
    m.net.post_score("race", 9.0);
    m.links.http_fake.answer(1, {HttpError::OK, 200, R"({"place":2})"});
    EXPECT_EQ(got.size(), 1u) << "a listener that left hears nothing more";
}
