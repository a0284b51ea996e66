#include "engine/files/atomic_file.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

// Links deeper than this are a loop.
constexpr int MAX_LINK_HOPS = 40;
constexpr int MAX_NAME_TRIES = 100;
constexpr std::string_view TEMP_MARK = ".tmp-";

// Names are made unique within the process by this count, across processes by the pid.
uint64_t temp_counter = 0;

bool fail(std::string_view step, const fs::path& path, int error) {
    zlog::warn("files", strf("could not save %s: %.*s: %s", path.filename().c_str(), static_cast<int>(step.size()),
                             step.data(), std::strerror(error)));
    return false;
}

// The file a chain of symbolic links ends at (the path itself when it is none); none for a loop.
std::optional<fs::path> resolve_links(fs::path path) {
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) return path;
        const fs::path to = fs::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return std::nullopt;
}

std::optional<long> parse_digits(std::string_view s) {
    long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v <= 0) return std::nullopt;
    return v;
}

// The pid in "<target>.tmp-<pid>-<n>", or none when `name` is not one of our temporaries of it.
std::optional<long> temp_owner(std::string_view name, std::string_view target) {
    if (!name.starts_with(target) || name.substr(target.size()).substr(0, TEMP_MARK.size()) != TEMP_MARK) {
        return std::nullopt;
    }
    const std::string_view rest = name.substr(target.size() + TEMP_MARK.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !parse_digits(rest.substr(dash + 1))) return std::nullopt;
    return parse_digits(rest.substr(0, dash));
}

// A temporary whose writer still runs may be renamed any moment; ours are never in use between
// saves (one thread), and the pids of dead runs are free.
bool writer_alive(long pid) {
    // (A pid past pid_t would turn negative and name a process group.)
    if (pid == static_cast<long>(::getpid()) || pid > std::numeric_limits<pid_t>::max()) return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void remove_stale_temps(const fs::path& dir, const std::string& target_name) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::optional<long> pid = temp_owner(name, target_name);
        if (pid && !writer_alive(*pid)) ::unlink(it->path().c_str());
    }
}

bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t n = ::write(fd, content.data(), content.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        content.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The rename is only durable once the folder's entry is on disk too. Some file systems cannot
// flush a folder; the content is in place by then, so that is no failure.
void sync_folder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool write_file_atomically(const std::string& path, std::string_view content) {
    if (path.empty()) return false;
    const std::optional<fs::path> resolved = resolve_links(fs::path(path));
    if (!resolved) return fail("symbolic link loop", path, ELOOP);
    const fs::path target = *resolved;
    const fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(dir, ec);

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return fail("not a file", target, EISDIR);
    const std::string name = target.filename().string();
    remove_stale_temps(dir, name);

    fs::path temp;
    int fd = -1;
    for (int attempt = 0; attempt < MAX_NAME_TRIES && fd < 0; ++attempt) {
        temp = dir / (name + std::string(TEMP_MARK) + std::to_string(::getpid()) + "-" + std::to_string(++temp_counter));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return fail("temporary file", target, errno);
    if (exists) {
        // Mode and, where we may, owner of the file being replaced; a failed chown is no loss.
        // (The owner first: a change of owner clears set-id bits.)
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        ::fchmod(fd, old.st_mode & 07777);
    }
    const bool written = write_all(fd, content);
    const int write_error = errno;
    const bool synced = written && ::fsync(fd) == 0;
    const int sync_error = errno;
    const bool closed = ::close(fd) == 0;
    const int close_error = errno;
    if (!written || !synced || !closed) {
        ::unlink(temp.c_str());
        return fail("write", target, !written ? write_error : !synced ? sync_error : close_error);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return fail("rename", target, error);
    }
    sync_folder(dir);
    return true;
}
