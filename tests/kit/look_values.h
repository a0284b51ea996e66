#pragma once

#include <initializer_list>
#include <utility>

#include "kit/look_dict.h"
#include "kit/look_table.h"

namespace look_test {

// A look with only the given parts set, the rest at their defaults.
inline LookDict look(std::initializer_list<std::pair<LookKey, int>> values) {
    LookDict l;
    for (const auto& [k, v] : values) l.set(k, v);
    return l;
}

}  // namespace look_test
