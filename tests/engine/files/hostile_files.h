#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "engine/core/log.h"
#include "engine/files/file_bytes.h"

// Things in a settings file's place that cannot be read as one: the paths every reader must turn
// away with the right answer, and the files every writer must leave exactly as they are.
// Header-only, since the test binaries take only *_test.cpp.
namespace hostile_test {

inline std::filesystem::path scratch(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zibo_files_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Text as an editor's "Unicode" saves it: UTF-16, little end first, with its mark.
inline std::string utf16(std::string_view ascii) {
    std::string out = "\xFF\xFE";
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

inline std::string junk(size_t size, uint32_t seed) {
    std::mt19937 gen(seed);
    std::string out(size, '\0');
    for (char& c : out) c = static_cast<char>(gen());
    return out;
}

// For readers: each made in a scratch folder, with what a text read capped at 1 MiB must say of it.
struct HostileFile {
    std::string what;
    std::string path;
    FileRead text_read;  // what reading it as text finds
    std::string skip;    // why this row cannot be made here; empty: run it
};

inline std::vector<HostileFile> make_hostile_files(const std::filesystem::path& dir) {
    std::vector<HostileFile> rows;
    auto add = [&](std::string what, const std::string& name, FileRead read) {
        return rows.emplace_back(HostileFile{std::move(what), (dir / name).string(), read, {}}).path;
    };
    std::filesystem::create_directories(add("a folder", "folder.cfg", FileRead::NOT_A_FILE));
    rows.push_back({"a file whose every read fails", "/proc/self/mem", FileRead::READ_ERROR, {}});
    rows.push_back({"a device that never ends", "/dev/zero", FileRead::NOT_A_FILE, {}});
    ::mkfifo(add("a pipe nobody writes to", "pipe.cfg", FileRead::NOT_A_FILE).c_str(), 0644);

    const std::string locked = add("no read permission", "locked.cfg", FileRead::NO_ACCESS);
    write_bytes(locked, "[profil]\nxp=5\n");
    ::chmod(locked.c_str(), 0);
    if (::geteuid() == 0) rows.back().skip = "root reads files without read permission";

    const std::string wide = utf16("[p]\nxp=5");
    write_bytes(add("UTF-16 with its byte-order mark", "utf16.cfg", FileRead::NOT_TEXT), wide);
    write_bytes(add("UTF-16 without a mark", "utf16le.cfg", FileRead::NOT_TEXT), wide.substr(2));
    write_bytes(add("binary junk", "junk.cfg", FileRead::NOT_TEXT), "\x89PNG\r\n\x1a\n\x01\x02garbage\xff\xfe");
    write_bytes(add("zeros left by a crash", "zeros.cfg", FileRead::NOT_TEXT), std::string(4096, '\0'));
    write_bytes(add("text cut inside a letter", "cut.cfg", FileRead::NOT_TEXT), "[profil]\nnume=\"AN\xC8");

    // 4 GiB that take no disk space: the size alone must turn it away.
    const std::string huge = add("4 GiB sparse file", "huge.cfg", FileRead::TOO_BIG);
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || ::ftruncate(fd, off_t{4} << 30) != 0) rows.back().skip = "no sparse file here";
    if (fd >= 0) ::close(fd);
    write_bytes(add("one byte over 1 MiB of text", "over.cfg", FileRead::TOO_BIG),
                "[a]\n" + std::string(1024 * 1024 - 4, 'x') + "\n");

    const std::string loop_a = add("a loop of symbolic links", "loop_a.cfg", FileRead::READ_ERROR);
    std::filesystem::create_symlink("loop_b.cfg", loop_a);
    std::filesystem::create_symlink("loop_a.cfg", dir / "loop_b.cfg");
    return rows;
}

// For writers: made at the writer's own path.
struct Hostile {
    const char* what;
    bool folder;        // a folder with a file inside, instead of a file
    std::string bytes;  // the file's bytes otherwise
};

// `text` is what a good file of the writer would hold, so that a reader that took the hostile
// file for text would find keys in it.
inline std::vector<Hostile> hostile_files(std::string_view text) {
    std::string utf32 = std::string("\xFF\xFE") + '\0' + '\0';
    for (char c : text) utf32 += std::string{c, '\0', '\0', '\0'};
    return {
        {"a folder", true, {}},
        {"UTF-16 text", false, utf16(text)},
        {"UTF-32 text", false, utf32},
        {"binary junk", false, junk(300, 5) + std::string(text)},
        {"text with one NUL byte", false, std::string(text) + '\0'},
        {"an oversize binary file", false, junk(3 << 20, 6)},
    };
}

inline void make(const Hostile& h, const std::string& path) {
    std::filesystem::remove_all(path);
    if (h.folder) {
        std::filesystem::create_directories(path);
        write_bytes(path + "/inside", "x");
        return;
    }
    write_bytes(path, h.bytes);
}

// True when the path still holds exactly what `make` put there.
inline bool untouched(const Hostile& h, const std::string& path) {
    if (h.folder) return std::filesystem::is_directory(path) && std::filesystem::exists(path + "/inside");
    return std::filesystem::is_regular_file(path) && read_bytes(path) == h.bytes;
}

// Captures the log lines while it lives.
struct LogCapture {
    LogCapture() { zlog::set_sink([](std::string_view line, void* user) { static_cast<LogCapture*>(user)->lines.emplace_back(line); }, this); }
    ~LogCapture() { zlog::set_sink(nullptr, nullptr); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    size_t count(std::string_view part) const {
        size_t n = 0;
        for (const std::string& l : lines) n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    std::vector<std::string> lines;
};
}  // namespace hostile_test
