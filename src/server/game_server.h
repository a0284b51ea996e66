#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/server_settings.h"

namespace boost::asio {
class io_context;
}
class AddressLimits;
class ApiRouter;
class HttpFront;
class RoomTable;
class ScoreStore;

// The game server in one process on one loop: the scores, the rooms, the rate limits, the API
// and its sockets, with the timers that watch the rooms and prune old scores.
class GameServer {
public:
    static constexpr double TICK = 0.1;        // seconds between looks at the rooms
    static constexpr double PRUNE_EVERY = 3600.0;
    // Posts dropped per tick, so that pruning a large board never holds up the rooms.
    static constexpr int PRUNE_BATCH = 100;

    // `unix_now` gives the time for the periods of the boards (tests pin it); empty: the system's.
    GameServer(ServerSettings settings, std::function<int64_t()> unix_now = {});
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    // Opens the database and the listening socket; false with the reason.
    [[nodiscard]] bool open(std::string* error);
    // Runs until `stop` (the program); or handles what is ready and returns (tests).
    void run();
    void poll();
    void stop();
    // SIGINT and SIGTERM stop the loop (the program); the rooms end with the server.
    void stop_on_signals();

    [[nodiscard]] uint16_t port() const;
    [[nodiscard]] RoomTable& rooms() { return *_rooms; }
    [[nodiscard]] ScoreStore* scores() { return _scores.get(); }
    [[nodiscard]] const ServerSettings& settings() const { return _settings; }

private:
    void _tick();
    [[nodiscard]] double _now() const;

    ServerSettings _settings;
    std::function<int64_t()> _unix_now;
    std::unique_ptr<boost::asio::io_context> _io;
    std::unique_ptr<ScoreStore> _scores;
    std::unique_ptr<RoomTable> _rooms;
    std::unique_ptr<AddressLimits> _limits;
    std::unique_ptr<ApiRouter> _router;
    std::unique_ptr<HttpFront> _front;
    struct Timers;
    std::unique_ptr<Timers> _timers;
    double _last_prune = -1.0;
};
