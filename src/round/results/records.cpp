#include "round/results/records.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/files/ini_file.h"
#include "engine/ui/translator.h"
#include "round/show/level_table.h"

std::string Records::key(std::string_view record_key, std::string_view level_id, int world) {
    std::string k(record_key);
    if (is_variant_level(level_id)) k += "_" + std::to_string(world);
    return k;
}

double Records::load(std::string_view key) const {
    if (_path.empty()) return NONE;
    IniFile file;
    if (file.load(_path) != IniFile::LoadResult::OK) return NONE;
    const double v = file.get_real(SECTION, key, NONE);
    return std::isfinite(v) && v > 0.0 ? v : NONE;
}

bool Records::save(std::string_view key, double time) const {
    if (_path.empty() || !std::isfinite(time) || time <= 0.0) return false;
    IniFile file;
    // Every course's best lives in this one file: one we cannot read is not written over.
    if (file.load(_path) == IniFile::LoadResult::UNREADABLE) {
        zlog::warn("records", "records file unreadable; time not stored");
        return false;
    }
    file.set_real(SECTION, key, time);
    const bool ok = file.save(_path);
    if (!ok) zlog::warn("records", "could not save the records file");
    return ok;
}

Records::Outcome Records::submit(std::string_view key, double time, const Translator& tr) const {
    Outcome out;
    const double best = load(key);
    if (best == NONE || time < best) {
        out.is_new = true;
        out.shown = time;
        (void)save(key, time);
        out.line = strf(tr.t("RECORD NOU: %.1f s!").c_str(), time);
    } else {
        out.shown = best;
        out.line = strf(tr.t("Recordul tau: %.1f s").c_str(), best);
    }
    return out;
}
