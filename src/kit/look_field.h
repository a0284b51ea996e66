#pragma once

#include "engine/core/field_rules.h"
#include "kit/look_dict.h"

// A look inside a network record: sent with all nine keys, and any value received is cleaned
// into a valid look (never refused).
Value look_value(const LookDict& look);
bool look_of(const Value& v, LookDict& out);

inline constexpr rules::Custom<LookDict> LOOK_FIELD{look_value, look_of};
