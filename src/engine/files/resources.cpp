/*
 * Picks the folder that resources are read from and builds paths under it. A non-empty ZIBO_ROOT
 * is taken as given; otherwise the first folder tried that holds fonts or sounds wins.
 */
#include "engine/files/resources.h"

#include <filesystem>
#include <system_error>

#include "engine/core/os.h"

namespace fs = std::filesystem;

namespace {

bool looks_like_root(const fs::path& dir) {
    std::error_code ec;
    return fs::is_directory(dir / "fonts", ec) || fs::is_directory(dir / "sounds", ec);
}

}  // namespace

Resources Resources::locate(const Os& os, std::string_view exe_path) {
    if (auto env = os.env("ZIBO_ROOT"); env && !env->empty()) return Resources(*env);
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (!ec && looks_like_root(cwd)) return Resources(cwd.string());
    if (!exe_path.empty()) {
        fs::path dir = fs::weakly_canonical(fs::path(exe_path), ec).parent_path();
        // Tries the executable's folder and up to three parents. At the filesystem root
        // parent_path returns the same path, so there the count ends the walk.
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            if (looks_like_root(dir)) return Resources(dir.string());
            dir = dir.parent_path();
        }
    }
    return Resources(ec ? "." : cwd.string());
}

std::string Resources::path(std::string_view relative) const { return _root + "/" + std::string(relative); }

bool Resources::exists(std::string_view relative) const {
    std::error_code ec;
    return fs::is_regular_file(path(relative), ec);
}
