#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A whole binary file in memory; none when it is missing, empty, unreadable or over `max_bytes`,
// so a hostile or runaway file cannot make us allocate without bound.
[[nodiscard]] std::optional<std::vector<uint8_t>> read_file_bytes(const std::string& path, size_t max_bytes);
