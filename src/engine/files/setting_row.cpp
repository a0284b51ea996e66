/*
 * Applies one setting's rules both ways: values read from an IniFile are brought inside them, and
 * offered values are tested against them. Reading and testing share the int bounds and the text
 * checks, so they agree on those. The rules themselves are checked by putting the default through
 * a scratch IniFile and through accepts.
 */
#include "engine/files/setting_row.h"

#include <cmath>

namespace {

// Int bounds are kept as reals; anything past +-2^63 stands for the end of the int range.
int64_t int_bound(double b) {
    if (std::isnan(b)) return 0;
    // The cut lies just inside 2^63, about 9.223e18, because casting a double outside the int64_t
    // range is undefined. INT64_MAX held as a double is exactly 2^63, so it must not reach the
    // cast.
    if (b <= -9.2e18) return std::numeric_limits<int64_t>::min();
    if (b >= 9.2e18) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(b);
}

bool text_fits(const SettingSpec& spec, std::string_view t) {
    // The limit counts bytes, not characters: "é" in UTF-8 needs a max of 2. Length is tested
    // first, so accept never sees a longer text.
    return static_cast<double>(t.size()) <= spec.max && (!spec.accept || spec.accept(t));
}

std::string cleaned(const SettingSpec& spec, std::string_view t) { return spec.clean ? spec.clean(t) : std::string(t); }

}  // namespace

IniFile::Value SettingSpec::default_value() const {
    switch (type) {
        case SettingType::BOOL: return def_bool;
        case SettingType::INT: return def_int;
        case SettingType::REAL: return def_real;
        case SettingType::TEXT: return cleaned(*this, def_text);
        case SettingType::DICT: break;
    }
    return IniFile::IntDict{};
}

IniFile::Value SettingSpec::read(const IniFile& ini, std::string_view section, std::string_view key) const {
    switch (type) {
        case SettingType::BOOL: return ini.get_bool(section, key, def_bool);
        case SettingType::INT: {
            const auto v = fit_int(ini.get_int(section, key, def_int), int_bound(min), int_bound(max), outside);
            return v.value_or(def_int);
        }
        case SettingType::REAL: {
            const auto v = fit_real(ini.get_real(section, key, def_real), min, max, outside);
            return v.value_or(def_real);
        }
        case SettingType::TEXT: {
            const std::string t = ini.get_text(section, key, def_text);
            // A text that fails is replaced whole by the default, not cut short; either one then
            // goes through clean.
            return cleaned(*this, text_fits(*this, t) ? std::string_view(t) : def_text);
        }
        case SettingType::DICT: break;
    }
    return ini.get_dict(section, key);
}

bool SettingSpec::accepts(const IniFile::Value& v) const {
    switch (type) {
        case SettingType::BOOL: return std::holds_alternative<bool>(v);
        case SettingType::INT: {
            const auto* i = std::get_if<int64_t>(&v);
            return i && *i >= int_bound(min) && *i <= int_bound(max);
        }
        case SettingType::REAL: {
            const auto* r = std::get_if<double>(&v);
            return r && std::isfinite(*r) && *r >= min && *r <= max;
        }
        case SettingType::TEXT: {
            const auto* t = std::get_if<std::string>(&v);
            // A text that clean would alter is refused, since read would hand back something else.
            return t && text_fits(*this, *t) && cleaned(*this, *t) == *t;
        }
        case SettingType::DICT: break;
    }
    return std::holds_alternative<IniFile::IntDict>(v);
}

std::string SettingSpec::problem(std::string_view section, std::string_view key) const {
    IniFile probe;
    probe.set(section, key, default_value());
    // set ignores a name that would not read back, so the key's absence is the test.
    if (!probe.has(section, key)) return "the file cannot hold that section or key name";
    if (!accepts(default_value())) return "the default is outside the rules";
    if (outside == OutOfRange::WRAP && type != SettingType::INT) return "only whole numbers wrap";
    if (type == SettingType::INT) {
        // Whole bounds that a double holds exactly.
        constexpr double EXACT = 9007199254740992.0;
        // int_bound truncates, so a min of 0.5 would let 0 in. A NaN bound fails here too, as it
        // never equals itself.
        if (std::floor(min) != min || std::floor(max) != max || min < -EXACT || max > EXACT) return "bounds are not whole";
    }
    if ((type == SettingType::INT || type == SettingType::REAL) && !(min <= max)) return "min is above max";
    if (type == SettingType::TEXT && !(max >= 0.0)) return "no text length";
    return {};
}
