#pragma once

#include <map>
#include <memory>
#include <string>

#include "bubble/bubble_seams.h"

class HttpClient;

// The bubble game's score posts and board reads over the engine's HTTP client, to the game
// server at a base URL ("https://" checks the server's certificate). `poll` delivers the answers
// on the loop; a cancelled request never answers.
class HttpScoreServer final : public ScoreServer {
public:
    static constexpr double TIMEOUT = 8.0;

    HttpScoreServer(std::string server_url, std::string version);
    ~HttpScoreServer() override;

    uint64_t post_score(const std::string& json_body, Done done) override;
    uint64_t read_top(const std::string& board, const std::string& period, Done done) override;
    void cancel(uint64_t request) override;
    std::string version() const override { return _version; }

    void poll(double now);

private:
    std::string _url;
    std::string _version;
    std::unique_ptr<HttpClient> _http;
};
