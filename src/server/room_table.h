#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/random.h"
#include "server/room_group.h"
#include "server/room_probe.h"
#include "server/room_process.h"
#include "server/server_settings.h"

// The online rooms: each a four-digit code and a port of this machine's loopback, run by a room
// process that may run several (up to "rooms-per-process"; a new room goes to the fullest process
// that takes more). A room is ready once its process printed its ready line; it is gone once its
// process said it ended (it stayed empty, or could not start) or the process ended (by itself, or
// killed with all its rooms when one of them did not get ready in time or stopped answering), and
// its code is free again.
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
    // Reads the processes' output, reaps ended rooms and processes, ends those that hang.
    void tick(double now);
    [[nodiscard]] size_t size() const { return _rooms.size(); }
    // Room processes running, or ended and not yet reaped.
    [[nodiscard]] size_t processes() const { return _groups.size(); }
    // The process a room runs in (tests and the bench end or watch one).
    [[nodiscard]] RoomProcess* process(std::string_view code) const;
    // Ends every room (the server stops).
    void clear();

    // Exactly four decimal digits.
    [[nodiscard]] static bool is_code(std::string_view code);

private:
    struct Room {
        uint64_t group = 0;  // its process's key in _groups
        uint16_t port = 0;
        bool ready = false;
        double started = 0.0;
        double next_probe = 0.0;
        int misses = 0;
        RoomProbe probe;
    };
    [[nodiscard]] std::string _free_code();
    // The group whose process now runs the new room: one that takes more, or a new process; 0 if none.
    [[nodiscard]] uint64_t _place(const std::string& code, uint16_t port);
    [[nodiscard]] uint64_t _spawn(const std::string& code, uint16_t port);
    void _hear(const RoomGroup::News& news, double now);
    // Why the room must end with its process; nothing while it is sound.
    [[nodiscard]] const char* _watch(Room& room, double now);
    void _watch_group(RoomGroup& group, double now);
    void _end_rooms(RoomGroup& group, int status);

    const ServerSettings& _settings;
    Random _rng;
    std::map<std::string, Room, std::less<>> _rooms;
    std::map<uint64_t, std::unique_ptr<RoomGroup>> _groups;
    uint64_t _next_group = 1;
};
