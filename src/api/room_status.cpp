/*
 * Carries the one-flag status reply to and from a Value through STATUS; read() first needs a JSON
 * object.
 */
#include "api/room_status.h"

#include "api/api_json.h"
#include "engine/core/record_shape.h"

namespace {

// Both faults read as false, so an unclear reply means "not ready yet" rather than an error.
constexpr auto STATUS =
    dict_record(field("ready", &RoomStatus::ready, rules::Flag{.missing = rules::Bad::DEFAULT, .wrong = rules::Bad::DEFAULT}));

}  // namespace

Value RoomStatus::to_value() const { return STATUS.encode(*this); }

std::optional<RoomStatus> RoomStatus::from_value(const Value& v) { return STATUS.decode(v); }

std::string RoomStatus::body() const { return api_body(to_value()); }

std::optional<RoomStatus> RoomStatus::read(std::string_view body) {
    const auto v = api_object(body);
    return v ? from_value(*v) : std::nullopt;
}
