// Score posts per second through the game server: the server and the engine's HTTP client in one
// process on 127.0.0.1, 32 posts in flight, one connection each; and the store alone.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/net/http_client.h"
#include "server/game_server.h"
#include "server/score_store.h"

namespace {

constexpr int IN_FLIGHT = 32;
constexpr double SECONDS = 3.0;

// Names come round after 5000 posts but times after 997, so a returning name brings a different
// time: post 0 is P0 with 20.00, post 5000 is P0 with 20.15.
std::string body(int i) {
    return "{\"level\":\"race\",\"name\":\"P" + std::to_string(i % 5000) + "\",\"time\":" + std::to_string(20.0 + (i % 997) * 0.01) +
           ",\"ver\":\"zibo-net-16\",\"cc\":\"RO\"}";
}

}  // namespace

int main() {
    // One log line per request would measure the terminal.
    zlog::set_sink([](std::string_view, void*) {}, nullptr);
    const auto folder = std::filesystem::temp_directory_path() / ("zibo_post_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    ServerSettings s;
    // Port 0 lets the system pick a free port, so the URL can be built only after open() has
    // succeeded.
    s.port = 0;
    s.db = (folder / "scores.db").string();
    s.score_rate = 1e6;
    s.score_burst = 1000000;
    GameServer server(s);
    std::string why;
    if (!server.open(&why)) {
        std::fprintf(stderr, "cannot start: %s\n", why.c_str());
        return 1;
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port()) + "/api/score";
    HttpClient client;
    int sent = 0, answered = 0, good = 0;
    // A lambda cannot name itself, so it is handed itself as an argument. The answer handler keeps
    // a copy of it, but reaches the client, the URL and the counters by reference, so they must
    // outlive the requests. Each answer, good or not, sends one new post, which holds the number
    // in flight at IN_FLIGHT.
    auto send = [&](auto& self) -> void {
        const int i = sent++;
        client.request(HttpRequest::post_json(url, body(i)), [&, self](const HttpAnswer& a) {
            ++answered;
            good += a.ok();
            self(self);
        });
    };
    for (int i = 0; i < IN_FLIGHT; ++i) send(send);
    const auto start = std::chrono::steady_clock::now();
    double now = 0.0;
    for (;;) {
        server.poll();
        // The client's time is counted, not measured: it goes up by 0.0001 a turn, however long
        // the turn took.
        client.poll(now += 0.0001);
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (t >= SECONDS) break;
    }
    std::printf("score posts over HTTP: %.0f a second (%d answered, %d with 200)\n", answered / SECONDS, answered, good);

    ScoreStore* store = server.scores();
    const auto t0 = std::chrono::steady_clock::now();
    int n = 0;
    // The clock is read before every post, so that reading is part of the measured cost.
    for (; std::chrono::steady_clock::now() - t0 < std::chrono::seconds(2); ++n) {
        (void)store->post(ScoreEntry{"logs", BoardNames::Kind::RACE, "P" + std::to_string(n % 5000), "RO", 20.0 + n % 97},
                          1798675200 + n);
    }
    std::printf("score posts into the store alone: %.0f a second (%lld rows)\n", n / 2.0,
                static_cast<long long>(store->post_count()));
    std::filesystem::remove_all(folder);
    return 0;
}
