/*
 * Adapts LookDict to the pair of functions of a custom field rule; reading replaces the whole
 * look, so keys absent from the input return to their defaults.
 */
#include "kit/look_field.h"

#include "kit/look.h"

Value look_value(const LookDict& look) { return look.to_value(); }

bool look_of(const Value& v, LookDict& out) {
    out = Look::clean(v);
    return true;
}
