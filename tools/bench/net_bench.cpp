// Cost of decoding the two messages a network round sends most (a snapshot of eight racers of 13
// floats each, and one client input), and a fuzz run of the decoder over mutated copies of valid
// messages for a few seconds (the first argument, 1 to 600; 3 by default): every mutation must be
// refused or decoded, never crash, and a decoded one must encode again.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/random.h"
#include "engine/net/value_codec.h"
#include "net/net_messages.h"
#include "net/peer_guard.h"

namespace {

using Steady = std::chrono::steady_clock;
using Bytes = std::vector<uint8_t>;

constexpr int RACERS = 8;
constexpr int FLOATS_PER_RACER = 13;
constexpr int DECODES = 200000;
constexpr long MAX_SECONDS = 600;
constexpr size_t ERROR_KINDS = static_cast<size_t>(DecodeError::TRAILING_BYTES) + 1;

Value snapshot(Random& rng) {
    Value::Array racers;
    for (int r = 0; r < RACERS; ++r) {
        Value::Floats f;
        for (int i = 0; i < FLOATS_PER_RACER; ++i) f.push_back(static_cast<float>(rng.randf_range(-50.0, 50.0)));
        racers.emplace_back(std::move(f));
    }
    return Value(Value::Dict{{"call", Value("snap")},
                             {"args", Value(Value::Array{Value(Value::Dict{{"t", Value(41.25)},
                                                                           {"tick", Value(2475)},
                                                                           {"racers", Value(std::move(racers))}})})}});
}

Value input() {
    return Value(Value::Dict{{"call", Value("input")},
                             {"args", Value(Value::Array{Value(glm::vec2(0.7f, -0.7f)), Value(12), Value(3), Value(0)})}});
}

// Nanoseconds per reading of a client's input call as the room takes it: through the whole decoder
// and the argument records, or in place from the wire form.
template <class Read>
double input_cost(const Bytes& message, const Read& read) {
    size_t sink = 0;
    const auto t0 = Steady::now();
    for (int i = 0; i < DECODES; ++i) sink += read(message) ? 1 : 0;
    const double ns = std::chrono::duration<double, std::nano>(Steady::now() - t0).count() / DECODES;
    if (sink == 0) std::printf("(nothing read)\n");
    return ns;
}

// Nanoseconds per decode of one message.
double decode_cost(const Bytes& message) {
    size_t sink = 0;
    const auto t0 = Steady::now();
    for (int i = 0; i < DECODES; ++i) {
        const auto v = ValueCodec::decode(message);
        sink += v ? v->size() : 0;
    }
    const double ns = std::chrono::duration<double, std::nano>(Steady::now() - t0).count() / DECODES;
    if (sink == 0) std::printf("(nothing decoded)\n");
    return ns;
}

// One random change: a flipped byte, a byte put in or taken out, a cut, or a copied stretch.
Bytes mutate(const Bytes& valid, Random& rng) {
    Bytes b = valid;
    const int changes = 1 + static_cast<int>(rng.below(4));
    for (int c = 0; c < changes && !b.empty(); ++c) {
        const size_t at = rng.below(static_cast<uint32_t>(b.size()));
        switch (rng.below(5)) {
            case 0: b[at] = static_cast<uint8_t>(rng.next_u32()); break;
            case 1: b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), static_cast<uint8_t>(rng.next_u32())); break;
            case 2: b.erase(b.begin() + static_cast<std::ptrdiff_t>(at)); break;
            case 3: b.resize(at); break;
            default: {
                const size_t len = 1 + rng.below(static_cast<uint32_t>(std::min<size_t>(16, b.size() - at)));
                const Bytes stretch(b.begin() + static_cast<std::ptrdiff_t>(at),
                                    b.begin() + static_cast<std::ptrdiff_t>(at + len));
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(rng.below(static_cast<uint32_t>(b.size()))),
                         stretch.begin(), stretch.end());
            }
        }
    }
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    long seconds = 3;
    if (argc > 1) {
        char* end = nullptr;
        seconds = std::strtol(argv[1], &end, 10);
        if (end == argv[1] || *end != '\0' || seconds < 1 || seconds > MAX_SECONDS) {
            std::fprintf(stderr, "usage: net_bench [seconds of fuzzing, 1 to %ld]\n", MAX_SECONDS);
            return 2;
        }
    }
    Random rng(7);
    const Bytes snap = ValueCodec::encode(snapshot(rng));
    const Bytes in = ValueCodec::encode(input());
    std::printf("snapshot: %zu bytes, %.0f ns a decode\n", snap.size(), decode_cost(snap));
    std::printf("input:    %zu bytes, %.0f ns a decode\n", in.size(), decode_cost(in));
    PeerInput controls;
    controls.move = {0.7f, -0.7f};
    controls.jump = 12;
    controls.dive = 3;
    const Bytes call = NetWire::encode(calls::INPUT, InputCall{4321, controls, 4300}.to_args());
    const CodecLimits limits = PeerGuard::client_limits();
    const double whole = input_cost(call, [&](const Bytes& b) {
        const auto c = NetWire::decode(b, limits);
        return c && c->name == calls::INPUT && InputCall::from_args(c->args);
    });
    const double in_place = input_cost(call, [&](const Bytes& b) { return InputCall::from_wire(b, limits).has_value(); });
    std::printf("input call as a room reads it: %zu bytes, %.0f ns through the decoder, %.0f ns in place\n",
                call.size(), whole, in_place);

    const std::array<const Bytes*, 2> seeds = {&snap, &in};
    std::array<uint64_t, ERROR_KINDS> refused{};
    uint64_t tried = 0, decoded = 0, unstable = 0;
    const auto stop = Steady::now() + std::chrono::seconds(seconds);
    while (Steady::now() < stop) {
        for (int i = 0; i < 1000; ++i) {
            const Bytes b = mutate(*seeds[rng.below(2)], rng);
            DecodeError error = DecodeError::OK;
            const auto v = ValueCodec::decode(b, {}, &error);
            ++tried;
            if (!v) {
                ++refused[static_cast<size_t>(error)];
                continue;
            }
            ++decoded;
            // What decodes must survive a second trip unchanged.
            const auto again = ValueCodec::decode(ValueCodec::encode(*v));
            if (!again || !(*again == *v)) ++unstable;
        }
    }
    uint64_t refused_all = 0;
    for (uint64_t n : refused) refused_all += n;
    std::printf("fuzz: %llu mutated messages in %ld s: %llu refused, %llu decoded, %llu unstable\n",
                static_cast<unsigned long long>(tried), seconds, static_cast<unsigned long long>(refused_all),
                static_cast<unsigned long long>(decoded), static_cast<unsigned long long>(unstable));
    for (size_t e = 1; e < ERROR_KINDS; ++e) {
        if (refused[e] == 0) continue;
        const auto name = ValueCodec::error_name(static_cast<DecodeError>(e));
        std::printf("  %-16.*s %llu\n", static_cast<int>(name.size()), name.data(),
                    static_cast<unsigned long long>(refused[e]));
    }
    return unstable == 0 ? 0 : 1;
}
