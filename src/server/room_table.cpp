/*
 * Hands out room codes and runs the rooms in child processes, several to a process when the
 * settings allow. create() picks a code and a port, and _place() gives them to a running process
 * or to a new one. tick() has to be called regularly: it reads the processes' lines, probes ready
 * rooms, ends processes that hang and removes what has ended. `_rooms` and `_groups` must agree,
 * so a room leaves `_rooms` when its ended line is heard or its process is gone.
 */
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
    // Port 0 in the address asks the system to choose a free port, and getsockname() tells which;
    // 0 is returned if either call fails.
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
    // Codes are drawn at random until one is unused. The bound ends the search when nearly all
    // 10000 are taken, and the empty result makes create() fail.
    for (int i = 0; i < CODE_TRIES; ++i) {
        std::string code = std::to_string(_rng.below(10000));
        // Pads to four digits: 42 becomes "0042".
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
    // The room enters `_rooms` only after a process has it, so a failure leaves no entry behind.
    const uint64_t group = _place(code, port);
    if (group == 0) return {Made::FAILED, {}};
    zlog::info("rooms", strf("room %s started on port %u, process %d", code.c_str(), port,
                             static_cast<int>(_groups[group]->process().pid())));
    Room& room = _rooms[code];
    room.group = group;
    room.port = port;
    room.started = now;
    return {Made::OK, code};
}

uint64_t RoomTable::_place(const std::string& code, uint16_t port) {
    // The fullest process that takes more first: sharing is the point.
    uint64_t best = 0;
    RoomGroup* fullest = nullptr;
    for (const auto& [id, group] : _groups) {
        // Only a strictly fuller group replaces the choice: with a limit of 4, groups of 2, 4 and
        // 3 rooms give the one with 3.
        if (!group->may_take(_settings.rooms_per_process) || (fullest && group->size() <= fullest->size())) continue;
        best = id;
        fullest = group.get();
    }
    // The process may refuse the line, for example when its pipe is full; the room then gets a new
    // process, and the next fullest is not tried.
    if (fullest && fullest->add(code, port)) return best;
    if (fullest) {
        zlog::warn("rooms", strf("process %d took no room: a new one", static_cast<int>(fullest->process().pid())));
    }
    return _spawn(code, port);
}

uint64_t RoomTable::_spawn(const std::string& code, uint16_t port) {
    // With one room per process the child gets no input pipe, and may_take() stays false for its
    // group.
    const bool shared = _settings.rooms_per_process > 1;
    std::vector<std::string> args{"--dedicated"};
    if (shared) args.emplace_back("--more-rooms");
    args.push_back("--code=" + code);
    args.push_back("--ws-port=" + std::to_string(port));
    args.insert(args.end(), _settings.room_args.begin(), _settings.room_args.end());
    std::string error;
    auto process =
        RoomProcess::spawn(_settings.game, args, &error, shared ? RoomProcess::Input::PIPE : RoomProcess::Input::NONE);
    if (!process) {
        zlog::error("rooms", "room " + code + " not started: " + error);
        return 0;
    }
    // Callers read 0 as a failure, so real ids must start above it.
    const uint64_t id = _next_group++;
    _groups[id] = std::make_unique<RoomGroup>(std::move(process), code, port, shared);
    return id;
}

std::optional<bool> RoomTable::ready(std::string_view code) const {
    const auto it = _rooms.find(code);
    // No value means that there is no such room; false means that it is still starting.
    if (it == _rooms.end()) return std::nullopt;
    return it->second.ready;
}

std::optional<uint16_t> RoomTable::port(std::string_view code) const {
    const auto it = _rooms.find(code);
    // A room still starting gives no port, just like an unknown code.
    if (it == _rooms.end() || !it->second.ready) return std::nullopt;
    return it->second.port;
}

RoomProcess* RoomTable::process(std::string_view code) const {
    const auto it = _rooms.find(code);
    if (it == _rooms.end()) return nullptr;
    const auto group = _groups.find(it->second.group);
    // The pointer holds until tick() or clear() drops the group.
    return group == _groups.end() ? nullptr : &group->second->process();
}

void RoomTable::_hear(const RoomGroup::News& news, double now) {
    const auto it = _rooms.find(news.code);
    if (it == _rooms.end()) return;
    Room& room = it->second;
    if (news.kind == RoomGroup::News::Kind::ENDED) {
        zlog::info("rooms", strf("room %s ended, status %d", news.code.c_str(), news.number));
        _rooms.erase(it);
        return;
    }
    // A repeated ready line must not push back the next probe.
    if (room.ready) return;
    room.ready = true;
    room.next_probe = now + _settings.probe_every;
    zlog::info("rooms", "room " + news.code + " ready");
}

// Returns why the room has to be ended, or null while it may go on. It takes at most one step of a
// probe per call, so a full probe is spread over several ticks.
const char* RoomTable::_watch(Room& room, double now) {
    if (!room.ready) return now - room.started > _settings.room_start ? "did not get ready in time" : nullptr;
    if (room.probe.state() == RoomProbe::State::IDLE) {
        if (now >= room.next_probe) room.probe.start(room.port, now);
        return nullptr;
    }
    const RoomProbe::State s = room.probe.check(now, _settings.probe_timeout);
    if (s == RoomProbe::State::WAITING) return nullptr;
    // One answer clears the count: with probe_misses at 3, the run miss, miss, alive, miss leaves
    // 1 and the room goes on.
    room.misses = s == RoomProbe::State::ALIVE ? 0 : room.misses + 1;
    room.probe.reset();
    // Counted from the end of the last probe, so probes of one room do not overlap.
    room.next_probe = now + _settings.probe_every;
    return room.misses >= _settings.probe_misses ? "stopped answering" : nullptr;
}

void RoomTable::_watch_group(RoomGroup& group, double now) {
    group.read([&](const RoomGroup::News& news) { _hear(news, now); });
    if (group.size() == 0) {
        // Its input is closed: it ends by itself a moment later, or is ended.
        if (group.emptied() < 0.0) group.set_emptied(now);
        // The time allowed for a start serves here as the time allowed for an exit.
        if (now - group.emptied() > _settings.room_start) {
            zlog::warn("rooms",
                       strf("process %d still ran after its last room: ended", static_cast<int>(group.process().pid())));
            group.process().kill();
        }
        return;
    }
    // Nothing in this loop changes group.rooms(): kill() leaves the entries in place for
    // _end_rooms().
    for (const auto& [code, port] : group.rooms()) {
        const auto it = _rooms.find(code);
        if (it == _rooms.end()) continue;
        const char* why = _watch(it->second, now);
        if (!why) continue;
        // One process runs them all: its other rooms end with it.
        std::string others;
        for (const auto& [other, other_port] : group.rooms()) {
            if (other != code) others += (others.empty() ? "" : ", ") + other;
        }
        zlog::warn("rooms", "room " + code + " " + why + ": ended" +
                                (others.empty() ? "" : ", and with its process rooms " + others));
        group.process().kill();
        // kill() has already reaped the child, so tick() clears away its rooms in the same pass.
        return;
    }
}

void RoomTable::_end_rooms(RoomGroup& group, int status) {
    // Rooms whose ended line was heard are already out of the group; those left get the status of
    // the process.
    for (const auto& [code, port] : group.rooms()) {
        zlog::info("rooms", strf("room %s ended, status %d", code.c_str(), status));
        _rooms.erase(code);
    }
}

void RoomTable::tick(double now) {
    for (auto it = _groups.begin(); it != _groups.end();) {
        RoomGroup& group = *it->second;
        // Watching may kill the child, so the status is asked again right after.
        if (!group.process().exited()) _watch_group(group, now);
        if (const auto status = group.process().exited()) {
            // The lines it printed last may still say how some of its rooms ended.
            group.read([&](const RoomGroup::News& news) {
                // A ready line from a process that is gone must not make its room ready.
                if (news.kind == RoomGroup::News::Kind::ENDED) _hear(news, now);
            });
            _end_rooms(group, *status);
            // Destroys the group with its process object and pipes, so `group` must not be used
            // after this.
            it = _groups.erase(it);
            continue;
        }
        ++it;
    }
}

void RoomTable::clear() {
    _rooms.clear();
    // Destroying a group kills its child and waits for it, so this call can block for a moment,
    // and no room process outlives it.
    _groups.clear();
}
