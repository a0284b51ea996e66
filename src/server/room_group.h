#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "server/room_process.h"

// One room process and the codes of the rooms it runs. A shared process was started with a pipe on
// its input and takes another room by one line, "room NNNN P"; its output says when each room is
// ready and when each ended. A process with no room left gets end of file on its input, so it ends.
class RoomGroup {
public:
    // What a line of the process says about one of its rooms.
    struct News {
        enum class Kind { READY, ENDED };
        Kind kind = Kind::READY;
        std::string code;
        int number = 0;  // READY: the room's port; ENDED: its exit status
    };

    // The process runs the room `code` on `port` from its start.
    RoomGroup(std::unique_ptr<RoomProcess> process, const std::string& code, uint16_t port, bool shared);

    [[nodiscard]] RoomProcess& process() const { return *_process; }
    [[nodiscard]] size_t size() const { return _rooms.size(); }
    // The rooms it runs, code to port.
    [[nodiscard]] const std::map<std::string, uint16_t, std::less<>>& rooms() const { return _rooms; }
    // Whether it may be sent another room: shared, its input still open, fewer than `most` rooms.
    [[nodiscard]] bool may_take(int most) const;
    // Sends the room's line; false when the process did not take it (the room is not added).
    [[nodiscard]] bool add(const std::string& code, uint16_t port);
    // Reads the process's lines and passes on those about its rooms: a ready line naming a room's
    // code and port, an ended line naming a room's code (that room is forgotten first).
    void read(const std::function<void(const News&)>& news);
    // When it was first seen with no room left (-1: not yet).
    [[nodiscard]] double emptied() const { return _emptied; }
    void set_emptied(double now) { _emptied = now; }

    // A ready or ended line read into its parts; nothing for any other line.
    [[nodiscard]] static std::optional<News> parse(std::string_view line);
    // The line that hands a process a room.
    [[nodiscard]] static std::string room_line(const std::string& code, uint16_t port);

private:
    void _forget(std::string_view code);

    std::unique_ptr<RoomProcess> _process;
    bool _shared;
    std::map<std::string, uint16_t, std::less<>> _rooms;
    double _emptied = -1.0;
};
