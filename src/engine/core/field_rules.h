#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/range_fit.h"
#include "engine/core/value.h"

// The rules of one record field: how its member becomes a Value, and how a received Value is
// checked into it. Each `decode` returns false to refuse the whole record; true with `out` left
// as it was keeps the record's default.
namespace rules {

// What a missing (nil) value, or a value of another type, does.
enum class Bad { REFUSE, DEFAULT };
// What checking one value came to.
enum class Took { VALUE, DEFAULT, REFUSED };

struct Flag {
    Bad missing = Bad::REFUSE;
    Bad wrong = Bad::REFUSE;

    Value encode(bool b) const { return Value(b); }
    [[nodiscard]] bool decode(const Value& v, bool& out) const;
};

// Whole numbers (reals holding one count), for any integer member the range fits.
struct Int {
    int64_t min = std::numeric_limits<int64_t>::min();
    int64_t max = std::numeric_limits<int64_t>::max();
    OutOfRange outside = OutOfRange::REFUSE;
    Bad missing = Bad::REFUSE;
    Bad wrong = Bad::REFUSE;

    template <class I> Value encode(I i) const { return Value(static_cast<int64_t>(i)); }
    template <class I>
    [[nodiscard]] bool decode(const Value& v, I& out) const {
        int64_t got = 0;
        const Took took = take(v, got);
        if (took != Took::VALUE) return took == Took::DEFAULT;
        if (!std::in_range<I>(got)) return false;
        out = static_cast<I>(got);
        return true;
    }
    // `got` is set when a value is taken.
    Took take(const Value& v, int64_t& got) const;
};

// Finite reals; ints read as reals.
struct Real {
    double min = std::numeric_limits<double>::lowest();
    double max = std::numeric_limits<double>::max();
    OutOfRange outside = OutOfRange::REFUSE;
    Bad missing = Bad::REFUSE;
    Bad wrong = Bad::REFUSE;

    Value encode(double d) const { return Value(d); }
    [[nodiscard]] bool decode(const Value& v, double& out) const;
};

// A text of at most `max_bytes`; a longer one, or one `accept` refuses, counts as wrong. What is
// taken goes through `clean`.
struct Text {
    size_t max_bytes = 0;
    Bad missing = Bad::REFUSE;
    Bad wrong = Bad::REFUSE;
    bool (*accept)(std::string_view) = nullptr;
    std::string (*clean)(std::string_view) = nullptr;

    Value encode(const std::string& s) const { return Value(s); }
    [[nodiscard]] bool decode(const Value& v, std::string& out) const;
};

// Finite components only; what is taken goes through `clean`.
struct Vec2 {
    Bad missing = Bad::REFUSE;
    Bad wrong = Bad::REFUSE;
    glm::vec2 (*clean)(glm::vec2) = nullptr;

    Value encode(glm::vec2 v) const { return Value(v); }
    [[nodiscard]] bool decode(const Value& v, glm::vec2& out) const;
};

// A list of `min_size` to `max_size` elements, each under `element`; one refused element, or a
// length outside those, refuses the record.
template <class E>
struct List {
    E element{};
    size_t min_size = 0;
    size_t max_size = 0;
    Bad missing = Bad::REFUSE;
    Bad wrong = Bad::REFUSE;

    template <class T>
    Value encode(const std::vector<T>& items) const {
        Value::Array out;
        out.reserve(items.size());
        for (const T& item : items) out.push_back(element.encode(item));
        return Value(std::move(out));
    }
    template <class T>
    [[nodiscard]] bool decode(const Value& v, std::vector<T>& out) const {
        if (v.is_nil()) return missing == Bad::DEFAULT;
        const Value::Array* a = v.as_array();
        if (!a) return wrong == Bad::DEFAULT;
        if (a->size() < min_size || a->size() > max_size) return false;
        std::vector<T> items;
        items.reserve(a->size());
        for (const Value& e : *a) {
            T item{};
            if (!element.decode(e, item)) return false;
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
};

// A record inside a record, through its own `to_value` and `from_value`.
struct Nested {
    Bad missing = Bad::REFUSE;
    Bad wrong = Bad::REFUSE;

    template <class T> Value encode(const T& t) const { return t.to_value(); }
    template <class T>
    [[nodiscard]] bool decode(const Value& v, T& out) const {
        if (v.is_nil()) return missing == Bad::DEFAULT;
        auto got = T::from_value(v);
        if (!got) return wrong == Bad::DEFAULT;
        out = std::move(*got);
        return true;
    }
};

// A member with a form of its own on the wire (a palette colour, a look, a keyed table).
template <class T>
struct Custom {
    Value (*to)(const T&) = nullptr;
    bool (*from)(const Value&, T&) = nullptr;

    Value encode(const T& t) const { return to(t); }
    [[nodiscard]] bool decode(const Value& v, T& out) const { return from(v, out); }
};

}  // namespace rules
