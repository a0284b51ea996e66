/*
 * Checks the exact bytes of a posted score, the list of field names a post may hold, and the JSON
 * object reader api_object(). The bytes are compared whole, so a change in key order, number
 * format or version text shows up here.
 */
#include "api/score_post.h"

#include <gtest/gtest.h>

#include <cmath>

#include "api/api_json.h"

TEST(ScorePost, BothKindsOfPostHaveTheirBytes) {
    ScorePost race;
    race.level = "curte_4";
    race.name = "ANA";
    race.time = 33.5;
    race.cc = "RO";
    EXPECT_EQ(race.body(), R"({"cc":"RO","level":"curte_4","name":"ANA","time":33.5,"ver":"zibo-net-16"})");
    // Time is left unset here and points were left unset above; in both bodies the unset one is
    // missing, not written as null or zero. An unset cc is still written, as "".
    ScorePost bubble;
    bubble.level = "bubble";
    bubble.name = "TU";
    bubble.points = 4200;
    EXPECT_EQ(bubble.body(), R"({"cc":"","level":"bubble","name":"TU","points":4200,"ver":"zibo-net-16"})");
    // JSON has no way to write NaN, so the time goes out as 0.0 and the body stays parseable.
    race.time = std::nan("");
    EXPECT_EQ(race.body(), R"({"cc":"RO","level":"curte_4","name":"ANA","time":0.0,"ver":"zibo-net-16"})");
}

TEST(ScorePost, OnlyItsOwnFieldsAreFields) {
    for (const char* key : {"level", "name", "time", "points", "ver", "cc"}) EXPECT_TRUE(ScorePost::is_field(key)) << key;
    // Names are matched whole and by case: a capital letter or a trailing space is enough to be
    // refused.
    for (const char* key : {"", "admin", "Level", "level "}) EXPECT_FALSE(ScorePost::is_field(key)) << key;
}

TEST(ApiObject, ReadsAnObjectAndNothingElse) {
    // The last number is one that a signed 64-bit integer cannot hold. It reads as nil, without
    // being wrapped or rounded and without failing the rest of the object.
    const auto got = api_object(R"({"place":7,"best":12.5,"improved":true,"top":[{"name":"ANA"}],"big":18446744073709551615})");
    ASSERT_TRUE(got);
    EXPECT_EQ((*got)["place"].as_int(), 7);
    EXPECT_EQ((*got)["best"].as_real(), 12.5);
    EXPECT_EQ((*got)["improved"].as_bool(), true);
    EXPECT_EQ(*(*got)["top"].at(0)["name"].as_text(), "ANA");
    EXPECT_TRUE((*got)["big"].is_nil());
    for (const char* body : {"", "[1]", "\"x\"", "7", "{", "<html>busy</html>"}) EXPECT_FALSE(api_object(body)) << body;
    // Builds {"a":[[...]]} with twenty arrays inside each other, a depth that must still be read.
    const auto deep = api_object(std::string(20, '[').insert(0, "{\"a\":") + std::string(20, ']') + "}");
    ASSERT_TRUE(deep);
    EXPECT_TRUE((*deep)["a"].as_array());
}
