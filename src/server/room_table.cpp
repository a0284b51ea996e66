#include "server/room_table.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "api/api_fields.h"
#include "engine/core/log.h"

namespace {

constexpr int CODE_TRIES = 20000;

// A port nobody listens on now; the room binds it a moment later.
uint16_t free_port() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&at), &size) == 0) {
        port = ntohs(at.sin_port);
    }
    close(fd);
    return port;
}

}  // namespace

bool RoomTable::is_code(std::string_view code) { return api_fields::is_room_code(code); }

std::string RoomTable::_free_code() {
    for (int i = 0; i < CODE_TRIES; ++i) {
        std::string code = std::to_string(_rng.below(10000));
        code.insert(0, 4 - code.size(), '0');
        if (!_rooms.count(code)) return code;
    }
    return {};
}

RoomTable::Creation RoomTable::create(double now) {
    if (_rooms.size() >= static_cast<size_t>(_settings.rooms)) return {Made::FULL, {}};
    const std::string code = _free_code();
    const uint16_t port = free_port();
    if (code.empty() || port == 0) return {Made::FAILED, {}};
    std::vector<std::string> args{"--dedicated", "--code=" + code, "--ws-port=" + std::to_string(port)};
    args.insert(args.end(), _settings.room_args.begin(), _settings.room_args.end());
    std::string error;
    auto process = RoomProcess::spawn(_settings.game, args, &error);
    if (!process) {
        zlog::error("rooms", "room " + code + " not started: " + error);
        return {Made::FAILED, {}};
    }
    zlog::info("rooms", strf("room %s started on port %u, process %d", code.c_str(), port, static_cast<int>(process->pid())));
    Room& room = _rooms[code];
    room.process = std::move(process);
    room.port = port;
    room.started = now;
    return {Made::OK, code};
}

std::optional<bool> RoomTable::ready(std::string_view code) const {
    const auto it = _rooms.find(code);
    if (it == _rooms.end()) return std::nullopt;
    return it->second.ready;
}

std::optional<uint16_t> RoomTable::port(std::string_view code) const {
    const auto it = _rooms.find(code);
    if (it == _rooms.end() || !it->second.ready) return std::nullopt;
    return it->second.port;
}

RoomProcess* RoomTable::process(std::string_view code) const {
    const auto it = _rooms.find(code);
    return it == _rooms.end() ? nullptr : it->second.process.get();
}

void RoomTable::_watch(const std::string& code, Room& room, double now) {
    const std::string ready_line = "ZIBO dedicat gata, camera " + code + " port " + std::to_string(room.port);
    room.process->read_lines([&](std::string_view line) {
        if (room.ready || line != ready_line) return;
        room.ready = true;
        room.next_probe = now + _settings.probe_every;
        zlog::info("rooms", "room " + code + " ready");
    });
    if (!room.ready) {
        if (now - room.started > _settings.room_start) {
            zlog::warn("rooms", "room " + code + " did not get ready in time: ended");
            room.process->kill();
        }
        return;
    }
    if (room.probe.state() == RoomProbe::State::IDLE) {
        if (now >= room.next_probe) room.probe.start(room.port, now);
        return;
    }
    const RoomProbe::State s = room.probe.check(now, _settings.probe_timeout);
    if (s == RoomProbe::State::WAITING) return;
    room.misses = s == RoomProbe::State::ALIVE ? 0 : room.misses + 1;
    room.probe.reset();
    room.next_probe = now + _settings.probe_every;
    if (room.misses >= _settings.probe_misses) {
        zlog::warn("rooms", "room " + code + " stopped answering: ended");
        room.process->kill();
    }
}

void RoomTable::tick(double now) {
    for (auto it = _rooms.begin(); it != _rooms.end();) {
        Room& room = it->second;
        if (!room.process->exited()) _watch(it->first, room, now);
        if (const auto status = room.process->exited()) {
            room.process->read_lines([](std::string_view) {});
            zlog::info("rooms", strf("room %s ended, status %d", it->first.c_str(), *status));
            it = _rooms.erase(it);
            continue;
        }
        ++it;
    }
}

void RoomTable::clear() { _rooms.clear(); }
