#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What a read of one file found. Every result but OK and MISSING means something is there that we
// could not use, so a writer must leave it alone rather than replace it with defaults.
enum class FileRead { OK, MISSING, NOT_A_FILE, NO_ACCESS, TOO_BIG, NOT_TEXT, READ_ERROR };

[[nodiscard]] constexpr bool exists_but_unreadable(FileRead r) { return r != FileRead::OK && r != FileRead::MISSING; }
// "missing", "no access", ... for log lines.
std::string_view file_read_name(FileRead r);

struct FileBytes {
    FileRead result = FileRead::MISSING;
    std::vector<uint8_t> bytes;  // empty unless OK
};

// A whole file in memory. Over `max_bytes` is TOO_BIG, decided from the size before anything is
// read, so a hostile or runaway file cannot make us allocate or wait without bound. Folders,
// devices and pipes are NOT_A_FILE; symbolic links are followed.
[[nodiscard]] FileBytes read_file(const std::string& path, size_t max_bytes);

// The bytes as above; none when the file is missing, empty, unreadable or over `max_bytes`.
[[nodiscard]] std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path, size_t max_bytes);
