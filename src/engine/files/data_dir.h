#pragma once

#include <string>
#include <string_view>

class Os;

// The per-user data folder: $XDG_DATA_HOME/zibo, else ~/.local/share/zibo. It is created on the
// first save, not here.
class DataDir {
public:
    explicit DataDir(std::string root) : _root(std::move(root)) {}
    static DataDir from_os(const Os& os);

    const std::string& root() const { return _root; }
    // A file name inside the folder; names with a path separator or ".." are refused (empty).
    std::string path(std::string_view file_name) const;

private:
    std::string _root;
};
