#include "api/api_json.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace {

constexpr int DEPTH_MAX = 8;

Value from_json(const nlohmann::json& j, int depth) {
    if (depth > DEPTH_MAX) return {};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer() || j.is_number_unsigned()) {
        if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)) return {};
        return static_cast<int64_t>(j.get<int64_t>());
    }
    if (j.is_number_float()) return j.get<double>();
    if (j.is_string()) return j.get<std::string>();
    if (j.is_array()) {
        Value::Array a;
        for (const auto& e : j) a.push_back(from_json(e, depth + 1));
        return a;
    }
    if (j.is_object()) {
        Value::Dict d;
        for (auto it = j.begin(); it != j.end(); ++it) d[it.key()] = from_json(it.value(), depth + 1);
        return d;
    }
    return {};
}

nlohmann::json to_json(const Value& v) {
    switch (v.type()) {
        case Value::Type::NIL: return nullptr;
        case Value::Type::BOOL: return *v.as_bool();
        case Value::Type::INT: return *v.as_int();
        case Value::Type::REAL: {
            const auto r = v.as_real();  // JSON has no NaN or infinities
            return r ? nlohmann::json(*r) : nlohmann::json(nullptr);
        }
        case Value::Type::TEXT: return *v.as_text();
        case Value::Type::VEC2: {
            const auto p = v.as_vec2();
            return p ? nlohmann::json::array({p->x, p->y}) : nlohmann::json(nullptr);
        }
        case Value::Type::VEC3: {
            const auto p = v.as_vec3();
            return p ? nlohmann::json::array({p->x, p->y, p->z}) : nlohmann::json(nullptr);
        }
        case Value::Type::FLOATS: return *v.as_floats();
        case Value::Type::ARRAY: {
            nlohmann::json a = nlohmann::json::array();
            for (const Value& e : *v.as_array()) a.push_back(to_json(e));
            return a;
        }
        case Value::Type::DICT: {
            nlohmann::json d = nlohmann::json::object();
            for (const auto& [key, e] : *v.as_dict()) d[key] = to_json(e);
            return d;
        }
    }
    return nullptr;
}

}  // namespace

std::string api_body(const Value& v) {
    return to_json(v).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Value> api_object(std::string_view body) {
    const nlohmann::json j = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return from_json(j, 0);
}
