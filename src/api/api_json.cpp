/*
 * Parses an answer, insists on an object at the top, then copies the tree recursively into the
 * engine's Value.
 */
#include "api/api_json.h"

#include <cstdint>

#include <nlohmann/json.hpp>

namespace {

constexpr int DEPTH_MAX = 8;

Value from_json(const nlohmann::json& j, int depth) {
    // The top object is depth 0, so a value at depth 8 is still read and one at depth 9 becomes
    // nil.
    if (depth > DEPTH_MAX) return {};
    if (j.is_boolean()) return j.get<bool>();
    if (j.is_number_integer() || j.is_number_unsigned()) {
        // Checked before the signed read below, which would turn 2^63 into a negative number.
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

}  // namespace

std::optional<Value> api_object(std::string_view body) {
    // The last argument turns exceptions off: bad JSON comes back as a discarded value.
    const nlohmann::json j = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return from_json(j, 0);
}
