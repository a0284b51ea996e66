/*
 * Finds the running binary's executable mapping in /proc/self/maps, trims it to whole 2 MB pages
 * and asks the kernel to collapse them. The parsing works only on the text and path it is given,
 * and the system calls stay in move_own_code. A span with equal ends is the sign, between the two,
 * that there is nothing to move.
 */
#include "engine/core/code_pages.h"

#include <sys/mman.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace code_pages {

namespace {

constexpr uintptr_t HUGE_PAGE = uintptr_t{2} << 20;
// Older headers lack it; the kernel's number is fixed.
constexpr int COLLAPSE = 25;

bool hex(std::string_view s, uintptr_t& out) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    // from_chars stops at the first character that is no hex digit, so "12z" parses as 0x12; the
    // end check refuses it.
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// One maps line: "lo-hi perms offset dev inode path".
bool code_line(std::string_view line, std::string_view path, Span& out) {
    const size_t dash = line.find('-');
    const size_t sp = line.find(' ');
    if (dash == std::string_view::npos || sp == std::string_view::npos || dash > sp) return false;
    if (line.substr(sp + 1, 4) != "r-xp") return false;
    const size_t slash = line.find('/');
    // The path is compared from the first slash to the end of the line, so one containing spaces
    // still matches whole.
    if (slash == std::string_view::npos || line.substr(slash) != path) return false;
    return hex(line.substr(0, dash), out.lo) && hex(line.substr(dash + 1, sp - dash - 1), out.hi) && out.lo < out.hi;
}

}  // namespace

Span huge_span(std::string_view maps, std::string_view path) {
    while (!maps.empty()) {
        const size_t end = maps.find('\n');
        const std::string_view line = maps.substr(0, end);
        maps = end == std::string_view::npos ? std::string_view{} : maps.substr(end + 1);
        Span code;
        if (!code_line(line, path, code)) continue;
        // The start rounds up and the end down, so the span never leaves the mapping: 0x555000 to
        // 0xA34000 becomes 0x600000 to 0xA00000. A mapping from 0x500000 to 0x700000 rounds to
        // 0x600000 at both ends and gives an empty span.
        const uintptr_t lo = (code.lo + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
        const uintptr_t hi = code.hi & ~(HUGE_PAGE - 1);
        return lo < hi ? Span{lo, hi} : Span{};
    }
    return {};
}

bool move_own_code() {
    std::error_code error;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
    std::ifstream in("/proc/self/maps");
    if (error || !in) return false;
    std::stringstream maps;
    maps << in.rdbuf();
    const Span s = huge_span(maps.str(), self);
    if (s.lo == s.hi) return false;
    void* at = reinterpret_cast<void*>(s.lo);
    madvise(at, s.hi - s.lo, MADV_HUGEPAGE);
    return madvise(at, s.hi - s.lo, COLLAPSE) == 0;
}

}  // namespace code_pages
