#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class Os;

// The game server's settings: each has a switch ("--port=8080") and an environment variable
// (ZIBO_SERVER_PORT); the switch wins. Numbers outside their range are refused, not clamped, so a
// typo does not start a server that behaves otherwise than asked.
struct ServerSettings {
    std::string listen = "127.0.0.1";  // address to bind
    int port = 8080;                   // 0: any free port (tests)
    std::string db;                    // the scores file; empty: zibo_server.db in the data folder
    std::string game;                  // the game program; empty: "zibo" beside the server
    std::vector<std::string> room_args;  // extra switches for every room process
    int rooms = 16;                    // rooms at once
    int rooms_per_process = 4;         // rooms that share one room process
    double room_start = 30.0;          // seconds a room may take to print its ready line
    double probe_every = 10.0;         // seconds between checks that a room still answers
    double probe_timeout = 5.0;        // a check unanswered this long counts as a hang
    int probe_misses = 3;              // hangs in a row before the room is ended
    int body_max = 4096;               // bytes of a request body
    int connections = 512;             // open connections at once, proxied rooms included
    int per_address = 32;              // open connections from one address
    double request_timeout = 10.0;     // seconds to read one request
    double score_rate = 0.5;           // score posts a second from one address
    int score_burst = 10;
    double room_rate = 0.05;           // room creations a second from one address
    int room_burst = 3;
    double read_rate = 5.0;            // other API requests a second from one address
    int read_burst = 40;
    bool trust_proxy = true;           // take X-Forwarded-For from connections of this machine

    // The settings of a command line and environment, or nothing with the reason in `error`
    // (the help text for "--help").
    [[nodiscard]] static std::optional<ServerSettings> from_os(const Os& os, const std::string& exe_path,
                                                               std::string* error);
    // One line per setting: switch, variable, default and what it does.
    [[nodiscard]] static std::string help();
};
