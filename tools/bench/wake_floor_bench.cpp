// What a room's pace costs on this machine before any game work: a process that only wakes 30
// times a second, and one that also writes a snapshot-sized message each frame over TCP on
// 127.0.0.1 to a reader asleep in poll (as the game server's relay is). On a virtual machine both
// are far above what the system calls themselves take, and a room pays them on top of its steps.
// Usage: wake_floor_bench [seconds per figure, default 10]
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr long FRAME_NS = 1000000000L / 30;
constexpr size_t MESSAGE_BYTES = 200;

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void next_frame(timespec& at) {
    at.tv_nsec += FRAME_NS;
    if (at.tv_nsec >= 1000000000L) {
        at.tv_nsec -= 1000000000L;
        ++at.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// CPU per frame of `frames` frames, writing to `fd` each frame when it is open.
double per_frame(int frames, int fd) {
    std::vector<char> message(MESSAGE_BYTES, 'x');
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    const double start = cpu_seconds();
    for (int i = 0; i < frames; ++i) {
        if (fd >= 0 && write(fd, message.data(), message.size()) != static_cast<ssize_t>(message.size())) return -1.0;
        next_frame(at);
    }
    return (cpu_seconds() - start) / frames;
}

// A connected pair on 127.0.0.1: the writer's end, and the reader's end.
bool tcp_pair(int& writer, int& reader) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
        return false;
    }
    writer = socket(AF_INET, SOCK_STREAM, 0);
    if (writer < 0 || connect(writer, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) return false;
    reader = accept(listener, nullptr, nullptr);
    close(listener);
    const int on = 1;
    setsockopt(writer, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return reader >= 0;
}

// The reader sleeps in poll and wakes for every message, until the writer closes.
void read_until_closed(int fd) {
    std::vector<char> buffer(4096);
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, -1) >= 0) {
        if (read(fd, buffer.data(), buffer.size()) <= 0) return;
    }
}

void print(const char* what, double seconds) {
    std::printf("  %-50s %7.1f us a frame, %5.2f %% of a core\n", what, seconds * 1e6, seconds * 30.0 * 100.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    if (seconds < 1 || seconds > 600) {
        std::fprintf(stderr, "usage: wake_floor_bench [seconds, 1 to 600]\n");
        return 2;
    }
    const int frames = seconds * 30;
    std::printf("the pace of a room, 30 frames a second, %d s each:\n", seconds);
    print("waking only", per_frame(frames, -1));

    int writer = -1, reader = -1;
    if (!tcp_pair(writer, reader)) {
        std::fprintf(stderr, "could not connect over 127.0.0.1\n");
        return 1;
    }
    const pid_t child = fork();
    if (child < 0) return 1;
    if (child == 0) {
        close(writer);
        read_until_closed(reader);
        _exit(0);
    }
    close(reader);
    const double sending = per_frame(frames, writer);
    close(writer);
    waitpid(child, nullptr, 0);
    if (sending < 0.0) {
        std::fprintf(stderr, "a write over 127.0.0.1 failed\n");
        return 1;
    }
    print("waking, and writing 200 bytes to a reader asleep", sending);
    return 0;
}
