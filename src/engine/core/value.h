#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

// The engine's dynamic value: what records convert to and from, and what the network codec
// carries. Readers never throw: a wrong type reads as empty.
class Value {
public:
    using Array = std::vector<Value>;
    using Dict = std::map<std::string, Value, std::less<>>;
    using Floats = std::vector<float>;

    enum class Type { NIL, BOOL, INT, REAL, TEXT, VEC2, VEC3, FLOATS, ARRAY, DICT };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : _v(b) {}
    Value(int i) : _v(static_cast<int64_t>(i)) {}
    Value(int64_t i) : _v(i) {}
    Value(uint32_t i) : _v(static_cast<int64_t>(i)) {}
    Value(double d) : _v(d) {}
    Value(float f) : _v(static_cast<double>(f)) {}
    Value(const char* s) : _v(std::string(s)) {}
    Value(std::string s) : _v(std::move(s)) {}
    Value(std::string_view s) : _v(std::string(s)) {}
    Value(glm::vec2 v) : _v(v) {}
    Value(glm::vec3 v) : _v(v) {}
    Value(Floats f) : _v(std::move(f)) {}
    Value(Array a) : _v(std::move(a)) {}
    Value(Dict d) : _v(std::move(d)) {}

    Type type() const { return static_cast<Type>(_v.index()); }
    bool is_nil() const { return type() == Type::NIL; }
    bool is_number() const { return type() == Type::INT || type() == Type::REAL; }

    std::optional<bool> as_bool() const;
    // Ints, and reals that hold a whole number in range.
    std::optional<int64_t> as_int() const;
    // Ints or finite reals (NaN and infinities read as empty).
    std::optional<double> as_real() const;
    const std::string* as_text() const { return std::get_if<std::string>(&_v); }
    std::optional<glm::vec2> as_vec2() const;  // finite components only
    std::optional<glm::vec3> as_vec3() const;
    const Floats* as_floats() const { return std::get_if<Floats>(&_v); }
    const Array* as_array() const { return std::get_if<Array>(&_v); }
    const Dict* as_dict() const { return std::get_if<Dict>(&_v); }
    Array* as_array() { return std::get_if<Array>(&_v); }
    Dict* as_dict() { return std::get_if<Dict>(&_v); }

    // Dictionary member or nil.
    const Value& operator[](std::string_view key) const;
    // Array element or nil.
    const Value& at(size_t index) const;
    size_t size() const;

    bool operator==(const Value& other) const = default;

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, glm::vec2, glm::vec3, Floats, Array, Dict> _v;
};
