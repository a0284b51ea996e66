/*
 * Tracks which rooms one process runs, from the lines sent to it and the lines it prints. add()
 * writes a room's line and records it, and read() parses the output and drops rooms that ended.
 * When the last one goes the input is closed, which also makes may_take() false from then on.
 */
#include "server/room_group.h"

#include <charconv>

#include "api/api_fields.h"

namespace {

constexpr std::string_view READY_HEAD = "ZIBO dedicat gata, camera ";
constexpr std::string_view READY_PORT = " port ";
constexpr std::string_view ENDED_HEAD = "ZIBO camera ";
constexpr std::string_view ENDED_STATUS = " inchisa, stare ";
constexpr size_t CODE_SIZE = 4;

// The whole of `text` as a whole number.
std::optional<int> whole(std::string_view text) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must reach the end of the text, so "5001x" is refused; from_chars takes a minus
    // sign but no plus sign or leading space.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// `line` is HEAD, a room code, MIDDLE and a number: the code and the number.
std::optional<RoomGroup::News> split(std::string_view line, std::string_view head, std::string_view middle) {
    if (!line.starts_with(head)) return std::nullopt;
    line.remove_prefix(head.size());
    if (line.size() < CODE_SIZE) return std::nullopt;
    const std::string_view code = line.substr(0, CODE_SIZE);
    line.remove_prefix(CODE_SIZE);
    if (!api_fields::is_room_code(code) || !line.starts_with(middle)) return std::nullopt;
    const auto number = whole(line.substr(middle.size()));
    if (!number) return std::nullopt;
    // `kind` is left for parse() to set, which knows which pair of phrases matched.
    RoomGroup::News news;
    news.code = std::string(code);
    news.number = *number;
    return news;
}

}  // namespace

RoomGroup::RoomGroup(std::unique_ptr<RoomProcess> process, const std::string& code, uint16_t port, bool shared)
    : _process(std::move(process)), _shared(shared) {
    _rooms[code] = port;
}

bool RoomGroup::may_take(int most) const {
    return _shared && _process->has_input() && _rooms.size() < static_cast<size_t>(most);
}

bool RoomGroup::add(const std::string& code, uint16_t port) {
    // The line is sent after the other checks and the room recorded only once it is sent, so a
    // full pipe leaves the group as it was.
    if (!_shared || _rooms.count(code) || !_process->send_line(room_line(code, port))) return false;
    _rooms[code] = port;
    return true;
}

void RoomGroup::read(const std::function<void(const News&)>& news) {
    _process->read_lines([&](std::string_view line) {
        const auto got = parse(line);
        if (!got) return;
        const auto room = _rooms.find(got->code);
        if (room == _rooms.end()) return;
        if (got->kind == News::Kind::READY) {
            // A ready line with another port than the one handed out is dropped, and the room
            // stays unready.
            if (got->number == room->second) news(*got);
            return;
        }
        // The room goes first, so that the callback sees the group without it; `got` has its own
        // copy of the code.
        _forget(got->code);
        news(*got);
    });
}

void RoomGroup::_forget(std::string_view code) {
    if (const auto it = _rooms.find(code); it != _rooms.end()) _rooms.erase(it);
    // Nothing more will be sent: the process ends once it has no room left.
    if (_rooms.empty()) _process->close_input();
}

std::optional<RoomGroup::News> RoomGroup::parse(std::string_view line) {
    // "ZIBO dedicat gata, camera 0042 port 5001" gives READY, "0042" and 5001; port 0 or 70000
    // gives nothing.
    if (auto ready = split(line, READY_HEAD, READY_PORT)) {
        if (ready->number < 1 || ready->number > 65535) return std::nullopt;
        ready->kind = News::Kind::READY;
        return ready;
    }
    if (auto ended = split(line, ENDED_HEAD, ENDED_STATUS)) {
        ended->kind = News::Kind::ENDED;
        return ended;
    }
    return std::nullopt;
}

std::string RoomGroup::room_line(const std::string& code, uint16_t port) {
    // Room 0042 on port 5001 gives "room 0042 5001"; send_line() adds the line feed.
    return "room " + code + " " + std::to_string(port);
}
