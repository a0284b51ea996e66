/*
 * Reads and raises the stored bests through an INI file held in memory only for the length of one
 * call. Both entry points load the file afresh and pass numbers through the same range check, so a
 * bad stored value counts as 0 and is easily beaten. Recording changes only the keys that were
 * beaten, then saves the rest as loaded.
 */
#include "bubble/bubble_save.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/files/ini_file.h"

namespace {

constexpr std::string_view SECTION = "bule";
constexpr std::string_view SCORE = "scor";
constexpr std::string_view LEVEL = "nivel";
constexpr std::string_view DAYS = "zi";

// Out-of-range values become 0 rather than the nearest limit, so an absurd score can't become a
// record; MAX_VALUE itself is kept.
int64_t sane(int64_t v) { return v < 0 || v > BubbleSave::MAX_VALUE ? 0 : v; }

// A save file this large was not written by the game; it is neither read nor overwritten.
constexpr uintmax_t MAX_BYTES = 1u << 20;

bool oversize(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // A missing file sets the error code and so isn't oversize, which lets the first record create
    // it.
    return !ec && size > MAX_BYTES;
}

IniFile load(const std::string& path) {
    IniFile ini;
    if (path.empty() || oversize(path)) return ini;
    if (ini.load(path) != IniFile::LoadResult::OK) ini = IniFile{};
    return ini;
}

}  // namespace

bool BubbleSave::is_day_id(std::string_view day_id) {
    return day_id.size() == 8 && std::all_of(day_id.begin(), day_id.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

BubbleSave::Best BubbleSave::read(const std::string& path, std::string_view day_id) {
    const IniFile ini = load(path);
    Best b;
    b.score = sane(ini.get_int(SECTION, SCORE, 0));
    b.level = sane(ini.get_int(SECTION, LEVEL, 0));
    if (is_day_id(day_id)) b.today = sane(ini.get_int(DAYS, day_id, 0));
    return b;
}

bool BubbleSave::record(const std::string& path, bool daily, std::string_view day_id, int64_t score, int64_t level) {
    // The size is tested here as well because load returns an empty file for an oversize one, and
    // saving that would overwrite it.
    if (path.empty() || oversize(path)) return false;
    IniFile ini = load(path);
    score = sane(score);
    if (daily) {
        if (is_day_id(day_id) && score > sane(ini.get_int(DAYS, day_id, 0))) ini.set_int(DAYS, day_id, score);
    } else {
        if (score > sane(ini.get_int(SECTION, SCORE, 0))) ini.set_int(SECTION, SCORE, score);
        if (sane(level) > sane(ini.get_int(SECTION, LEVEL, 0))) ini.set_int(SECTION, LEVEL, sane(level));
    }
    return ini.save(path);
}
