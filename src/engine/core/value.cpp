/*
 * Reads a dynamic value as one wanted type and reports a mismatch as an empty optional, a nil
 * value or a size of 0 rather than an error. Lookups hand out references, either into the
 * container held or to one shared nil, so a chain such as v["a"]["b"] works when the first key is
 * absent.
 */
#include "engine/core/value.h"

#include <cmath>

namespace {
const Value NIL_VALUE;
}

std::optional<bool> Value::as_bool() const {
    if (auto b = std::get_if<bool>(&_v)) return *b;
    return std::nullopt;
}

std::optional<int64_t> Value::as_int() const {
    if (auto i = std::get_if<int64_t>(&_v)) return *i;
    if (auto d = std::get_if<double>(&_v)) {
        // Below 9.0e15, which is under 2^53, a double holds each whole number exactly, so the cast
        // loses nothing: 3.0 reads as 3, 3.5 as empty.
        if (std::isfinite(*d) && std::floor(*d) == *d && std::fabs(*d) < 9.0e15) return static_cast<int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<double> Value::as_real() const {
    if (auto i = std::get_if<int64_t>(&_v)) return static_cast<double>(*i);
    if (auto d = std::get_if<double>(&_v)) {
        if (std::isfinite(*d)) return *d;
    }
    return std::nullopt;
}

std::optional<glm::vec2> Value::as_vec2() const {
    if (auto v = std::get_if<glm::vec2>(&_v)) {
        if (std::isfinite(v->x) && std::isfinite(v->y)) return *v;
    }
    return std::nullopt;
}

std::optional<glm::vec3> Value::as_vec3() const {
    if (auto v = std::get_if<glm::vec3>(&_v)) {
        if (std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z)) return *v;
    }
    return std::nullopt;
}

const Value& Value::operator[](std::string_view key) const {
    if (auto d = as_dict()) {
        auto it = d->find(key);
        if (it != d->end()) return it->second;
    }
    return NIL_VALUE;
}

const Value& Value::at(size_t index) const {
    if (auto a = as_array(); a && index < a->size()) return (*a)[index];
    return NIL_VALUE;
}

size_t Value::size() const {
    if (auto a = as_array()) return a->size();
    if (auto d = as_dict()) return d->size();
    if (auto f = as_floats()) return f->size();
    // Text counts bytes, so one UTF-8 letter may count as several.
    if (auto t = as_text()) return t->size();
    return 0;
}
