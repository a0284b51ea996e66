/*
 * Drives RoomFlow against a fake HTTP layer and a stored list of pauses, so an answer or a timeout
 * happens exactly when a test asks for it. A test starts a flow with create or join, answers the
 * recorded requests, fires the pauses and then looks at which of the info, ready and fail hooks
 * ran. Creating posts first and then asks for the status by the returned code; joining starts with
 * the status request. A not-ready status leads to a pause and another request until the wait runs
 * out.
 */
#include "frontend/room_flow.h"

#include <gtest/gtest.h>

#include "net/net_fixture.h"

namespace {

struct Flow {
    Flow() : flow(&http, "http://games.test", hooks()) {}
    RoomFlow::Hooks hooks() {
        RoomFlow::Hooks h;
        h.info = [this](std::string code) { infos.push_back(code); };
        h.ready = [this](std::string code) { readies.push_back(code); };
        h.fail = [this](std::string text) { fails.push_back(text); };
        h.after = [this](double s, std::function<void()> w) {
            // The wait between two status requests must be half a second. The callback is stored,
            // not run, so no test sleeps.
            EXPECT_DOUBLE_EQ(s, 0.5);
            timers.push_back(std::move(w));
        };
        return h;
    }
    // Answers the newest request.
    void answer(int status, std::string body) {
        // Needs at least one recorded request: with none, size() - 1 wraps round to a huge index.
        http.answer(http.calls.size() - 1, HttpAnswer{HttpError::OK, status, std::move(body)});
    }
    void fire_timers() {
        // The list is moved out before the loop because a fired callback can ask for another
        // pause, and that push_back would invalidate the loop's iterators. New pauses wait for the
        // next fire_timers().
        auto t = std::move(timers);
        timers.clear();
        for (auto& w : t) w();
    }
    net_test::FakeHttp http;
    std::vector<std::string> infos, readies, fails;
    std::vector<std::function<void()>> timers;
    // Declared last so that it is built after, and destroyed before, the http and the lists that
    // its hooks write to. The hooks hold this, so a Flow must not be copied or moved.
    RoomFlow flow;
};

}  // namespace

TEST(RoomFlow, CreatingARoomAsksForItsStatusAtOnceAndJoinsWhenReady) {
    Flow f;
    f.flow.create();
    ASSERT_EQ(f.http.calls.size(), 1u);
    EXPECT_EQ(f.http.calls[0].method, HttpMethod::POST);
    EXPECT_EQ(f.http.calls[0].url, "http://games.test/api/rooms");
    EXPECT_EQ(f.http.calls[0].body, "{}");
    EXPECT_DOUBLE_EQ(f.http.calls[0].timeout, 10.0);
    // The creation answer already says ready, but the join still waits for the status answer
    // below; readies must then hold the code once, not twice.
    f.answer(200, R"({"code":"0815","ready":true})");
    EXPECT_EQ(f.infos, std::vector<std::string>{"0815"});
    ASSERT_EQ(f.http.calls.size(), 2u) << "a status request follows even when the room is ready";
    EXPECT_EQ(f.http.calls[1].url, "http://games.test/api/rooms/0815");
    f.answer(200, R"({"ready":true})");
    EXPECT_EQ(f.readies, std::vector<std::string>{"0815"});
    EXPECT_TRUE(f.fails.empty());
}

// join() sends request 1, and each of the 30 rounds answers "not ready" and fires one pause, which
// sends the next request. So 31 requests are out after the loop, with 15 seconds of pauses asked
// for, and the 31st answer decides: ready still counts, anything else ends the wait with a
// failure.
TEST(RoomFlow, TheThirtyFirstNotReadyAnswerEndsTheWait) {
    for (const bool ready_last : {false, true}) {
        SCOPED_TRACE(ready_last);
        Flow f;
        f.flow.join("0042");
        for (int i = 0; i < 30; ++i) {
            f.answer(200, R"({"ready":false})");
            ASSERT_EQ(f.timers.size(), 1u);
            f.fire_timers();
        }
        EXPECT_EQ(f.http.calls.size(), 31u);
        // An object without "ready" counts as not ready, the same as an explicit false.
        f.answer(200, ready_last ? R"({"ready":true})" : R"({})");
        EXPECT_EQ(f.readies.size(), ready_last ? 1u : 0u);
        EXPECT_EQ(f.fails, ready_last ? std::vector<std::string>{} : std::vector<std::string>{"Camera nu a pornit. Incearca din nou."});
    }
}

TEST(RoomFlow, FailuresSayWhy) {
    struct Case {
        const char* name;
        HttpAnswer answer;
        std::string text;
    };
    // The message depends on the error text the server sent, not on the status alone: 404 with a
    // known text names the room, while 404 with an unknown text gives the general message with the
    // number. A body that is not JSON also falls back to the status. In the last row a line break
    // after the known text must not stop it from matching.
    const Case cases[] = {
        {"no answer", {HttpError::TIMEOUT, 0, ""}, "Nu ma pot conecta la server (verifica internetul)."},
        {"no such room", {HttpError::OK, 404, R"({"error":"no such room"})"}, "Nu exista camera 0042."},
        {"rooms full", {HttpError::OK, 503, R"({"error":"no free room on the server; try again later"})"},
         "Serverul nu mai are camere libere. Incearca mai tarziu."},
        {"room failed", {HttpError::OK, 500, R"({"error":"the room could not start on the server"})"},
         "Camera nu a putut porni pe server."},
        {"a bad code", {HttpError::OK, 400, R"({"error":"a room code has four digits"})"}, "Codul camerei are patru cifre."},
        {"too many", {HttpError::OK, 429, R"({"error":"too many requests; try again later"})"},
         "Prea multe cereri. Incearca mai tarziu."},
        {"a server error text", {HttpError::OK, 404, R"({"error":"Camera 0042 nu exista"})"}, "Eroare de server (404)."},
        {"a status without a text", {HttpError::OK, 503, "<html>busy</html>"}, "Eroare de server (503)."},
        {"an error text with controls", {HttpError::OK, 400, "{\"error\":\"no such room\\n\"}"}, "Nu exista camera 0042."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow f;
        f.flow.join("0042");
        f.http.answer(0, c.answer);
        EXPECT_EQ(f.fails, std::vector<std::string>{c.text});
    }
    // With refuse set the request cannot start, so no answer will ever come; the failure must be
    // reported from within create() itself.
    Flow f;
    f.http.refuse = true;
    f.flow.create();
    EXPECT_EQ(f.fails, std::vector<std::string>{"Nu ma pot conecta la server."});
    // A malformed code gives the same text as a refused request, but fails before a request is
    // made.
    Flow bad;
    bad.flow.join("12/x");
    EXPECT_EQ(bad.fails, std::vector<std::string>{"Nu ma pot conecta la server."});
    EXPECT_TRUE(bad.http.calls.empty());
}

TEST(RoomFlow, ACancelledFlowIgnoresWhatStillArrives) {
    Flow f;
    f.flow.join("0042");
    // This answer leaves a pause stored in the fixture. cancel() cannot take it out of that list,
    // so the callback itself has to notice that the flow has ended.
    f.answer(200, R"({"ready":false})");
    f.flow.cancel();
    f.fire_timers();
    EXPECT_EQ(f.http.calls.size(), 1u) << "a pause ends without a new request";
    Flow g;
    g.flow.join("0042");
    g.flow.cancel();
    // Here the request was already out when the flow was cancelled, and its late answer must not
    // reach the ready hook.
    g.answer(200, R"({"ready":true})");
    EXPECT_TRUE(g.readies.empty());
}

TEST(RoomFlow, RepliesAreReadWhateverTheyHold) {
    EXPECT_FALSE(RoomFlow::read("[1]").object);
    EXPECT_FALSE(RoomFlow::read("").object);
    // A numeric code is turned into text, so leading zeros are lost: 815 gives "815", which has
    // three digits and is refused as a room code further down.
    EXPECT_EQ(RoomFlow::read(R"({"code":815})").code, "815");
    EXPECT_FALSE(RoomFlow::read(R"({"ready":"yes"})").ready);
    // An error that is not a string still counts as an error and is kept as its JSON text.
    const auto r = RoomFlow::read(R"({"error":{"a":1}})");
    EXPECT_TRUE(r.has_error);
    EXPECT_EQ(r.error, R"({"a":1})");
}

TEST(RoomFlow, OnlyFourDigitCodesGoIntoAUrl) {
    // The code becomes part of the URL path, so a slash, a dot or a question mark could change
    // which address is asked. The last entry has four digits, but not the ASCII ones 0 to 9, so a
    // check by general digit class would wrongly let it through.
    const char* refused[] = {"12/x", "123", "12345", "../1", "1234?a=1", "12 4", "", "٣٣٣٣"};
    for (const char* code : refused) {
        SCOPED_TRACE(code);
        Flow f;
        f.flow.join(code);
        EXPECT_EQ(f.fails, std::vector<std::string>{"Nu ma pot conecta la server."});
        EXPECT_TRUE(f.http.calls.empty());
    }
    // The code from the server gets the same check as a typed one. After a refusal the POST stays
    // the one request made.
    const char* replies[] = {R"({"code":"12/x"})", R"({"code":815})", R"({"code":"08150"})", R"({"ready":true})",
                             R"({"code":"../../api/score"})"};
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        Flow f;
        f.flow.create();
        f.answer(200, reply);
        EXPECT_EQ(f.fails, std::vector<std::string>{"Nu ma pot conecta la server."}) << "a creation answer needs a code";
        EXPECT_EQ(f.http.calls.size(), 1u);
    }
}

TEST(RoomFlow, AStatusRequestThatCannotStartEndsTheWait) {
    Flow first;
    first.flow.create();
    // Refusal is switched on after the first request has gone out, so it hits the follow-up
    // request and not the start of the flow.
    first.http.refuse = true;
    first.answer(200, R"({"code":"0815"})");
    EXPECT_EQ(first.fails, std::vector<std::string>{"Nu ma pot conecta la server."}) << "after the creation answer";
    Flow later;
    later.flow.join("0042");
    later.answer(200, R"({"ready":false})");
    later.http.refuse = true;
    later.fire_timers();
    EXPECT_EQ(later.fails, std::vector<std::string>{"Nu ma pot conecta la server."}) << "after a pause";
}
