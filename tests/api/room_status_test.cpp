/*
 * Checks the reply that says whether a room is ready, written by body() and read back by read().
 * Reading is strict about the type of the flag and lenient about the rest: an object without a
 * true boolean reads as not ready, and a body that is no object gives no value.
 */
#include "api/room_status.h"

#include <gtest/gtest.h>

TEST(RoomStatus, ReadyGoesThereAndBack) {
    EXPECT_EQ(RoomStatus{true}.body(), R"({"ready":true})");
    EXPECT_EQ(RoomStatus{false}.body(), R"({"ready":false})");
    for (const bool ready : {false, true}) {
        const auto got = RoomStatus::read(RoomStatus{ready}.body());
        ASSERT_TRUE(got);
        EXPECT_EQ(got->ready, ready);
    }
}

TEST(RoomStatus, AnythingButAFlagIsNotReady) {
    struct Case {
        const char* body;
        bool object;
    };
    const Case cases[] = {
        {"{}", true},
        {R"({"ready":"yes"})", true},
        {R"({"ready":1})", true},
        {R"({"ready":null})", true},
        {R"({"ready":[true]})", true},
        {R"({"error":"no such room"})", true},
        {"", false},
        {"[true]", false},
        {"true", false},
        {"<html>busy</html>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto got = RoomStatus::read(c.body);
        // The two failures stay apart: an error object is a reply with ready false, while an HTML
        // page is no reply. The number 1 and the text "yes" do not count as true.
        ASSERT_EQ(got.has_value(), c.object);
        if (got) {
            EXPECT_FALSE(got->ready);
        }
    }
}
