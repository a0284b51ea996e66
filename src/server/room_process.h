#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fd_lines.h"

// One room process: this game started as a child process from an argument list (never through a
// shell), its output read line by line without blocking; when asked, its input is a pipe the server
// writes short lines to. The child ends with the server: it is killed when this object goes, and
// the system ends it when the server dies.
class RoomProcess {
public:
    // Lines sent stay far under PIPE_BUF, so that each write is whole or not at all.
    static constexpr size_t MAX_SEND = 128;
    // The child's standard input: /dev/null, or a pipe for send_line.
    enum class Input { NONE, PIPE };

    [[nodiscard]] static std::unique_ptr<RoomProcess> spawn(const std::string& program,
                                                            const std::vector<std::string>& args, std::string* error,
                                                            Input input = Input::NONE);
    // The environment a room starts with: the server's, with the room's heap asked onto 2 MB
    // pages (a room wakes 30 times a second with cold caches) unless the operator's
    // "GLIBC_TUNABLES" already says how.
    [[nodiscard]] static std::vector<std::string> environment(const char* const* env);
    ~RoomProcess();
    RoomProcess(const RoomProcess&) = delete;
    RoomProcess& operator=(const RoomProcess&) = delete;

    // Every whole line the child printed since the last call (one over 1,024 bytes is dropped).
    void read_lines(const std::function<void(std::string_view)>& line);
    // The exit status once the child has ended (128 + signal number when a signal ended it).
    [[nodiscard]] std::optional<int> exited();
    // One line to the child's input, without blocking: false when it has no input pipe, the line is
    // longer than MAX_SEND or holds a control character, the pipe is full, or the child has gone
    // (then the input is closed). Never raises SIGPIPE.
    [[nodiscard]] bool send_line(std::string_view line);
    // End of file on the child's input; nothing more can be sent.
    void close_input();
    [[nodiscard]] bool has_input() const { return _in >= 0; }
    // Ends the child at once and waits for it.
    void kill();
    [[nodiscard]] pid_t pid() const { return _pid; }

private:
    RoomProcess(pid_t pid, int out, int in) : _pid(pid), _out(out), _in(in), _lines(out) {}

    pid_t _pid;
    int _out;
    int _in;
    FdLines _lines;  // of `_out`
    std::optional<int> _status;
};
