/*
 * Encodes and decodes the room reply through one shape, CREATED, so both directions share the
 * field's name. Decoding takes the code in either type, and read() then applies the four-digit
 * check.
 */
#include "api/room_created.h"

#include "api/api_fields.h"
#include "api/api_json.h"
#include "engine/core/record_shape.h"

namespace {

Value code_to(const std::string& code) { return Value(code); }

// Some servers send the code as a number; its decimal form is checked like a text.
bool code_from(const Value& v, std::string& out) {
    if (const std::string* text = v.as_text()) {
        out = *text;
    } else if (v.type() == Value::Type::INT) {
        // 1234 becomes "1234" and passes read(); 12345 becomes "12345" and is refused there.
        out = std::to_string(*v.as_int());
    }
    // True for other types too: the code stays empty, and has_code() turns it down later.
    return true;
}

constexpr auto CREATED = dict_record(field("code", &RoomCreated::code, rules::Custom<std::string>{&code_to, &code_from}));

}  // namespace

Value RoomCreated::to_value() const { return CREATED.encode(*this); }

std::optional<RoomCreated> RoomCreated::from_value(const Value& v) { return CREATED.decode(v); }

bool RoomCreated::has_code() const { return api_fields::is_room_code(code); }

std::string RoomCreated::body() const { return api_body(to_value()); }

std::optional<RoomCreated> RoomCreated::read(std::string_view body) {
    const auto v = api_object(body);
    auto got = v ? from_value(*v) : std::nullopt;
    if (!got || !got->has_code()) return std::nullopt;
    return got;
}
