/*
 * Starts a child with its output on a pipe, and its input too if asked, and keeps the server's
 * ends. spawn() prepares the arguments and environment before the fork. Afterwards read_lines(),
 * send_line() and exited() serve the running child without waiting for it, while kill() and the
 * destructor do wait. `_status` is set once the child is reaped and guards against waiting or
 * signalling again.
 */
#include "server/room_process.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view TUNABLES = "GLIBC_TUNABLES=";
constexpr std::string_view HUGE_HEAP = "glibc.malloc.hugetlb=1";

// POSIX makes pipe writes of up to PIPE_BUF bytes atomic; the extra byte is the line feed.
static_assert(RoomProcess::MAX_SEND + 1 <= PIPE_BUF);

// An end by signal 9 gives 137, as a shell reports it.
int status_of(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return 255;
}

}  // namespace

std::vector<std::string> RoomProcess::environment(const char* const* env) {
    std::vector<std::string> out;
    bool tuned = false;
    for (; env && *env; ++env) {
        std::string e = *env;
        if (e.starts_with(TUNABLES)) {
            tuned = true;
            // "GLIBC_TUNABLES=a=1" becomes "GLIBC_TUNABLES=a=1:glibc.malloc.hugetlb=1"; an empty
            // list gets no colon, and a hugetlb value already there is kept.
            if (e.find("glibc.malloc.hugetlb=") == std::string::npos) {
                e += e.size() > TUNABLES.size() ? ":" : "";
                e += HUGE_HEAP;
            }
        }
        out.push_back(std::move(e));
    }
    if (!tuned) out.push_back(std::string(TUNABLES) + std::string(HUGE_HEAP));
    return out;
}

std::unique_ptr<RoomProcess> RoomProcess::spawn(const std::string& program, const std::vector<std::string>& args,
                                                std::string* error, Input input) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    if (access(program.c_str(), X_OK) != 0) return fail("cannot run " + program + ": " + std::strerror(errno));
    int fds[2];
    // Close-on-exec keeps these ends out of other programs the server starts; the copies made by
    // dup2 below do not carry the flag, so the child keeps those.
    if (pipe2(fds, O_CLOEXEC) != 0) return fail(std::string("pipe: ") + std::strerror(errno));
    int in[2] = {-1, -1};
    if (input == Input::PIPE && pipe2(in, O_CLOEXEC) != 0) {
        close(fds[0]);
        close(fds[1]);
        return fail(std::string("pipe: ") + std::strerror(errno));
    }
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers go into the strings of `all`, which must not grow or change from here on; the
    // same holds for `env` below.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = environment(environ);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        for (const int fd : {fds[0], fds[1], in[0], in[1]}) {
            if (fd >= 0) close(fd);
        }
        return fail(std::string("fork: ") + std::strerror(errno));
    }
    if (pid == 0) {
        // Only async-signal-safe calls until exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after the prctl call; if it died before,
        // getppid() has already changed.
        if (getppid() != parent) _exit(127);
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        const int from = in[0] >= 0 ? in[0] : open("/dev/null", O_RDONLY);
        if (from >= 0) dup2(from, STDIN_FILENO);
        // The server's sockets and database stay with the server.
        close_range(3, ~0u, 0);
        execve(program.c_str(), argv.data(), envp.data());
        // Reached only when execve failed; exited() then reports 127.
        _exit(127);
    }
    // The server must drop its copy of the write end, or reading would not meet end of file after
    // the child has gone.
    close(fds[1]);
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    if (in[0] >= 0) {
        close(in[0]);
        fcntl(in[1], F_SETFL, fcntl(in[1], F_GETFL) | O_NONBLOCK);
    }
    return std::unique_ptr<RoomProcess>(new RoomProcess(pid, fds[0], in[1]));
}

RoomProcess::~RoomProcess() {
    // Also reaps the child, so that no zombie is left behind.
    kill();
    if (_out >= 0) close(_out);
    close_input();
}

bool RoomProcess::send_line(std::string_view line) {
    if (_in < 0 || line.size() > MAX_SEND) return false;
    for (const char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
    }
    std::string whole(line);
    whole += '\n';
    // SIGPIPE is held back around the write and a SIGPIPE it raised is taken away, so that a child
    // gone never ends a server whatever its signal setup.
    sigset_t pipe_only;
    sigset_t before;
    sigset_t pending;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_only, &before);
    sigpending(&pending);
    // A SIGPIPE pending from before is not this write's and must stay pending.
    const bool held_already = sigismember(&pending, SIGPIPE) == 1;
    ssize_t n = -1;
    do {
        n = write(_in, whole.data(), whole.size());
    } while (n < 0 && errno == EINTR);
    // Saved now, because the calls below may change errno.
    const int why = errno;
    if (n < 0 && why == EPIPE && !held_already) {
        const timespec zero{};
        while (sigtimedwait(&pipe_only, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (n == static_cast<ssize_t>(whole.size())) return true;
    // A full pipe may drain; a child gone, or a line cut short, takes no more lines.
    if (n >= 0 || (why != EAGAIN && why != EWOULDBLOCK)) close_input();
    return false;
}

void RoomProcess::close_input() {
    if (_in < 0) return;
    close(_in);
    _in = -1;
}

void RoomProcess::read_lines(const std::function<void(std::string_view)>& line) {
    if (_out < 0) return;
    // False from the reader ends the output for good; later calls do nothing.
    if (!_lines.read(line)) {
        close(_out);
        _out = -1;
    }
}

std::optional<int> RoomProcess::exited() {
    // A child can be reaped only once and its pid may then be reused, so the first status is kept.
    if (_status) return _status;
    int raw = 0;
    const pid_t done = waitpid(_pid, &raw, WNOHANG);
    if (done == _pid) _status = status_of(raw);
    // ECHILD means that the child was reaped elsewhere and its status is lost; 255 makes it count
    // as ended.
    if (done < 0 && errno == ECHILD) _status = 255;
    return _status;
}

void RoomProcess::kill() {
    if (_status) return;
    ::kill(_pid, SIGKILL);
    int raw = 0;
    // SIGKILL cannot be caught or ignored, so the wait comes to an end. A child that had already
    // ended by itself keeps its own status.
    while (waitpid(_pid, &raw, 0) < 0 && errno == EINTR) {
    }
    _status = status_of(raw);
}
