/*
 * Keeps one best time per key in a settings file, reading the file afresh on each load. A finish
 * goes through submit, which compares it with the stored best, saves it if it is better and words
 * the line to show.
 */
#include "round/results/records.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/files/setting_row.h"
#include "engine/files/settings_file.h"
#include "engine/ui/translator.h"
#include "round/show/level_table.h"

namespace {

// Each course's best: a positive finite time; anything else stored reads as none.
constexpr SettingSpec BEST_TIME{.type = SettingType::REAL,
                                .def_real = Records::NONE,
                                .min = std::numeric_limits<double>::denorm_min(),
                                .max = std::numeric_limits<double>::infinity()};

}  // namespace

std::string Records::key(std::string_view record_key, std::string_view level_id, int world) {
    std::string k(record_key);
    // For record key "race" in world 2, a level with worlds gives "race_2" and any other level
    // gives "race".
    if (is_variant_level(level_id)) k += "_" + std::to_string(world);
    return k;
}

double Records::load(std::string_view key) const {
    SettingsFile file;
    if (file.load(_path) != SettingsFile::State::OK) return NONE;
    const IniFile::Value v = BEST_TIME.read(file.ini(), SECTION, key);
    const double* time = std::get_if<double>(&v);
    return time ? *time : NONE;
}

bool Records::save(std::string_view key, double time) const {
    // The rule used for reading also guards writing, so a time that would later read as none is
    // not written.
    if (_path.empty() || !BEST_TIME.accepts(time)) return false;
    return SettingsFile::write(_path, SettingsShare::SHARED, "records",
                               [&](IniFile& ini) { ini.set_real(SECTION, key, time); });
}

Records::Outcome Records::submit(std::string_view key, double time, const Translator& tr) const {
    Outcome out;
    const double best = load(key);
    // NONE is -1, which no valid time is below, so it needs its own test or a first record would
    // never count. Equalling the best is not a new record.
    if (best == NONE || time < best) {
        out.is_new = true;
        out.shown = time;
        (void)save(key, time);
        out.line = trf(tr, "RECORD NOU: %.1f s!", time);
    } else {
        out.shown = best;
        out.line = trf(tr, "Recordul tau: %.1f s", best);
    }
    return out;
}
