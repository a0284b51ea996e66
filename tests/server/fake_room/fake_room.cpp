// A stand-in room server for the game server's tests, started as the game would be:
// "--dedicated --code=C --ws-port=P" plus "--fake=MODE" and "--fake-life=S".
//   ready   prints the ready line, answers an upgrade with 101 (naming X-Forwarded-For back in
//           X-Seen-For) and echoes what follows; other requests are closed; ends after S seconds
//   crash   prints the ready line and aborts a moment later
//   hang    prints the ready line and stops reading its socket
//   silent  never prints the ready line
//   fail    ends at once with status 1
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

std::string value(int argc, char** argv, const std::string& prefix, const std::string& fallback) {
    std::string v = fallback;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) v = argv[i] + prefix.size();
    }
    return v;
}

std::string header(const std::string& head, const std::string& name) {
    const size_t at = head.find("\r\n" + name + ": ");
    if (at == std::string::npos) return {};
    const size_t from = at + name.size() + 4;
    return head.substr(from, head.find("\r\n", from) - from);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = value(argc, argv, "--fake=", "ready");
    const std::string code = value(argc, argv, "--code=", "0000");
    const int port = std::atoi(value(argc, argv, "--ws-port=", "47700").c_str());
    const double life = std::atof(value(argc, argv, "--fake-life=", "60").c_str());
    if (mode == "fail") return 1;
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<uint16_t>(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(listener, 16) != 0) return 1;
    if (mode != "silent") std::printf("ZIBO dedicat gata, camera %s port %d\n", code.c_str(), port);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    if (mode == "crash") {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::abort();
    }
    if (mode == "hang") {
        for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    std::map<int, std::string> heads;  // connection to what it sent before its upgrade was answered
    std::map<int, bool> upgraded;
    while (elapsed() < life) {
        std::vector<pollfd> fds{{listener, POLLIN, 0}};
        for (const auto& [fd, h] : heads) fds.push_back({fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), 50) <= 0) continue;
        if (fds[0].revents & POLLIN) {
            const int c = accept(listener, nullptr, nullptr);
            if (c >= 0) heads[c] = {};
        }
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const int fd = fds[i].fd;
            char buffer[4096];
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fd);
                heads.erase(fd);
                upgraded.erase(fd);
                continue;
            }
            if (upgraded[fd]) {
                (void)!write(fd, buffer, static_cast<size_t>(n));
                continue;
            }
            std::string& head = heads[fd];
            head.append(buffer, static_cast<size_t>(n));
            const size_t end = head.find("\r\n\r\n");
            if (end == std::string::npos) continue;
            if (header(head, "Upgrade").empty()) {
                close(fd);
                heads.erase(fd);
                continue;
            }
            const std::string reply = "HTTP/1.1 101 Switching Protocols\r\nX-Seen-For: " + header(head, "X-Forwarded-For") +
                                      "\r\nX-Seen-Path: " + head.substr(4, head.find(' ', 4) - 4) + "\r\n\r\n" +
                                      head.substr(end + 4);
            (void)!write(fd, reply.data(), reply.size());
            upgraded[fd] = true;
        }
    }
    return 0;
}
