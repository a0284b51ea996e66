/*
 * Posts times through an offline session, which answers during the call itself, and checks that an
 * accepted time gives one translated toast and one counted answer, while a refused time counts
 * none.
 */
#include "round/results/score_post.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/os.h"
#include "round/services/offline_session.h"
#include "round/table_translator.h"

TEST(ScorePost, OfflinePostAnswersOnceWithTheNoConnectionToastInTheLanguage) {
    const Os os({"zibo"}, {});
    OfflineSession net;
    ScorePost post;
    const round_test::TableTranslator tr({{"Clasament online: fara legatura la server", "Online board: no connection"}});
    std::vector<std::string> toasts;
    EXPECT_TRUE(post.post(net, "race", 61.26, [&](const std::string& t) { toasts.push_back(t); }, tr));
    EXPECT_EQ(toasts, (std::vector<std::string>{"Online board: no connection"}));
    EXPECT_EQ(post.answers(), 1);
    EXPECT_FALSE(post.is_waiting());
    // A later answer for somebody else does not reach the finished post.
    net.post_score("race", 70.0);
    EXPECT_EQ(toasts.size(), 1u);
}

TEST(ScorePost, RefusesTimesThatAreNotTimes) {
    const Os os({"zibo"}, {});
    OfflineSession net;
    ScorePost post;
    EXPECT_FALSE(post.post(net, "race", -1.0, {}, PASS_THROUGH_TRANSLATOR));
    // NaN needs its own check: a test such as `time <= 0` is false for it and would let it
    // through.
    EXPECT_FALSE(post.post(net, "race", std::nan(""), {}, PASS_THROUGH_TRANSLATOR));
    EXPECT_EQ(post.answers(), 0);
}
