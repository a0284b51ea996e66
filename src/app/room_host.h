#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/fd_lines.h"
#include "engine/core/os.h"

class Clock;

// Several room servers in one process ("--dedicated --more-rooms"), each an App of its own,
// stepped one after another at one wake: a room then runs in the caches its neighbours left warm,
// and the process wakes once for all rooms due. Each room keeps its own pace (a lobby's is slower
// than a round's), counted from the wake, so rooms of one pace stay on one wake. More rooms come
// as "room NNNN P" lines on the input (the game server's pipe); each room's end is said on the
// console, and the process ends once the input is closed and no room is left. A crash takes
// every room of the process.
class RoomHost {
public:
    // One room as the host steps it.
    class Room {
    public:
        virtual ~Room() = default;
        // One frame; false once the room has ended (or never started).
        [[nodiscard]] virtual bool frame() = 0;
        [[nodiscard]] virtual int exit_status() const = 0;
        // When its next frame is due, on the clock it reads; at or before the frame's start: at once.
        [[nodiscard]] virtual double due() const = 0;
    };
    // Starts a room from its own command line.
    using Opener = std::function<std::unique_ptr<Room>(Os)>;

    static constexpr int MAX_ROOMS = 16;
    // A room due this soon after a wake goes along with it rather than waking the process again.
    static constexpr double ALONG = 0.005;
    static constexpr int REFUSED_STATUS = 1;  // the end said for an order this process cannot take

    // `first` is this process's command line; `input` a descriptor that does not block.
    RoomHost(Os first, int input, Opener open);
    // Rooms as the real program runs them: an App each, on real sockets.
    [[nodiscard]] static Opener apps(std::string exe_path);

    // Frames at the rooms' pace until the input is closed and no room is left; the exit status.
    int run(Clock& clock);
    // A frame of every room due at `now` on `clock`, ending those that are over. False once
    // nothing is left to do.
    [[nodiscard]] bool frame(const Clock& clock, double now);
    // When the next room is due (after `frame`); infinity with no room.
    [[nodiscard]] double next_due() const;
    // Opens the rooms the input ordered since the last call.
    void take_orders();
    [[nodiscard]] size_t size() const { return _rooms.size(); }
    // The room codes in order of opening.
    [[nodiscard]] std::vector<std::string> codes() const;

private:
    struct Held {
        std::string code;
        std::unique_ptr<Room> room;
        double due = 0.0;  // counted from the wake that stepped it
    };
    void _open(const std::string& code, int port);
    void _order(std::string_view line);
    // Until `deadline`, opening rooms whose orders arrive meanwhile.
    void _sleep_until(Clock& clock, double deadline);

    Os _first;
    FdLines _input;
    Opener _open_room;
    std::vector<Held> _rooms;
};
