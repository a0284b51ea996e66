#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/random.h"
#include "server/room_probe.h"
#include "server/room_process.h"
#include "server/server_settings.h"

// The online rooms: each a four-digit code and a room server process on a port of this
// machine's loopback. A room is ready once its process printed its ready line; it is gone once
// the process ended (by itself when the room stayed empty, or killed when it did not get ready in
// time or stopped answering), and its code is free again.
class RoomTable {
public:
    enum class Made { OK, FULL, FAILED };
    struct Creation {
        Made result = Made::FAILED;
        std::string code;
    };

    RoomTable(const ServerSettings& settings, uint64_t seed) : _settings(settings), _rng(seed) {}

    [[nodiscard]] Creation create(double now);
    // Ready or not; nothing for a code that names no room.
    [[nodiscard]] std::optional<bool> ready(std::string_view code) const;
    // The port of a ready room.
    [[nodiscard]] std::optional<uint16_t> port(std::string_view code) const;
    // Reads the rooms' output, reaps ended ones, ends those that hang.
    void tick(double now);
    [[nodiscard]] size_t size() const { return _rooms.size(); }
    // The process of a room (tests and the bench end or watch one).
    [[nodiscard]] RoomProcess* process(std::string_view code) const;
    // Ends every room (the server stops).
    void clear();

    // Exactly four decimal digits.
    [[nodiscard]] static bool is_code(std::string_view code);

private:
    struct Room {
        std::unique_ptr<RoomProcess> process;
        uint16_t port = 0;
        bool ready = false;
        double started = 0.0;
        double next_probe = 0.0;
        int misses = 0;
        RoomProbe probe;
    };
    [[nodiscard]] std::string _free_code();
    void _watch(const std::string& code, Room& room, double now);

    const ServerSettings& _settings;
    Random _rng;
    std::map<std::string, Room, std::less<>> _rooms;
};
