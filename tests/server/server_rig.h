#pragma once

// Helpers for the game server's tests: a folder of its own per test, and a server on
// 127.0.0.1 with a free port, driven from the test's thread together with the engine's HTTP
// client (the loop clock of the client moves 1 ms a round).
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/http_client.h"
#include "server/game_server.h"
#include "temp_path.h"

namespace server_test {

struct TempDir {
    TempDir() {
        static int n = 0;
        path = temp_path("zibo_server_" + std::to_string(++n)).string();
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

inline ServerSettings test_settings(const std::string& folder) {
    ServerSettings s;
    s.port = 0;
    s.db = folder + "/scores.db";
    // Tests ask for a room's state far more often than a player would.
    s.read_rate = 10000.0;
    s.read_burst = 100000;
    s.room_burst = 100;
#ifdef ZIBO_FAKE_ROOM
    s.game = ZIBO_FAKE_ROOM;
#endif
    return s;
}

// A running server and a client, pumped together.
struct Rig {
    explicit Rig(ServerSettings s, int64_t unix_now = 1798675200) : clock(unix_now) {
        server = std::make_unique<GameServer>(std::move(s), [this] { return clock; });
        std::string why;
        opened = server->open(&why);
        EXPECT_TRUE(opened) << why;
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(server->port()) + path;
    }
    void round() {
        server->poll();
        client.poll(now);
        now += 0.001;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool until(const std::function<bool()>& done, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            round();
        }
        return done();
    }
    // One request, answered.
    HttpAnswer call(HttpRequest r) {
        bool got = false;
        HttpAnswer answer;
        r.timeout = 20.0;
        client.request(std::move(r), [&](const HttpAnswer& a) {
            answer = a;
            got = true;
        });
        EXPECT_TRUE(until([&] { return got; }, 30.0));
        return answer;
    }
    HttpAnswer get(const std::string& path) { return call(HttpRequest::get(url(path))); }
    HttpAnswer post(const std::string& path, const std::string& body) {
        return call(HttpRequest::post_json(url(path), body));
    }

    int64_t clock;
    std::unique_ptr<GameServer> server;
    bool opened = false;
    HttpClient client;
    double now = 0.0;
};

}  // namespace server_test
