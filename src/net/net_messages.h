#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"
#include "engine/net/value_codec.h"
#include "round/services/session_records.h"

// The remote calls between host and clients: their names, their argument records with the limits
// of every field, and the envelope every call travels in (an array of the name and the arguments,
// through the value codec). Each decoder refuses a whole call that breaks a limit.
namespace calls {

inline constexpr std::string_view HELLO = "hello";
inline constexpr std::string_view REFUSED = "refused";
inline constexpr std::string_view LOBBY = "lobby";
inline constexpr std::string_view SET_TEAM = "set_team";
inline constexpr std::string_view REQUEST_START = "request_start";
inline constexpr std::string_view LOAD_ROUND = "load_round";
inline constexpr std::string_view CLIENT_READY = "client_ready";
inline constexpr std::string_view INPUT = "input";
inline constexpr std::string_view SNAP = "snap";
inline constexpr std::string_view EVENT = "event";
inline constexpr std::string_view RESULTS = "results";
inline constexpr std::string_view VOTE_STATE = "vote_state";
inline constexpr std::string_view VOTE_IN = "vote_in";
inline constexpr std::string_view GO_LOBBY = "go_lobby";

// Peer ids the transports give; anything else in a record is refused.
inline constexpr int64_t PEER_ID_MAX = 1 << 20;
inline constexpr size_t ROOM_MAX = 8;
inline constexpr size_t VERSION_BYTES_MAX = 32;
inline constexpr size_t KIND_BYTES_MAX = 32;
inline constexpr size_t EVENT_ITEMS_MAX = 64;
inline constexpr int64_t VOTE_OPTION_MAX = 15;

}  // namespace calls

// One call as it came off the wire: its name and its arguments, not yet checked.
struct NetCall {
    std::string name;
    Value::Array args;
};

class NetWire {
public:
    [[nodiscard]] static std::vector<uint8_t> encode(std::string_view name, const Value::Array& args);
    // The snapshot call, the snapshot written where it lies rather than copied into the call.
    [[nodiscard]] static std::vector<uint8_t> encode_snap(int64_t seq, const Value& data);
    // Refuses what the codec refuses, and anything but an array that starts with a short name.
    [[nodiscard]] static std::optional<NetCall> decode(std::span<const uint8_t> bytes, const CodecLimits& limits,
                                                       DecodeError* error = nullptr);
};

struct HelloCall {
    std::string version;
    PeerProfile profile;

    Value::Array to_args() const;
    // Only the version must be a short text; the profile is cleaned from whatever came.
    static std::optional<HelloCall> from_args(const Value::Array& args);
};

struct LobbyCall {
    std::vector<int> players;
    std::vector<std::pair<int, PeerProfile>> profiles;

    Value::Array to_args() const;
    // At most 8 distinct peer ids in range; profiles only for listed peers, one each.
    static std::optional<LobbyCall> from_args(const Value::Array& args);
};

struct InputCall {
    int64_t seq = 0;
    PeerInput input;
    int64_t snap_ack = -1;  // the newest snapshot the client decoded

    Value::Array to_args() const;
    static std::optional<InputCall> from_args(const Value::Array& args);
    // A whole "input" call read in place from its wire form, as the encoder writes it, with the
    // checks of `NetWire::decode` and `from_args`; none for any other message, which then takes
    // that path (and gets its verdict there).
    static std::optional<InputCall> from_wire(std::span<const uint8_t> bytes, const CodecLimits& limits);
};

struct SnapCall {
    int64_t seq = 0;
    Value data;

    Value::Array to_args() const&;
    // The same, the snapshot moved in rather than copied.
    Value::Array to_args() &&;
    static std::optional<SnapCall> from_args(const Value::Array& args);
};

// Calls of one argument.
namespace call_args {

// A text of 1 to `max_bytes` bytes.
[[nodiscard]] std::optional<std::string> text(const Value::Array& args, size_t max_bytes);
// A whole number in lo..hi.
[[nodiscard]] std::optional<int64_t> whole(const Value::Array& args, int64_t lo, int64_t hi);
// Any one value (records the round checks itself).
[[nodiscard]] std::optional<Value> any(const Value::Array& args);
// A level event: an array of 1 to 64 items whose first is its tag, a text.
[[nodiscard]] std::optional<Value> event(const Value::Array& args);
// No argument at all.
[[nodiscard]] bool none(const Value::Array& args);

}  // namespace call_args
