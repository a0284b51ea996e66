#pragma once

#include <string>
#include <string_view>

class Translator;

// The local best times in "zibo_record.cfg", section "zibo": one real per course and world.
class Records {
public:
    static constexpr std::string_view FILE = "zibo_record.cfg";
    static constexpr std::string_view SECTION = "zibo";
    static constexpr double NONE = -1.0;

    // What a finish does to the record: the line to show and whether it was stored.
    struct Outcome {
        bool is_new = false;
        double shown = 0.0;  // the new time, or the standing best
        std::string line;    // translated
    };

    // `path` is the file inside the data folder; empty makes every read "no record".
    explicit Records(std::string path) : _path(std::move(path)) {}

    // The level's record key, with "_" and the world on world levels.
    [[nodiscard]] static std::string key(std::string_view record_key, std::string_view level_id, int world);

    // The stored best, or NONE (also for a file that does not load or a value that is not a
    // positive finite time). Every key of the section is read under the one rule of a best time.
    [[nodiscard]] double load(std::string_view key) const;
    // Keeps every other key of the file; refuses a time that is not one and a file it cannot read.
    [[nodiscard]] bool save(std::string_view key, double time) const;
    // Stores `time` when it beats the best (or there is none) and gives the record line in `tr`.
    [[nodiscard]] Outcome submit(std::string_view key, double time, const Translator& tr) const;

private:
    std::string _path;
};
