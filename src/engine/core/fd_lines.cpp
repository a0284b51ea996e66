/*
 * Drains the descriptor in 4096-byte reads, splits the bytes at newlines and hands over the lines
 * that fit the bound. Bytes after the last newline wait in _partial for the next call.
 */
#include "engine/core/fd_lines.h"

#include <unistd.h>

#include <cerrno>

bool FdLines::read(const std::function<void(std::string_view)>& line) {
    if (!_open) return false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(_fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
        if (n <= 0) {
            _open = false;
            return false;
        }
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c != '\n') {
                // A line of exactly 1024 bytes still passes; the 1025th marks it overlong.
                if (_partial.size() < MAX_LINE) {
                    _partial += c;
                } else {
                    _overlong = true;
                }
                continue;
            }
            // The view points into _partial, which is cleared next, so the callback must copy what
            // it keeps.
            if (!_overlong) line(_partial);
            _partial.clear();
            _overlong = false;
        }
    }
}
