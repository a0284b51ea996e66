// A stand-in room process for the game server's tests, started as the game would be:
// "--dedicated --code=C --ws-port=P" plus "--fake=MODE" and "--fake-life=S[,S...]".
// With "--more-rooms" it also takes a room for each line "room NNNN P" on its input, prints
// "ZIBO camera NNNN inchisa, stare S" for each room that ends, and ends once its input is at end
// of file and no room is left.
//   ready   prints each room's ready line, answers an upgrade with 101 (naming X-Forwarded-For back
//           in X-Seen-For, and the room in X-Seen-Room) and echoes what follows; other requests
//           are closed; the n-th room ends after the n-th life (the last one for the rest)
//   linger  as ready, but does not end at the end of its input
//   crash   prints the first room's ready line and aborts a moment later
//   hang    prints the first room's ready line and stops reading anything
//   silent  never prints a ready line
//   fail    ends at once with status 1
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string value(int argc, char** argv, const std::string& prefix, const std::string& fallback) {
    std::string v = fallback;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) v = argv[i] + prefix.size();
    }
    return v;
}

bool has(int argc, char** argv, const char* word) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], word) == 0) return true;
    }
    return false;
}

std::vector<double> lives(const std::string& text) {
    std::vector<double> out;
    std::istringstream in(text);
    for (std::string one; std::getline(in, one, ',');) out.push_back(std::atof(one.c_str()));
    if (out.empty()) out.push_back(60.0);
    return out;
}

std::string header(const std::string& head, const std::string& name) {
    const size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const size_t from = at + name.size() + 4;
    return head.substr(from, head.find("\r\n", from) - from);
}

struct Room {
    std::string code;
    int port = 0;
    int listener = -1;
    double life = 60.0;
    Clock::time_point start = Clock::now();
    std::map<int, std::string> heads;  // connection to what it sent before its upgrade was answered
    std::map<int, bool> upgraded;

    ~Room() {
        for (const auto& [fd, head] : heads) close(fd);
        if (listener >= 0) close(listener);
    }
    [[nodiscard]] bool over() const { return std::chrono::duration<double>(Clock::now() - start).count() >= life; }
};

bool listen_on(Room& room) {
    room.listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(room.port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int yes = 1;
    setsockopt(room.listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    return room.port > 0 && room.port < 65536 &&
           bind(room.listener, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 && listen(room.listener, 16) == 0;
}

void serve(Room& room, int fd) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        close(fd);
        room.heads.erase(fd);
        room.upgraded.erase(fd);
        return;
    }
    if (room.upgraded[fd]) {
        (void)!write(fd, buffer, static_cast<size_t>(n));
        return;
    }
    std::string& head = room.heads[fd];
    head.append(buffer, static_cast<size_t>(n));
    const size_t end = head.find("\r\n\r\n");
    if (end == std::string::npos) return;
    if (header(head, "Upgrade").empty()) {
        close(fd);
        room.heads.erase(fd);
        room.upgraded.erase(fd);
        return;
    }
    const std::string reply = "HTTP/1.1 101 Switching Protocols\r\nX-Seen-For: " + header(head, "X-Forwarded-For") +
                              "\r\nX-Seen-Path: " + head.substr(4, head.find(' ', 4) - 4) +
                              "\r\nX-Seen-Room: " + room.code + "\r\n\r\n" + head.substr(end + 4);
    (void)!write(fd, reply.data(), reply.size());
    room.upgraded[fd] = true;
}

// "room NNNN P": the code and the port; an empty code for any other line.
std::pair<std::string, int> room_of(const std::string& line) {
    char code[5] = {};
    int port = 0;
    char rest = 0;
    if (std::sscanf(line.c_str(), "room %4[0-9] %d%c", code, &port, &rest) != 2 || std::strlen(code) != 4) return {};
    return {code, port};
}

struct Process {
    std::string mode;
    bool more = false;
    std::vector<double> lives;
    int started = 0;
    std::vector<std::unique_ptr<Room>> rooms;
    std::string input;
    bool input_open = true;

    // Starts a room; false when it could not.
    bool start(const std::string& code, int port) {
        auto room = std::make_unique<Room>();
        room->code = code;
        room->port = port;
        room->life = lives[std::min<size_t>(static_cast<size_t>(started), lives.size() - 1)];
        ++started;
        if (!listen_on(*room)) return false;
        if (mode != "silent") std::printf("ZIBO dedicat gata, camera %s port %d\n", code.c_str(), port);
        std::fflush(stdout);
        rooms.push_back(std::move(room));
        return true;
    }
    void ended(const std::string& code, int status) const {
        if (!more) return;
        std::printf("ZIBO camera %s inchisa, stare %d\n", code.c_str(), status);
        std::fflush(stdout);
    }
    void read_input() {
        char buffer[512];
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n == 0) input_open = false;
        if (n <= 0) return;
        input.append(buffer, static_cast<size_t>(n));
        for (size_t end; (end = input.find('\n')) != std::string::npos;) {
            const auto [code, port] = room_of(input.substr(0, end));
            input.erase(0, end + 1);
            if (!code.empty() && !start(code, port)) ended(code, 1);
        }
    }
    // One wait for anything to read, and what came handled.
    void step() {
        std::vector<pollfd> fds;
        std::vector<std::pair<Room*, bool>> whose;  // the room, and whether the fd is its listener
        if (more && input_open) {
            fds.push_back({STDIN_FILENO, POLLIN, 0});
            whose.emplace_back(nullptr, false);
        }
        for (const auto& room : rooms) {
            fds.push_back({room->listener, POLLIN, 0});
            whose.emplace_back(room.get(), true);
            for (const auto& [fd, head] : room->heads) {
                fds.push_back({fd, POLLIN, 0});
                whose.emplace_back(room.get(), false);
            }
        }
        if (poll(fds.data(), fds.size(), 50) > 0) {
            for (size_t i = 0; i < fds.size(); ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                Room* room = whose[i].first;
                if (!room) {
                    read_input();
                } else if (whose[i].second) {
                    const int c = accept4(room->listener, nullptr, nullptr, SOCK_CLOEXEC);
                    if (c >= 0) room->heads[c] = {};
                } else {
                    serve(*room, fds[i].fd);
                }
            }
        }
        for (auto it = rooms.begin(); it != rooms.end();) {
            if (!(*it)->over()) {
                ++it;
                continue;
            }
            ended((*it)->code, 0);
            it = rooms.erase(it);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    Process p;
    p.mode = value(argc, argv, "--fake=", "ready");
    p.more = has(argc, argv, "--more-rooms");
    p.lives = lives(value(argc, argv, "--fake-life=", "60"));
    const std::string code = value(argc, argv, "--code=", "0000");
    const int port = std::atoi(value(argc, argv, "--ws-port=", "47700").c_str());
    if (p.mode == "fail") return 1;
    if (p.more) fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    if (!p.start(code, port)) return 1;
    if (p.mode == "crash") {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::abort();
    }
    if (p.mode == "hang") {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    while (!p.rooms.empty() || (p.more && (p.input_open || p.mode == "linger"))) p.step();
    return 0;
}
