#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

// Things in a settings file's place that cannot be read as one, for the tests of every writer:
// each must be left exactly as it is. Header-only, since the test binaries take only *_test.cpp.
namespace hostile_test {

struct Hostile {
    const char* what;
    bool folder;        // a folder with a file inside, instead of a file
    std::string bytes;  // the file's bytes otherwise
};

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

// `text` is what a good file of the writer would hold, so that a reader that took the hostile
// file for text would find keys in it.
inline std::vector<Hostile> hostile_files(std::string_view text) {
    std::string utf32 = "\xFF\xFE";
    utf32 += '\0';
    utf32 += '\0';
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
        std::ofstream(path + "/inside") << "x";
        return;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << h.bytes;
}

// True when the path still holds exactly what `make` put there.
inline bool untouched(const Hostile& h, const std::string& path) {
    if (h.folder) return std::filesystem::is_directory(path) && std::filesystem::exists(path + "/inside");
    if (!std::filesystem::is_regular_file(path)) return false;
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {}) == h.bytes;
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
