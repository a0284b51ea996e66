/*
 * Checks a received Value in a fixed order, nil first, then type, then range or content, and
 * writes the output only when all have passed. A nil or a wrong type follows the rule's Bad
 * setting, where DEFAULT reports success with the output untouched. A number that cannot be fitted
 * to its range refuses the record even if both settings are DEFAULT.
 */
#include "engine/core/field_rules.h"

namespace rules {
namespace {

Took bad(Bad b) { return b == Bad::DEFAULT ? Took::DEFAULT : Took::REFUSED; }

bool kept(Bad b) { return b == Bad::DEFAULT; }

}  // namespace

bool Flag::decode(const Value& v, bool& out) const {
    if (v.is_nil()) return kept(missing);
    const auto b = v.as_bool();
    if (!b) return kept(wrong);
    out = *b;
    return true;
}

Took Int::take(const Value& v, int64_t& got) const {
    if (v.is_nil()) return bad(missing);
    const auto i = v.as_int();
    if (!i) return bad(wrong);
    const auto fitted = fit_int(*i, min, max, outside);
    if (!fitted) return Took::REFUSED;
    got = *fitted;
    return Took::VALUE;
}

bool Real::decode(const Value& v, double& out) const {
    if (v.is_nil()) return kept(missing);
    const auto r = v.as_real();
    if (!r) return kept(wrong);
    const auto fitted = fit_real(*r, min, max, outside);
    if (!fitted) return false;
    out = *fitted;
    return true;
}

bool Text::decode(const Value& v, std::string& out) const {
    if (v.is_nil()) return kept(missing);
    const std::string* t = v.as_text();
    // The size is tested first, so accept never sees a text over the bound. What clean returns is
    // not measured again.
    if (!t || t->size() > max_bytes || (accept && !accept(*t))) return kept(wrong);
    out = clean ? clean(*t) : *t;
    return true;
}

bool Vec2::decode(const Value& v, glm::vec2& out) const {
    if (v.is_nil()) return kept(missing);
    const auto got = v.as_vec2();
    if (!got) return kept(wrong);
    out = clean ? clean(*got) : *got;
    return true;
}

}  // namespace rules
