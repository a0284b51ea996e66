/*
 * Converts the calls between host and client to bytes and back, and checks their arguments. Going
 * out, a record's to_args gives the argument array and NetWire::encode puts the name before it.
 * Coming in, NetWire::decode splits the envelope and a from_args or call_args function checks the
 * rest, giving nothing at all if one field is bad. Input calls have a shorter way,
 * InputCall::from_wire, which ends in the same checks as from_args.
 */
#include "net/net_messages.h"

#include <algorithm>
#include <array>

#include "engine/net/value_writer.h"

namespace {

constexpr size_t NAME_BYTES_MAX = 32;

// Profiles travel as dictionaries; everything in them is cleaned on the way in.
std::optional<PeerProfile> profile_of(const Value& v) { return PeerProfile::from_value(v); }

}  // namespace

std::vector<uint8_t> NetWire::encode(std::string_view name, const Value::Array& args) {
    ValueWriter w;
    w.array(args.size() + 1);
    w.text(name);
    for (const Value& a : args) w.value(a);
    return w.take();
}

// Must write the same layout as encode would for the name and two arguments, because decode reads
// both: three items, the name, the sequence number, the snapshot.
std::vector<uint8_t> NetWire::encode_snap(int64_t seq, const Value& data) {
    ValueWriter w;
    w.array(3);
    w.text(calls::SNAP);
    w.value(Value(seq));
    w.value(data);
    return w.take();
}

std::optional<NetCall> NetWire::decode(std::span<const uint8_t> bytes, const CodecLimits& limits, DecodeError* error) {
    auto v = ValueCodec::decode(bytes, limits, error);
    if (!v) return std::nullopt;
    Value::Array* all = v->as_array();
    // These refusals leave the codec's error at OK, which is how callers tell a wrong envelope
    // from bytes that could not be decoded.
    if (!all || all->empty()) return std::nullopt;
    const std::string* name = (*all)[0].as_text();
    if (!name || name->empty() || name->size() > NAME_BYTES_MAX) return std::nullopt;
    NetCall call;
    call.name = *name;
    // Moves the arguments out of the decoded value, skipping the name. With only a name in the
    // array the range is empty, and so are the arguments.
    call.args.assign(std::make_move_iterator(all->begin() + 1), std::make_move_iterator(all->end()));
    return call;
}

Value::Array HelloCall::to_args() const {
    const Value whole = profile.to_value();
    // The order is the contract with KEYS in from_args, which names the fields by position.
    return {Value(version), Value(profile.name), Value(profile.color), Value(profile.skin), Value(profile.team),
            whole["look"]};
}

std::optional<HelloCall> HelloCall::from_args(const Value::Array& args) {
    // Six is the version plus the five KEYS, so the last index used below is KEYS[4]. A shorter
    // hello simply leaves out the later keys.
    if (args.empty() || args.size() > 6) return std::nullopt;
    const std::string* version = args[0].as_text();
    if (!version || version->size() > calls::VERSION_BYTES_MAX) return std::nullopt;
    Value::Dict d;
    static constexpr std::string_view KEYS[] = {"name", "color", "skin", "team", "look"};
    for (size_t i = 1; i < args.size(); ++i) d.emplace(std::string(KEYS[i - 1]), args[i]);
    auto profile = profile_of(Value(std::move(d)));
    if (!profile) return std::nullopt;
    return HelloCall{*version, std::move(*profile)};
}

Value::Array LobbyCall::to_args() const {
    Value::Array ids;
    for (int p : players) ids.emplace_back(p);
    Value::Array profs;
    for (const auto& [peer, prof] : profiles) profs.emplace_back(Value::Array{Value(peer), prof.to_value()});
    return {Value(std::move(ids)), Value(std::move(profs))};
}

std::optional<LobbyCall> LobbyCall::from_args(const Value::Array& args) {
    if (args.size() != 2) return std::nullopt;
    const Value::Array* ids = args[0].as_array();
    const Value::Array* profs = args[1].as_array();
    // Since every profile needs its own listed peer, more profiles than ids can be refused before
    // any is read.
    if (!ids || !profs || ids->size() > calls::ROOM_MAX || profs->size() > ids->size()) return std::nullopt;
    LobbyCall out;
    for (const Value& v : *ids) {
        const auto id = v.as_int();
        // The range is checked on the 64-bit value, so the cast to int below cannot cut it.
        if (!id || *id < 1 || *id > calls::PEER_ID_MAX) return std::nullopt;
        const int peer = static_cast<int>(*id);
        if (std::find(out.players.begin(), out.players.end(), peer) != out.players.end()) return std::nullopt;
        out.players.push_back(peer);
    }
    for (const Value& v : *profs) {
        if (v.size() != 2 || !v.as_array()) return std::nullopt;
        const auto id = v.at(0).as_int();
        // A match in the players list proves that the id is in range, so the cast is fine here
        // too. With players 1 and 5, a profile for 7 or a second one for 5 refuses the whole call.
        if (!id || std::find(out.players.begin(), out.players.end(), *id) == out.players.end()) return std::nullopt;
        const int peer = static_cast<int>(*id);
        const bool twice = std::any_of(out.profiles.begin(), out.profiles.end(),
                                       [peer](const auto& e) { return e.first == peer; });
        auto prof = profile_of(v.at(1));
        if (twice || !prof) return std::nullopt;
        out.profiles.emplace_back(peer, std::move(*prof));
    }
    return out;
}

Value::Array InputCall::to_args() const { return {Value(seq), input.to_value(), Value(snap_ack)}; }

namespace {

// The checks of an input call's arguments once its controls are read; `ack` null when not sent.
std::optional<InputCall> input_call(const Value& seq_value, const std::optional<PeerInput>& in, const Value* ack_value) {
    const auto seq = seq_value.as_int();
    if (!seq || *seq < 0 || !in) return std::nullopt;
    const auto ack = ack_value ? ack_value->as_int() : std::optional<int64_t>(-1);
    if (!ack || *ack < -1) return std::nullopt;
    return InputCall{*seq, *in, *ack};
}

// Controls of more fields than this take the whole decoder.
constexpr size_t INPUT_FIELDS_MAX = 8;

}  // namespace

std::optional<InputCall> InputCall::from_args(const Value::Array& args) {
    if (args.size() != 2 && args.size() != 3) return std::nullopt;
    return input_call(args[0], PeerInput::from_value(args[1]), args.size() == 3 ? &args[2] : nullptr);
}

std::optional<InputCall> InputCall::from_wire(std::span<const uint8_t> bytes, const CodecLimits& limits) {
    ValueCursor at(bytes, limits);
    size_t items = 0;
    std::string_view name;
    Value seq;
    size_t count = 0;
    // The reads advance one cursor, so their order is the wire order: name, sequence number,
    // controls, then an optional ack. The count is checked here because it bounds the writes into
    // the fixed array below.
    if (!at.array(items) || (items != 3 && items != 4) || !at.text(name) || name != calls::INPUT || !at.scalar(seq) ||
        !at.dict(count) || count > INPUT_FIELDS_MAX) {
        return std::nullopt;
    }
    std::array<std::pair<std::string_view, Value>, INPUT_FIELDS_MAX> fields;
    for (size_t i = 0; i < count; ++i) {
        if (!at.key(fields[i].first) || !at.scalar(fields[i].second)) return std::nullopt;
    }
    Value ack;
    if (items == 4 && !at.scalar(ack)) return std::nullopt;
    // Bytes left over mean this is not exactly one input call, so the whole decoder has to judge
    // it.
    if (!at.at_end()) return std::nullopt;
    return input_call(seq, PeerInput::from_fields({fields.data(), count}), items == 4 ? &ack : nullptr);
}

Value::Array SnapCall::to_args() const& { return {Value(seq), data}; }

Value::Array SnapCall::to_args() && {
    // Built by hand because an initializer list would copy the snapshot. Afterwards this record's
    // data is moved from and must not be read.
    Value::Array args;
    args.reserve(2);
    args.emplace_back(seq);
    args.push_back(std::move(data));
    return args;
}

std::optional<SnapCall> SnapCall::from_args(const Value::Array& args) {
    if (args.size() != 2) return std::nullopt;
    const auto seq = args[0].as_int();
    // Looks no deeper than the outer array; the contents of the snapshot are not checked here.
    if (!seq || *seq < 0 || !args[1].as_array()) return std::nullopt;
    return SnapCall{*seq, args[1]};
}

namespace call_args {

std::optional<std::string> text(const Value::Array& args, size_t max_bytes) {
    if (args.size() != 1) return std::nullopt;
    const std::string* s = args[0].as_text();
    if (!s || s->empty() || s->size() > max_bytes) return std::nullopt;
    return *s;
}

std::optional<int64_t> whole(const Value::Array& args, int64_t lo, int64_t hi) {
    if (args.size() != 1) return std::nullopt;
    const auto n = args[0].as_int();
    // Both ends are included, so with 0 and 15 the values 0 and 15 pass and 16 is refused.
    if (!n || *n < lo || *n > hi) return std::nullopt;
    return n;
}

std::optional<Value> any(const Value::Array& args) {
    if (args.size() != 1) return std::nullopt;
    return args[0];
}

std::optional<Value> event(const Value::Array& args) {
    if (args.size() != 1) return std::nullopt;
    const Value::Array* items = args[0].as_array();
    // The empty check must stand before the look at the first item, which would otherwise not
    // exist.
    if (!items || items->empty() || items->size() > calls::EVENT_ITEMS_MAX || !(*items)[0].as_text()) {
        return std::nullopt;
    }
    return args[0];
}

bool none(const Value::Array& args) { return args.empty(); }

}  // namespace call_args
