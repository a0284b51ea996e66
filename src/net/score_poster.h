#pragma once

#include <string>
#include <string_view>

#include "api/answer_handle.h"
#include "round/services/score_listeners.h"

class HttpRequests;

// Race times to the game server: one request per post, each answered exactly once through the
// `score_posted` listeners, with the server's reply or an empty one on any failure.
class ScorePoster {
public:
    static constexpr double TIMEOUT = 8.0;

    // `http` may be null (no requests at all: every post answers empty at once).
    explicit ScorePoster(HttpRequests* http) : _http(http) {}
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

    ScoreListeners& listeners() { return _listeners; }

private:
    HttpRequests* _http;
    ScoreListeners _listeners;
    // Answers that come after the poster has gone find nothing to call.
    AnswerHandle _answers;
};
