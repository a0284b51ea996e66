/*
 * Checks network messages from bytes up to typed records: NetWire turns a name and arguments into
 * bytes and back, and each record's from_args accepts or refuses the arguments. Fixed tables cover
 * round trips and refusals, while seeded fuzz loops feed random and damaged messages to the same
 * decoders. InputCall::from_wire, which reads an input straight from bytes, is held against the
 * longer route through NetWire::decode and from_args. The two routes must agree on every input
 * from_wire accepts, so a change to the rules of one has to be made in the other.
 */
#include "net/net_messages.h"

#include <gtest/gtest.h>

#include "net/peer_guard.h"
#include "round/value_dice.h"

namespace {

// Player 2 is listed without a profile, so the round trip also covers a lobby where not every
// player has one.
Value::Array lobby_args() {
    LobbyCall l;
    l.players = {1, 2, 5};
    PeerProfile p;
    p.name = "ANA";
    p.team = 2;
    l.profiles = {{1, p}, {5, p}};
    return l.to_args();
}

}  // namespace

TEST(NetWire, ACallRoundTripsThroughTheCodec) {
    const auto bytes = NetWire::encode(calls::SET_TEAM, {Value(2)});
    const auto call = NetWire::decode(bytes, CodecLimits{});
    ASSERT_TRUE(call);
    // The name is spelled out rather than taken from calls::SET_TEAM, so changing the constant,
    // and with it the wire, fails here.
    EXPECT_EQ(call->name, "set_team");
    EXPECT_EQ(call->args, Value::Array{Value(2)});
}

TEST(NetWire, AnythingButANamedArrayIsRefused) {
    // Covers each way to miss the form: no array at all, an empty array, a first element that is
    // not text, an empty name, a name of 40 characters, and a dictionary that has the right word
    // only as a key.
    const std::vector<Value> bad = {Value(), Value(3), Value(Value::Array{}), Value(Value::Array{Value(1)}),
                                    Value(Value::Array{Value("")}), Value(Value::Array{Value(std::string(40, 'x'))}),
                                    Value(Value::Dict{{"hello", 1}})};
    for (const Value& v : bad) EXPECT_FALSE(NetWire::decode(ValueCodec::encode(v), CodecLimits{}));
    CodecLimits small;
    // The 20 characters of text alone exceed 8 bytes, so this call is refused for size although
    // its form is right.
    small.max_bytes = 8;
    EXPECT_FALSE(NetWire::decode(NetWire::encode(calls::HELLO, {Value(std::string(20, 'x'))}), small));
}

TEST(NetCallRecords, EachRoundTrips) {
    HelloCall h{"zibo-net-16", {}};
    h.profile.name = "ANA";
    h.profile.color = 4;
    const auto h2 = HelloCall::from_args(h.to_args());
    ASSERT_TRUE(h2);
    EXPECT_EQ(h2->version, "zibo-net-16");
    // Profiles are compared through to_value, so this sees just the fields that to_value writes.
    EXPECT_EQ(h2->profile.to_value(), h.profile.to_value());

    const auto l = LobbyCall::from_args(lobby_args());
    ASSERT_TRUE(l);
    EXPECT_EQ(l->players, (std::vector<int>{1, 2, 5}));
    ASSERT_EQ(l->profiles.size(), 2u);
    // The profile list has its own index: entry 1 belongs to peer 5, not to the second player, who
    // has none.
    EXPECT_EQ(l->profiles[1].first, 5);
    EXPECT_EQ(l->profiles[1].second.team, 2);

    PeerInput in;
    // Both numbers are exact in binary and the stick is about 0.56 long, under the limit of 1, so
    // it comes back unchanged.
    in.move = {0.25f, -0.5f};
    in.jump = 4;
    in.push = 1;
    in.crouch = true;
    const auto i2 = InputCall::from_args(InputCall{7, in, 41}.to_args());
    ASSERT_TRUE(i2);
    EXPECT_EQ(i2->seq, 7);
    EXPECT_EQ(i2->input.to_value(), in.to_value());
    EXPECT_EQ(i2->snap_ack, 41);
    const auto plain = InputCall::from_args({Value(8), in.to_value()});
    ASSERT_TRUE(plain) << "an input without an acknowledgement acknowledges nothing";
    // So -1 is the value for no acknowledgement, and the smallest one a message may carry: the
    // table of malformed calls expects -2 to be refused.
    EXPECT_EQ(plain->snap_ack, -1);

    const auto s2 = SnapCall::from_args(SnapCall{3, Value(Value::Array{Value(1)})}.to_args());
    ASSERT_TRUE(s2);
    EXPECT_EQ(s2->seq, 3);
}

TEST(NetCallRecords, MalformedArgumentsAreRefused) {
    struct Case {
        const char* name;
        bool refused;
    };
    auto lobby_with = [](Value ids, Value profs) { return LobbyCall::from_args({std::move(ids), std::move(profs)}); };
    using A = Value::Array;
    // Each decoder runs while this table is built, and the stored flag is true when it refused.
    // Many entries sit just past a limit: nine distinct players where eight fit, a text of 9 bytes
    // against a maximum of 8, 16 against a range of 0 to 15. An entry that repeats a peer or names
    // an unlisted one is well formed otherwise, so it tests that rule and not the types.
    const std::vector<std::pair<const char*, bool>> cases = {
        {"hello without a version", !HelloCall::from_args({})},
        {"hello with a number for a version", !HelloCall::from_args({Value(16)})},
        {"hello with a long version", !HelloCall::from_args({Value(std::string(64, 'v'))})},
        {"hello with too many fields", !HelloCall::from_args(A(8, Value(1)))},
        {"lobby of nine", !lobby_with(Value(A{1, 2, 3, 4, 5, 6, 7, 8, 9}), Value(A{}))},
        {"lobby with a peer twice", !lobby_with(Value(A{1, 2, 2}), Value(A{}))},
        {"lobby with peer 0", !lobby_with(Value(A{0}), Value(A{}))},
        {"lobby with a huge peer", !lobby_with(Value(A{Value(int64_t{1} << 40)}), Value(A{}))},
        {"lobby with a real peer", !lobby_with(Value(A{Value(1.5)}), Value(A{}))},
        {"lobby profile of an unlisted peer", !lobby_with(Value(A{1}), Value(A{Value(A{Value(2), Value(Value::Dict{})})}))},
        {"lobby profile twice", !lobby_with(Value(A{1}), Value(A{Value(A{Value(1), Value(Value::Dict{})}),
                                                                  Value(A{Value(1), Value(Value::Dict{})})}))},
        {"lobby profile not a dictionary", !lobby_with(Value(A{1}), Value(A{Value(A{Value(1), Value(3)})}))},
        {"input with a negative number", !InputCall::from_args({Value(-1), PeerInput{}.to_value()})},
        {"input with a NaN stick",
         !InputCall::from_args({Value(1), Value(Value::Dict{{"move", glm::vec2(NAN, 0.0f)}})})},
        {"input acknowledging below -1", !InputCall::from_args({Value(1), PeerInput{}.to_value(), Value(-2)})},
        {"input acknowledging a text", !InputCall::from_args({Value(1), PeerInput{}.to_value(), Value("7")})},
        {"input with four fields", !InputCall::from_args({Value(1), PeerInput{}.to_value(), Value(1), Value(1)})},
        {"snap that is no array", !SnapCall::from_args({Value(1), Value(3)})},
        {"event without a tag", !call_args::event({Value(A{Value(1)})})},
        {"empty event", !call_args::event({Value(A{})})},
        {"event too long", !call_args::event({Value(A(65, Value("x")))})},
        {"text that is empty", !call_args::text({Value("")}, 8)},
        {"text too long", !call_args::text({Value("123456789")}, 8)},
        {"whole out of range", !call_args::whole({Value(16)}, 0, 15)},
        {"whole that is a real", !call_args::whole({Value(1.5)}, 0, 15)},
        {"two arguments for one", !call_args::any({Value(1), Value(2)})},
        {"an argument for none", !call_args::none({Value(1)})},
    };
    for (const auto& [name, refused] : cases) {
        // All entries share one expectation, so the trace is what names the failing case.
        SCOPED_TRACE(name);
        EXPECT_TRUE(refused);
    }
}

TEST(NetCallRecordsFuzz, RandomBytesAndMutatedCallsNeverBreakTheDecoders) {
    // A fixed seed gives the same inputs on every run, so a failure at some i can be repeated.
    fuzz_test::ValueDice dice(47600);
    const std::vector<std::pair<std::string_view, Value::Array>> valid = {
        {calls::HELLO, HelloCall{"zibo-net-16", {}}.to_args()},
        {calls::LOBBY, lobby_args()},
        {calls::INPUT, InputCall{3, PeerInput{}}.to_args()},
        {calls::SNAP, SnapCall{3, Value(Value::Array{Value(1), Value(Value::Floats{1.0f, 2.0f})})}.to_args()},
        {calls::EVENT, {Value(Value::Array{Value("bomb"), Value(1)})}},
        {calls::VOTE_IN, {Value(2)}},
    };
    for (int i = 0; i < 6000; ++i) {
        const auto& [name, args] = valid[static_cast<size_t>(i) % valid.size()];
        std::vector<uint8_t> bytes;
        // Three kinds of input by turns: pure noise, a valid message with a few bytes overwritten,
        // and a valid value changed before it is encoded. Noise mostly tests NetWire::decode,
        // while the changed values stay well encoded and so get further, to the record decoders.
        if (i % 3 == 0) {
            bytes.resize(dice.below(64));
            for (uint8_t& b : bytes) b = static_cast<uint8_t>(dice.gen());
        } else if (i % 3 == 1) {
            bytes = NetWire::encode(name, args);
            // Overwrites one to four bytes. The same place can be hit twice or receive the byte it
            // already had, so the message may even stay valid. The empty check keeps below from
            // being asked for a number under 0.
            for (int k = 1 + static_cast<int>(dice.below(4)); k > 0 && !bytes.empty(); --k) {
                bytes[dice.below(static_cast<uint32_t>(bytes.size()))] = static_cast<uint8_t>(dice.gen());
            }
        } else {
            Value whole(args);
            dice.mutate(whole);
            const Value::Array* a = whole.as_array();
            // Mutation can replace the outer array itself with another type; that value is then
            // wrapped as a single argument, since encode needs an array.
            bytes = NetWire::encode(name, a ? *a : Value::Array{whole});
        }
        const auto call = NetWire::decode(bytes, CodecLimits{});
        // Refusal is a fine outcome for damaged bytes; only what decodes has to keep the limits
        // below.
        if (!call) continue;
        // Every decoder either refuses or gives a record inside its limits.
        if (auto h = HelloCall::from_args(call->args)) {
            EXPECT_LE(h->version.size(), calls::VERSION_BYTES_MAX);
            EXPECT_LE(h->profile.name.size(), 8u);
            EXPECT_GE(h->profile.team, 0);
            EXPECT_LE(h->profile.team, 2);
        }
        if (auto l = LobbyCall::from_args(call->args)) {
            EXPECT_LE(l->players.size(), 8u);
            for (int p : l->players) EXPECT_GE(p, 1);
        }
        if (auto in = InputCall::from_args(call->args)) {
            EXPECT_GE(in->seq, 0);
            // Measured in double with a small margin, because a stick shortened in float may end
            // up a hair longer than 1.
            EXPECT_LE(glm::length(glm::dvec2(in->input.move)), 1.0 + 1e-6);
        }
        if (auto s = SnapCall::from_args(call->args)) {
            EXPECT_TRUE(s->data.as_array());
        }
        if (auto e = call_args::event(call->args)) {
            // An accepted event has at least its tag. If an empty one got through, at would throw
            // and fail the test.
            EXPECT_TRUE(e->at(0).as_text());
        }
        if (auto w = call_args::whole(call->args, 0, 15)) {
            EXPECT_LE(*w, 15);
        }
    }
}

namespace {

// The whole decoder's verdict on an input message, as the host took it before.
std::optional<InputCall> whole_input(std::span<const uint8_t> bytes, const CodecLimits& limits) {
    const auto call = NetWire::decode(bytes, limits);
    // from_args sees only the arguments, so the name must be compared here; otherwise another call
    // with fitting arguments would pass as an input.
    if (!call || call->name != calls::INPUT) return std::nullopt;
    return InputCall::from_args(call->args);
}

// Two refusals count as the same. The ASSERT leaves only this helper, not the calling test, but it
// does so before either value is read.
void expect_same(const std::optional<InputCall>& a, const std::optional<InputCall>& b) {
    ASSERT_EQ(a.has_value(), b.has_value());
    if (!a) return;
    EXPECT_EQ(a->seq, b->seq);
    EXPECT_EQ(a->snap_ack, b->snap_ack);
    // An exact comparison: both routes must shorten a stick with the same rounding. A NaN would
    // fail here even against itself, so neither route may let one through.
    EXPECT_EQ(a->input.move, b->input.move);
    EXPECT_EQ(a->input.jump, b->input.jump);
    EXPECT_EQ(a->input.dive, b->input.dive);
    EXPECT_EQ(a->input.push, b->input.push);
    EXPECT_EQ(a->input.crouch, b->input.crouch);
}

}  // namespace

TEST(InputCallWire, ReadsInputsInPlaceAsTheWholeDecoderDoes) {
    PeerInput in;
    in.move = {0.25f, -0.5f};
    in.jump = 3;
    in.dive = 1;
    in.push = 7;
    in.crouch = true;
    PeerInput long_stick;
    // Length 5, so both routes have to shorten it.
    long_stick.move = {3.0f, 4.0f};
    using D = Value::Dict;
    struct Case {
        const char* what;
        Value::Array args;
        bool read_in_place;
        bool taken;
    };
    // The last flag is the whole decoder's verdict, the one before it says whether from_wire
    // handles the form itself. Missing press counts and unknown fields are accepted, but a missing
    // stick is not. A field that is present with the wrong type refuses the input, as the jump
    // given as true shows.
    const Case cases[] = {
        {"as the client sends it", InputCall{12, in, 9}.to_args(), true, true},
        {"without an acknowledgement", {Value(5), in.to_value()}, true, true},
        {"a stick longer than 1, shortened", InputCall{1, long_stick, -1}.to_args(), true, true},
        {"presses missing", {Value(2), Value(D{{"move", Value(glm::vec2(0.0f, 1.0f))}})}, true, true},
        {"an unknown field", {Value(2), Value(D{{"move", Value(glm::vec2(1.0f))}, {"zz", Value(1.5)}})}, true, true},
        {"the stick missing", {Value(2), Value(D{{"jump", Value(4)}})}, true, false},
        {"a press count of the wrong type",
         {Value(2), Value(D{{"jump", Value(true)}, {"move", Value(glm::vec2(0.0f))}})},
         true,
         false},
        {"a NaN stick", {Value(1), Value(D{{"move", Value(glm::vec2(NAN, 0.0f))}})}, false, false},
        {"a negative number", {Value(-1), in.to_value()}, true, false},
        {"an acknowledgement below -1", {Value(1), in.to_value(), Value(-2)}, true, false},
        {"an acknowledgement as text", {Value(1), in.to_value(), Value("7")}, false, false},
        {"four arguments", {Value(1), in.to_value(), Value(1), Value(1)}, false, false},
        {"the controls as an array", {Value(1), Value(Value::Array{Value(1)})}, false, false},
        {"a text field", {Value(1), Value(D{{"crouch", Value("yes")}})}, false, false},
    };
    const CodecLimits limits;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = NetWire::encode(calls::INPUT, c.args);
        const auto fast = InputCall::from_wire(bytes, limits);
        const auto whole = whole_input(bytes, limits);
        // Checks the table against the whole decoder first, so a wrong expectation is not mistaken
        // for a fault of from_wire.
        EXPECT_EQ(whole.has_value(), c.taken);
        // Read in place means a verdict: taken or refused as the whole decoder would.
        if (c.read_in_place && c.taken) expect_same(fast, whole);
        // For an input that must not be taken, from_wire has to come back empty, whichever way it
        // got there.
        if (!c.taken) {
            EXPECT_FALSE(fast);
        }
    }
    // Another call, or an input under another name, is never read as an input.
    EXPECT_FALSE(InputCall::from_wire(NetWire::encode(calls::VOTE_IN, {Value(2)}), limits));
    // The arguments are valid, so the name alone must cause the refusal; a reader that compared
    // just the beginning of the name could let this through.
    EXPECT_FALSE(InputCall::from_wire(NetWire::encode("inputs", InputCall{1, in, 1}.to_args()), limits));
}

TEST(InputCallWireFuzz, WhatIsReadInPlaceIsWhatTheWholeDecoderGives) {
    fuzz_test::ValueDice dice(47602);
    PeerInput in;
    // The stick is right at the limit of 1, so a damaged byte can easily push it over and bring
    // the shortening into play.
    in.move = {0.6f, 0.8f};
    in.jump = 2;
    in.crouch = true;
    int read = 0;
    for (int i = 0; i < 6000; ++i) {
        std::vector<uint8_t> bytes;
        if (i % 2 == 0) {
            // The acknowledgement starts at -1 when i is 0, the lowest value allowed, and the
            // sequence number starts at 0.
            bytes = NetWire::encode(calls::INPUT, InputCall{i, in, i - 1}.to_args());
            for (int k = 1 + static_cast<int>(dice.below(3)); k > 0; --k) {
                bytes[dice.below(static_cast<uint32_t>(bytes.size()))] = static_cast<uint8_t>(dice.gen());
            }
        } else {
            // Mutates the arguments as values, so the bytes stay well encoded while types, fields
            // and counts go wrong.
            Value whole(InputCall{i, in, -1}.to_args());
            dice.mutate(whole);
            const Value::Array* a = whole.as_array();
            bytes = NetWire::encode(calls::INPUT, a ? *a : Value::Array{whole});
        }
        const auto fast = InputCall::from_wire(bytes, PeerGuard::client_limits());
        // The comparison goes one way: from_wire may turn down an input that the whole decoder
        // would take, but whatever it accepts must match.
        if (!fast) continue;
        ++read;
        // Uses the same limits as the call above, so a difference can only come from the reading
        // itself.
        expect_same(fast, whole_input(bytes, PeerGuard::client_limits()));
    }
    // Without this the test would pass if from_wire refused everything, since nothing would then
    // be compared. More than 100 of the 6000 inputs must be read.
    EXPECT_GT(read, 100);
}
