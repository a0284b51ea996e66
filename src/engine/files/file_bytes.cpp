/*
 * Reads a whole regular file into memory under a size cap and sorts failures into `FileRead`
 * results. `read_file` opens first and then inspects the open descriptor, so the type and size it
 * checks belong to the file it reads, even if the path is replaced meanwhile. `read_file_bytes`
 * narrows the outcome to bytes or nothing for callers that need no reason.
 */
#include "engine/files/file_bytes.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct ReadName {
    FileRead result;
    std::string_view name;
};

constexpr std::array<ReadName, 7> READ_NAMES = {{
    {FileRead::OK, "ok"},
    {FileRead::MISSING, "missing"},
    {FileRead::NOT_A_FILE, "not a file"},
    {FileRead::NO_ACCESS, "no access"},
    {FileRead::TOO_BIG, "too big"},
    {FileRead::NOT_TEXT, "not text"},
    {FileRead::READ_ERROR, "read error"},
}};

FileRead open_error(int error) {
    switch (error) {
        case ENOENT:
        // ENOTDIR means a parent in the path is no folder, so the file cannot exist there.
        case ENOTDIR: return FileRead::MISSING;
        case EACCES:
        case EPERM: return FileRead::NO_ACCESS;
        case EISDIR: return FileRead::NOT_A_FILE;
        default: return FileRead::READ_ERROR;
    }
}

// Closes the descriptor on every way out.
class Fd {
public:
    explicit Fd(int fd) : _fd(fd) {}
    ~Fd() {
        if (_fd >= 0) ::close(_fd);
    }
    // A copy would close the same descriptor twice.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return _fd; }

private:
    int _fd;
};

}  // namespace

std::string_view file_read_name(FileRead r) {
    for (const ReadName& row : READ_NAMES) {
        if (row.result == r) return row.name;
    }
    return "?";
}

FileBytes read_file(const std::string& path, size_t max_bytes) {
    FileBytes out;
    // Non-blocking, so a pipe put in the file's place cannot hold the game until someone writes.
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) {
        out.result = open_error(errno);
        return out;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        out.result = FileRead::READ_ERROR;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.result = FileRead::NOT_A_FILE;
        return out;
    }
    if (st.st_size < 0 || static_cast<uint64_t>(st.st_size) > max_bytes) {
        out.result = FileRead::TOO_BIG;
        return out;
    }
    // The size is only a hint (the file may grow, /proc files say 0): read to the end, at most
    // one byte past the cap.
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    // At SIZE_MAX adding one would wrap to 0.
    const size_t past_cap = max_bytes < SIZE_MAX ? max_bytes + 1 : max_bytes;
    size_t got = 0;
    while (true) {
        // A full buffer must grow before the next read: a read of zero bytes returns 0 and would
        // pass for the end of the file. With a cap of 1000 and a size of 100, the buffer grows to
        // 1001; if that fills too, the file is over the cap.
        if (got == bytes.size()) {
            if (bytes.size() > max_bytes) {
                out.result = FileRead::TOO_BIG;
                return out;
            }
            bytes.resize(std::min(past_cap, std::max<size_t>(bytes.size() * 2, 4096)));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.result = FileRead::READ_ERROR;
            return out;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    out.result = FileRead::OK;
    out.bytes = std::move(bytes);
    return out;
}

std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path, size_t max_bytes) {
    FileBytes file = read_file(path, max_bytes);
    if (file.result != FileRead::OK || file.bytes.empty()) return std::nullopt;
    return std::move(file.bytes);
}
