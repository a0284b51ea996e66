#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "bubble/bubble_seams.h"

class HttpRequests;

// The bubble game's score post and leaderboard reads on the game server, through the program's
// HTTP requests. A cancelled request still runs to its end, but its answer is dropped; so is
// every answer that comes after this object is gone.
class BubbleScoreServer final : public ScoreServer {
public:
    static constexpr double TIMEOUT = 8.0;

    // `base_url` is read at each request (the server switch may change it); `http` may be null.
    BubbleScoreServer(HttpRequests* http, std::function<std::string()> base_url, std::string version);

    uint64_t post_score(const std::string& json_body, Done done) override;
    uint64_t read_top(const std::string& board, const std::string& period, Done done) override;
    void cancel(uint64_t request) override;
    std::string version() const override { return _version; }

    // The query value as sent: letters, digits and "-_." stay, the rest is percent-encoded.
    static std::string encode(const std::string& text);
    size_t live() const { return _live->size(); }

private:
    uint64_t _start(bool post, std::string url, std::string body, Done done);
    std::string _base() const;

    HttpRequests* _http;
    std::function<std::string()> _base_url;
    std::string _version;
    std::shared_ptr<std::set<uint64_t>> _live = std::make_shared<std::set<uint64_t>>();
    uint64_t _next = 0;
};
