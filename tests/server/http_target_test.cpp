/*
 * Checks that HttpTarget::parse splits a request target into a path and decoded parameters, and
 * gives nothing for one it refuses.
 */
#include "server/http_target.h"

#include <gtest/gtest.h>

TEST(HttpTarget, SplitsAndDecodesTheQuery) {
    // `%4F` decodes to O, making cc "RO", and a plus becomes a blank.
    const auto t = HttpTarget::parse("/api/top?level=bear_3&period=week&cc=R%4F&x=a+b");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->path, "/api/top");
    EXPECT_EQ(t->param("level"), "bear_3");
    EXPECT_EQ(t->param("period"), "week");
    EXPECT_EQ(t->param("cc"), "RO");
    EXPECT_EQ(t->param("x"), "a b");
    EXPECT_FALSE(t->param("name"));
    const auto plain = HttpTarget::parse("/api/rooms/0815");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->path, "/api/rooms/0815");
    EXPECT_TRUE(plain->query.empty());
}

TEST(HttpTarget, RefusesTargetsThatAreNotPlain) {
    // Bad escapes, control bytes, repeated or nameless parameters, and nine parameters.
    const char* bad[] = {"", "api/top", "http://x/", "/a?b=%", "/a?b=%4", "/a?b=%zz", "/a%00b", "/a?b=%0a",
                         "/a?x=1&x=2", "/a?=1", "/a?a=1&b=2&c=3&d=4&e=5&f=6&g=7&h=8&i=9"};
    for (const char* target : bad) {
        SCOPED_TRACE(target);
        EXPECT_FALSE(HttpTarget::parse(target));
    }
}
