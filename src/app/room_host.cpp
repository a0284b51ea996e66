/*
 * Steps a list of rooms from one loop: run alternates a pass over the rooms with a sleep until the
 * earliest due time, and that sleep is also the wait for orders. A line read from the input is
 * parsed, checked against the codes already held and turned into a new entry at the end of the
 * list. An entry starts with a due time of 0, so the next pass steps it without waiting. Rooms
 * leave the list only in frame, when their own step returns false, and their code and exit status
 * are printed on the way out.
 */
#include "app/room_host.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <limits>

#include "app/app.h"
#include "app/room_order.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "frontend/lobby_screen.h"
#include "switches/game_switches.h"

namespace {

class AppRoom final : public RoomHost::Room {
public:
    // A failed start is remembered rather than thrown: the first frame then returns false, and the
    // host ends the room and prints its exit status like any other.
    AppRoom(Os os, std::string exe_path) : _app(std::move(os), std::move(exe_path)) { _started = _app.start(); }
    bool frame() override { return _started && _app.frame(); }
    int exit_status() const override { return _app.exit_status(); }
    double due() const override { return _app.frame_due(); }

private:
    App _app;
    bool _started = false;
};

// The first room's command line with the room's own code and port in place of its.
std::vector<std::string> room_args(const std::vector<std::string>& first, const std::string& code, int port) {
    // Other switches are inherited in their order, so a new room runs with the first one's
    // settings. With code 5678 and port 7001, "--dedicated --code=1234 --ws-port=7000" becomes
    // "--dedicated --code=5678 --ws-port=7001".
    std::vector<std::string> out;
    for (const std::string& a : first) {
        if (!a.starts_with("--code=") && !a.starts_with("--ws-port=")) out.push_back(a);
    }
    out.push_back("--code=" + code);
    out.push_back("--ws-port=" + std::to_string(port));
    return out;
}

void say_ended(const std::string& code, int status) {
    zlog::console(strf("ZIBO camera %s inchisa, stare %d", code.c_str(), status));
}

}  // namespace

RoomHost::RoomHost(Os first, int input, Opener open) : _first(std::move(first)), _input(input), _open_room(std::move(open)) {
    // The first room runs on the process's own command line.
    const GameSwitches& sw = GameSwitches::of(_first);
    // The opener takes its Os by value, so _first stays intact as the pattern for the rooms
    // ordered later.
    _rooms.push_back({sw.code.value_or(std::string(LobbyScreen::DEFAULT_CODE)), _open_room(_first)});
}

RoomHost::Opener RoomHost::apps(std::string exe_path) {
    return [exe = std::move(exe_path)](Os os) -> std::unique_ptr<Room> { return std::make_unique<AppRoom>(std::move(os), exe); };
}

std::vector<std::string> RoomHost::codes() const {
    std::vector<std::string> out;
    for (const Held& h : _rooms) out.push_back(h.code);
    return out;
}

void RoomHost::_open(const std::string& code, int port) {
    if (_rooms.size() >= static_cast<size_t>(MAX_ROOMS)) {
        zlog::warn("rooms", "room " + code + " refused: this process holds " + std::to_string(MAX_ROOMS));
        // A refused room never gets an entry that could end, so its end is printed here.
        say_ended(code, REFUSED_STATUS);
        return;
    }
    Os os = _first.with_args(room_args(_first.args(), code, port));
    _rooms.push_back({code, _open_room(std::move(os))});
}

void RoomHost::_order(std::string_view line) {
    const std::optional<RoomOrder> order = RoomOrder::parse(line);
    if (!order) {
        zlog::warn("rooms", "not a room order, ignored: " + std::string(line.substr(0, 64)));
        return;
    }
    // The room already runs here: saying it ended would free a live room's code.
    const bool held = std::any_of(_rooms.begin(), _rooms.end(), [&](const Held& h) { return h.code == order->code; });
    if (held) {
        zlog::warn("rooms", "room " + order->code + " runs here already, order ignored");
        return;
    }
    _open(order->code, order->port);
}

void RoomHost::take_orders() {
    if (_input.is_open()) _input.read([this](std::string_view line) { _order(line); });
}

bool RoomHost::frame(const Clock& clock, double now) {
    for (auto it = _rooms.begin(); it != _rooms.end();) {
        // With a wake at 10.000, a room due at 10.004 is stepped now and one due at 10.006 is left
        // for a later wake.
        if (it->due > now + ALONG) {
            ++it;
            continue;
        }
        const double start = clock.now();
        if (it->room->frame()) {
            // Its pace from this wake, not from its own start after its neighbours' frames.
            it->due = now + std::max(0.0, it->room->due() - start);
            ++it;
            continue;
        }
        // The end is printed before the erase, which destroys the room and its code; erase returns
        // the following entry, so the iterator is not advanced again.
        say_ended(it->code, it->room->exit_status());
        it = _rooms.erase(it);
    }
    return _input.is_open() || !_rooms.empty();
}

double RoomHost::next_due() const {
    double due = std::numeric_limits<double>::infinity();
    for (const Held& h : _rooms) due = std::min(due, h.due);
    return due;
}

void RoomHost::_sleep_until(Clock& clock, double deadline) {
    while (_input.is_open()) {
        const double left = deadline - clock.now();
        if (left <= 0.0 && !_rooms.empty()) return;
        // With no room to step there is nothing to wake for but an order.
        timespec wait{};
        if (!_rooms.empty()) {
            const double secs = std::floor(left);
            wait.tv_sec = static_cast<time_t>(secs);
            wait.tv_nsec = static_cast<long>((left - secs) * 1e9);
        }
        pollfd p{_input.fd(), POLLIN, 0};
        const int ready = ppoll(&p, 1, _rooms.empty() ? nullptr : &wait, nullptr);
        if (ready > 0) take_orders();
        if (ready == 0) return;
        // A signal only sends the loop round with the time left worked out afresh; any other error
        // gives the input up.
        if (ready < 0 && errno != EINTR) _input.stop();  // nothing more can come from it
    }
    // Reached only with the input closed. With no room left the deadline is infinite, and skipping
    // the sleep lets the next pass return false and end the run.
    if (std::isfinite(deadline)) clock.sleep_until(deadline);
}

int RoomHost::run(Clock& clock) {
    while (frame(clock, clock.now())) _sleep_until(clock, next_due());
    return 0;
}
