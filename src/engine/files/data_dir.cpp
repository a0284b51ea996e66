/*
 * Works out the data folder from the environment and joins plain file names onto it.
 */
#include "engine/files/data_dir.h"

#include "engine/core/os.h"

DataDir DataDir::from_os(const Os& os) {
    // A relative XDG_DATA_HOME is ignored, as it would move with the working directory.
    if (auto xdg = os.env("XDG_DATA_HOME"); xdg && !xdg->empty() && xdg->front() == '/') {
        return DataDir(*xdg + "/zibo");
    }
    const std::string home = os.env("HOME").value_or("");
    if (home.empty()) return DataDir(".zibo");
    return DataDir(home + "/.local/share/zibo");
}

std::string DataDir::path(std::string_view file_name) const {
    if (file_name.empty() || file_name.find('/') != std::string_view::npos ||
        file_name.find('\\') != std::string_view::npos || file_name == "." || file_name == "..") {
        return {};
    }
    return _root + "/" + std::string(file_name);
}
