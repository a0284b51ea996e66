#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The bubble game's save file "zibo_bule.cfg": the best classic score and the highest classic
// level ended (section "bule"), and the best daily score of each UTC day (section "zi", one key
// per day id). Values that are missing, malformed, negative or absurd read as 0.
class BubbleSave {
public:
    static constexpr std::string_view FILE = "zibo_bule.cfg";
    static constexpr int64_t MAX_VALUE = 1'000'000'000'000LL;

    struct Best {
        int64_t score = 0;  // "bule" / "scor"
        int64_t level = 0;  // "bule" / "nivel"
        int64_t today = 0;  // "zi" / the day id
    };

    // `path` is the file's full path (empty: nothing is read or written).
    static Best read(const std::string& path, std::string_view day_id);
    // At a level's end: raises what the score and level beat, then writes the whole file, even
    // when nothing changed. A daily score only touches its day; one of 0 adds no key. False when
    // the file could not be written.
    [[nodiscard]] static bool record(const std::string& path, bool daily, std::string_view day_id, int64_t score,
                                     int64_t level);

    // A day id is eight digits.
    static bool is_day_id(std::string_view day_id);
};
