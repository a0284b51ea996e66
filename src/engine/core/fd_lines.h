#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Whole lines from a descriptor that does not block (a pipe from a parent process), read as they
// come. A line longer than the bound is dropped whole (half an order is no order), and a peer that
// never sends a newline cannot make the buffer grow. The descriptor stays the caller's.
class FdLines {
public:
    static constexpr size_t MAX_LINE = 1024;

    explicit FdLines(int fd) : _fd(fd) {}

    // Every whole line read since the last call; false once the other end closed or a read
    // failed (a last line without its newline is dropped with it).
    bool read(const std::function<void(std::string_view)>& line);
    [[nodiscard]] bool is_open() const { return _open; }
    // Reads nothing more, as if the other end had closed.
    void stop() { _open = false; }
    [[nodiscard]] int fd() const { return _fd; }

private:
    int _fd;
    bool _open = true;
    bool _overlong = false;  // the line being read passed the bound
    std::string _partial;
};
