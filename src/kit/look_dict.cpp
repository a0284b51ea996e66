/*
 * Both conversions pair values[i] with LOOK_KEY_NAMES[i], so a reordered name list would send
 * values out under the wrong keys.
 */
#include "kit/look_dict.h"

#include <string>

Value LookDict::to_value() const {
    Value::Dict out;
    for (size_t i = 0; i < values.size(); ++i) out.emplace(std::string(LOOK_KEY_NAMES[i]), values[i]);
    return Value(std::move(out));
}

IniFile::IntDict LookDict::to_int_dict() const {
    IniFile::IntDict out;
    for (size_t i = 0; i < values.size(); ++i) out.emplace(std::string(LOOK_KEY_NAMES[i]), values[i]);
    return out;
}
