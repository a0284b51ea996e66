#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

// A path in the system's temporary folder that no other test process uses at the same time: ctest
// runs tests side by side, and so do several checkouts on one machine.
inline std::filesystem::path temp_path(std::string_view stem) {
    return std::filesystem::temp_directory_path() / (std::string(stem) + "_" + std::to_string(::getpid()));
}
