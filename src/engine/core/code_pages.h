#pragma once

#include <cstdint>
#include <string_view>

// The program's own code moved onto 2 MB pages, for a process that wakes with cold caches many
// times a second (a room server): each wake then misses far fewer page-table entries. The kernel
// does the work (it collapses the file's cached pages); the binary must be linked with its
// segments 2 MB aligned. Only whole 2 MB pages inside the code can be moved.
namespace code_pages {

struct Span {
    uintptr_t lo = 0, hi = 0;
};

// The 2 MB-aligned part of the first executable mapping of `path` in a /proc/<pid>/maps text;
// empty when there is none.
[[nodiscard]] Span huge_span(std::string_view maps, std::string_view path);

// Asks for the running program's code on 2 MB pages. False when nothing could be moved (no
// aligned whole page, or a kernel without the feature); the program runs the same either way.
bool move_own_code();

}  // namespace code_pages
