#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/field_rules.h"
#include "engine/core/value.h"

// One field of a record: its name on the wire, its member and the member's rules.
template <class R, class M, class Rules>
struct Field {
    std::string_view name;
    M R::*member;
    Rules rules;
};

template <class R, class M, class Rules>
constexpr Field<R, M, Rules> field(std::string_view name, M R::*member, Rules rules) {
    return {name, member, rules};
}

// A dictionary keyed by field name, or an array in field order (names unused).
enum class RecordLayout { DICT, ARRAY };

// A record declared once as its list of fields; its encode and its checked decode both come from
// the list. Decoding starts from the record's defaults and refuses the whole value when one field
// refuses. An std::optional member is not sent when empty, and stays empty when its value is
// missing or refused, without refusing the record.
template <class R, class... F>
class RecordShape {
public:
    constexpr RecordShape(RecordLayout layout, F... fields) : _layout(layout), _fields(fields...) {}

    Value encode(const R& r) const {
        if (_layout == RecordLayout::ARRAY) {
            Value::Array out;
            out.reserve(sizeof...(F));
            std::apply([&](const auto&... f) { (out.push_back(_encode(f, r).value_or(Value())), ...); }, _fields);
            return Value(std::move(out));
        }
        Value::Dict out;
        std::apply([&](const auto&... f) { (_put(out, f, r), ...); }, _fields);
        return Value(std::move(out));
    }

    // A dictionary record from its fields as `get(name)` gives them, a nil value for a missing one:
    // the same checks as decoding the dictionary, for fields read without building it.
    template <class Get>
    std::optional<R> decode_fields(const Get& get) const {
        R r{};
        const bool ok = std::apply([&](const auto&... f) { return (_take(f, get(f.name), r) && ...); }, _fields);
        if (!ok) return std::nullopt;
        return r;
    }

    std::optional<R> decode(const Value& v) const {
        if (_layout == RecordLayout::DICT && !v.as_dict()) return std::nullopt;
        if (_layout == RecordLayout::ARRAY && (!v.as_array() || v.size() != sizeof...(F))) return std::nullopt;
        R r{};
        size_t index = 0;
        // The fold runs left to right and stops at the first refusal.
        const bool ok = std::apply(
            [&](const auto&... f) {
                return (_take(f, _layout == RecordLayout::DICT ? v[f.name] : v.at(index++), r) && ...);
            },
            _fields);
        if (!ok) return std::nullopt;
        return r;
    }

private:
    template <class T>
    struct is_optional : std::false_type {};
    template <class T>
    struct is_optional<std::optional<T>> : std::true_type {};

    template <class M, class Rules>
    static std::optional<Value> _encode(const Field<R, M, Rules>& f, const R& r) {
        if constexpr (is_optional<M>::value) {
            if (!(r.*f.member)) return std::nullopt;
            return f.rules.encode(*(r.*f.member));
        } else {
            return f.rules.encode(r.*f.member);
        }
    }

    template <class M, class Rules>
    static void _put(Value::Dict& out, const Field<R, M, Rules>& f, const R& r) {
        if (auto v = _encode(f, r)) out.emplace(std::string(f.name), std::move(*v));
    }

    template <class M, class Rules>
    static bool _take(const Field<R, M, Rules>& f, const Value& v, R& r) {
        if constexpr (is_optional<M>::value) {
            typename M::value_type got{};
            if (!v.is_nil() && f.rules.decode(v, got)) r.*f.member = std::move(got);
            return true;
        } else {
            return f.rules.decode(v, r.*f.member);
        }
    }

    RecordLayout _layout;
    std::tuple<F...> _fields;
};

template <class R, class M, class Rules, class... F>
constexpr RecordShape<R, Field<R, M, Rules>, F...> dict_record(Field<R, M, Rules> first, F... rest) {
    return {RecordLayout::DICT, first, rest...};
}

template <class R, class M, class Rules, class... F>
constexpr RecordShape<R, Field<R, M, Rules>, F...> array_record(Field<R, M, Rules> first, F... rest) {
    return {RecordLayout::ARRAY, first, rest...};
}
