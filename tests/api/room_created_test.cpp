/*
 * Checks how a reply carrying a room code is written as JSON and read back. body() and read() are
 * run as a round trip, then read() is set against from_value() on the same input. The two differ
 * on purpose: read() gives a value when the code is exactly four ASCII digits, while from_value()
 * keeps the text as it came and leaves the verdict to has_code().
 */
#include "api/room_created.h"

#include <gtest/gtest.h>

#include "api/api_json.h"

TEST(RoomCreated, ACodeGoesThereAndBack) {
    EXPECT_EQ(RoomCreated{"0815"}.body(), R"({"code":"0815"})");
    for (const char* code : {"0000", "0815", "9999"}) {
        const auto got = RoomCreated::read(RoomCreated{code}.body());
        ASSERT_TRUE(got) << code;
        EXPECT_EQ(got->code, code);
    }
    // A JSON integer is turned into its decimal text, so 4321 passes. A number cannot carry
    // leading zeros: 815 becomes "815", three digits, and is refused in the table below.
    const auto number = RoomCreated::read(R"({"code":4321,"ready":true})");
    ASSERT_TRUE(number) << "a four-digit number is a code written out";
    EXPECT_EQ(number->code, "4321");
}

TEST(RoomCreated, OnlyFourDigitsAreACode) {
    struct Case {
        const char* body;
        const char* as_sent;  // the code the reply holds, unchecked; null: not an object
    };
    const Case cases[] = {
        {"", nullptr},
        {"[\"0815\"]", nullptr},
        {"<html>busy</html>", nullptr},
        {"{}", ""},
        {R"({"ready":true})", ""},
        {R"({"code":815})", "815"},
        {R"({"code":815.0})", ""},
        {R"({"code":-123})", "-123"},
        {R"({"code":"08150"})", "08150"},
        {R"({"code":"12/x"})", "12/x"},
        {R"({"code":"../../api/score"})", "../../api/score"},
        {R"({"code":"12 4"})", "12 4"},
        {R"({"code":"\u0663\u0663\u0663\u0663"})", "\u0663\u0663\u0663\u0663"},
        {R"({"code":true})", ""},
        {R"({"code":["0815"]})", ""},
        {R"({"code":null})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_FALSE(RoomCreated::read(c.body));
        // The same body is parsed again without the digit check, which shows why read() refused
        // it: "08150" is still there as sent, while true or null left an empty code.
        const auto v = api_object(c.body);
        // Stopping here on a mismatch also keeps the comparison below from building a string out
        // of a null as_sent.
        ASSERT_EQ(v.has_value(), c.as_sent != nullptr);
        if (v) {
            EXPECT_EQ(RoomCreated::from_value(*v)->code, c.as_sent);
        }
    }
}

TEST(RoomCreated, TheCodeAsSentIsKeptUntilChecked) {
    struct Case {
        Value reply;
        const char* code;
        bool has_code;
    };
    const Case cases[] = {
        {Value::Dict{{"code", Value("0042")}}, "0042", true},
        {Value::Dict{{"code", Value(int64_t{815})}}, "815", false},
        {Value::Dict{{"code", Value(int64_t{1234})}}, "1234", true},
        {Value::Dict{{"code", Value(12.0)}}, "", false},
        {Value::Dict{{"code", Value("08150")}}, "08150", false},
        {Value::Dict{}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto got = RoomCreated::from_value(c.reply);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->code, c.code);
        EXPECT_EQ(got->has_code(), c.has_code);
    }
    // A value that is no dictionary gives no reply at all, even when it is text that would pass as
    // a code. An empty dictionary does give one, with an empty code.
    EXPECT_FALSE(RoomCreated::from_value(Value("0042")));
    EXPECT_FALSE(RoomCreated::from_value(Value()));
}
