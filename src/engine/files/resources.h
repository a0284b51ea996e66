#pragma once

#include <string>
#include <string_view>

class Os;

// The game's read-only resources (fonts/, sounds/): found from $ZIBO_ROOT, the working folder or
// the executable's folder and its parents.
class Resources {
public:
    explicit Resources(std::string root) : _root(std::move(root)) {}
    static Resources locate(const Os& os, std::string_view exe_path = {});

    const std::string& root() const { return _root; }
    std::string path(std::string_view relative) const;
    bool exists(std::string_view relative) const;

private:
    std::string _root;
};
