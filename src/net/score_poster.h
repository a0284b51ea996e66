#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "api/answer_handle.h"
#include "round/services/session_records.h"

class HttpRequests;

// Race times to the game server: one request per post, each answered exactly once through
// `answer` (the session's `score_posted`), with the server's reply or an empty one on any failure.
class ScorePoster {
public:
    static constexpr double TIMEOUT = 8.0;
    using Answer = std::function<void(const ScoreReply&)>;

    // `http` may be null (no requests at all: every post answers empty at once).
    ScorePoster(HttpRequests* http, Answer answer) : _http(http), _answer(std::move(answer)) {}
    ScorePoster(const ScorePoster&) = delete;
    ScorePoster& operator=(const ScorePoster&) = delete;

    struct Post {
        std::string server_url;
        std::string level;
        std::string name;
        double time = 0.0;
        std::string version;
        std::string country;
    };
    void post(const Post& post);

    // The JSON body of a post, and the reply read from an answer body (empty unless the body is
    // a JSON object).
    [[nodiscard]] static std::string body(const Post& post);
    [[nodiscard]] static ScoreReply reply(std::string_view body);

private:
    HttpRequests* _http;
    Answer _answer;
    // Answers that come after the poster has gone find nothing to call.
    AnswerHandle _answers;
};
