#include "round/results/score_post.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/os.h"
#include "round/services/offline_session.h"

TEST(ScorePost, OfflinePostAnswersOnceWithTheNoConnectionToast) {
    const Os os({"zibo"}, {});
    OfflineSession net;
    ScorePost post;
    std::vector<std::string> toasts;
    EXPECT_TRUE(post.post(net, "race", 61.26, [&](const std::string& t) { toasts.push_back(t); }));
    EXPECT_EQ(toasts, (std::vector<std::string>{"Clasament online: fara legatura la server"}));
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
    EXPECT_FALSE(post.post(net, "race", -1.0, {}));
    EXPECT_FALSE(post.post(net, "race", std::nan(""), {}));
    EXPECT_EQ(post.answers(), 0);
}
