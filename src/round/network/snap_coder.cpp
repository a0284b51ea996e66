#include "round/network/snap_coder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <span>

#include "round/network/bit_pack.h"

namespace {

constexpr size_t WIRE_ITEMS = 8;
constexpr int COUNT_BITS = 7;
constexpr int NET_COUNT_BITS = 13;
// No quantised number of a checked snapshot comes near this; a decoded one past it is refused.
constexpr int64_t FIELD_MAX = int64_t{1} << 40;

enum Field : size_t { PX, PY, PZ, YAW, PITCH, HEIGHT, FLAGS, FALLS, FINISH, FX, VX, VY, VZ };

// Rounded half away from zero, as llround does, without the library call for the usual sizes:
// the fraction of a double below 2^52 is exact.
int64_t rounded(double x) {
    if (!(std::fabs(x) < 0x1p52)) return std::llround(x);
    auto n = static_cast<int64_t>(x);
    const double fraction = x - static_cast<double>(n);
    if (fraction >= 0.5) ++n;
    if (fraction <= -0.5) --n;
    return n;
}

int64_t steps(float v, double step) { return rounded(static_cast<double>(v) / step); }
float value_of(int64_t q, double step) { return static_cast<float>(static_cast<double>(q) * step); }

SnapCoder::Fields fields_of(const SnapRacer& r) {
    using C = SnapCoder;
    return {steps(r.pos.x, C::POS_STEP),   steps(r.pos.y, C::POS_STEP),  steps(r.pos.z, C::POS_STEP),
            steps(r.yaw, C::ANGLE_STEP),   steps(r.pitch, C::ANGLE_STEP), std::max<int64_t>(1, steps(r.height, C::HEIGHT_STEP)),
            r.flags,                       r.falls,                       r.finish_idx,
            r.fx,                          steps(r.vel.x, C::VEL_STEP),   steps(r.vel.y, C::VEL_STEP),
            steps(r.vel.z, C::VEL_STEP)};
}

// The racer at the numbers a client decodes: the ones between whole steps are moved onto them.
void round_to(const SnapCoder::Fields& f, SnapRacer& r) {
    using C = SnapCoder;
    r.pos = {value_of(f[PX], C::POS_STEP), value_of(f[PY], C::POS_STEP), value_of(f[PZ], C::POS_STEP)};
    r.yaw = value_of(f[YAW], C::ANGLE_STEP);
    r.pitch = value_of(f[PITCH], C::ANGLE_STEP);
    r.height = value_of(f[HEIGHT], C::HEIGHT_STEP);
    r.vel = {value_of(f[VX], C::VEL_STEP), value_of(f[VY], C::VEL_STEP), value_of(f[VZ], C::VEL_STEP)};
}

// The racer's numbers as floats, in the order of the snapshot's racer block.
void write_floats(const SnapCoder::Fields& f, Value::Floats& out) {
    using C = SnapCoder;
    const double step[SnapRacer::FIELDS] = {C::POS_STEP, C::POS_STEP, C::POS_STEP, C::ANGLE_STEP, C::ANGLE_STEP,
                                            C::HEIGHT_STEP, 1, 1, 1, 1, C::VEL_STEP, C::VEL_STEP, C::VEL_STEP};
    for (size_t k = 0; k < SnapRacer::FIELDS; ++k) out.push_back(value_of(f[k], step[k]));
}

// What a racer's numbers are coded against: the base's, with the position carried along the
// base's velocity for the time between the two; zeros without a base racer.
SnapCoder::Fields reference(const SnapCoder::Coded* base, size_t i, double race_time) {
    SnapCoder::Fields ref{};
    if (!base || i >= base->racers.size()) return ref;
    ref = base->racers[i];
    const double dt = std::clamp(race_time - base->snap.race_time, 0.0, SnapCoder::PREDICT_MAX);
    for (size_t k = 0; k < 3; ++k) {
        const double moved = static_cast<double>(ref[VX + k]) * SnapCoder::VEL_STEP * dt;
        ref[PX + k] += rounded(moved / SnapCoder::POS_STEP);
    }
    return ref;
}

// A bit for a racer that changed; if it did, a bit for each field (one put for all), then the
// differences of the changed ones.
void put_racer(BitWriter& bits, const SnapCoder::Fields& f, const SnapCoder::Fields& ref) {
    uint64_t changed = 0;
    for (size_t k = 0; k < SnapRacer::FIELDS; ++k) changed |= uint64_t{f[k] != ref[k]} << k;
    if (changed == 0) {
        bits.put_bit(false);
        return;
    }
    bits.put(1 | changed << 1, 1 + static_cast<int>(SnapRacer::FIELDS));
    for (size_t k = 0; k < SnapRacer::FIELDS; ++k) {
        if ((changed >> k) & 1) bits.put_signed(f[k] - ref[k]);
    }
}

// Nil for a part the base holds the same.
template <typename T>
void unless_same(Value::Array& wire, const T& mine, const T* theirs) {
    if (theirs && mine == *theirs) {
        wire.emplace_back();
    } else {
        wire.emplace_back(mine);
    }
}

// A float's bits as a whole number in the float's order, so near values are near numbers.
int64_t ordered_bits(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    u = (u & 0x80000000u) ? ~u : (u | 0x80000000u);
    return static_cast<int64_t>(u);
}

float from_ordered(int64_t o) {
    auto u = static_cast<uint32_t>(o);
    u = (u & 0x80000000u) ? (u & 0x7FFFFFFFu) : ~u;
    float f = 0.0f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The level's numbers exactly, each against the base's at its place (0 past the base's end):
// a bit for each, and the difference of the changed ones. Most are unchanged: their zero bits
// go out together, each run with the bit of the changed one after it.
void put_net(BitWriter& bits, std::span<const float> now, std::span<const float> base) {
    bits.put(now.size(), NET_COUNT_BITS);
    int same = 0;  // unchanged ones not yet put
    for (size_t i = 0; i < now.size(); ++i) {
        const float was = i < base.size() ? base[i] : 0.0f;
        if (std::bit_cast<uint32_t>(now[i]) == std::bit_cast<uint32_t>(was)) {
            if (++same == 64) {
                bits.put(0, 64);
                same = 0;
            }
            continue;
        }
        bits.put(uint64_t{1} << same, same + 1);
        same = 0;
        bits.put_signed(ordered_bits(now[i]) - ordered_bits(was));
    }
    bits.put(0, same);
}

std::optional<Value::Floats> get_net(BitReader& bits, const Value::Floats* base) {
    const size_t n = bits.get(NET_COUNT_BITS);
    if (n > Snapshot::NET_STATE_MAX) return std::nullopt;
    Value::Floats out(n);
    for (size_t i = 0; i < n; ++i) {
        const float was = base && i < base->size() ? (*base)[i] : 0.0f;
        const int64_t o = ordered_bits(was) + (bits.get_bit() ? bits.get_signed() : 0);
        if (o < 0 || o > int64_t{0xFFFFFFFF}) return std::nullopt;
        out[i] = from_ordered(o);
    }
    return out;
}

}  // namespace

SnapCoder::Coded SnapCoder::quantise(Snapshot s, int64_t seq) {
    Coded c;
    c.seq = seq;
    c.racers.reserve(s.racers.size());
    for (SnapRacer& r : s.racers) {
        c.racers.push_back(fields_of(r));
        round_to(c.racers.back(), r);
    }
    c.snap = std::move(s);
    return c;
}

Value SnapCoder::encode(const Coded& s, const Coded* base) {
    BitWriter bits;
    bits.put(s.racers.size(), COUNT_BITS);
    for (size_t i = 0; i < s.racers.size(); ++i) put_racer(bits, s.racers[i], reference(base, i, s.snap.race_time));
    put_net(bits, s.snap.net_state, base ? std::span<const float>(base->snap.net_state) : std::span<const float>());
    const Snapshot& n = s.snap;
    // Built in place: an initialiser list would copy every item once more.
    Value::Array wire;
    wire.reserve(WIRE_ITEMS);
    wire.emplace_back(s.seq);
    wire.emplace_back(base ? base->seq : -1);
    wire.emplace_back(n.round_no);
    wire.emplace_back(n.race_time);
    wire.emplace_back(n.state);
    unless_same(wire, n.first_finish_t, base ? &base->snap.first_finish_t : nullptr);
    wire.emplace_back(bits.words());
    unless_same(wire, n.level, base ? &base->snap.level : nullptr);
    return Value(std::move(wire));
}

std::optional<int64_t> SnapCoder::base_of(const Value& wire) {
    const Value::Array* a = wire.as_array();
    if (!a || a->size() != WIRE_ITEMS) return std::nullopt;
    const auto b = (*a)[1].as_int();
    if (!b || *b < -1) return std::nullopt;
    return b;
}

std::optional<SnapCoder::Coded> SnapCoder::decode(const Value& wire, const Coded* base) {
    const auto base_seq = base_of(wire);
    if (!base_seq) return std::nullopt;
    if (*base_seq < 0) {
        base = nullptr;
    } else if (!base || base->seq != *base_seq) {
        return std::nullopt;
    }
    const Value::Array& a = *wire.as_array();
    const auto seq = a[0].as_int();
    const auto race_time = a[3].as_real();
    const Value::Array* words = a[6].as_array();
    if (!seq || *seq < 0 || (base && *seq <= base->seq) || !race_time || !std::isfinite(*race_time) || !words) {
        return std::nullopt;
    }
    // A missing part is the base's; only a coded snapshot may leave one out.
    const Value first = a[5].is_nil() && base ? Value(base->snap.first_finish_t) : a[5];
    const Value level = a[7].is_nil() && base ? Value(base->snap.level) : a[7];

    auto reader = BitReader::from(*words);
    if (!reader) return std::nullopt;
    const size_t count = reader->get(COUNT_BITS);
    if (count > Snapshot::RACERS_MAX) return std::nullopt;
    Coded c;
    c.seq = *seq;
    Value::Floats block;
    for (size_t i = 0; i < count; ++i) {
        Fields f = reference(base, i, *race_time);
        if (reader->get_bit()) {
            bool changed[SnapRacer::FIELDS];
            for (bool& b : changed) b = reader->get_bit();
            for (size_t k = 0; k < SnapRacer::FIELDS; ++k) {
                if (changed[k]) f[k] += reader->get_signed();
                if (f[k] <= -FIELD_MAX || f[k] >= FIELD_MAX) return std::nullopt;
            }
        }
        c.racers.push_back(f);
        write_floats(f, block);
    }
    auto net = get_net(*reader, base ? &base->snap.net_state : nullptr);
    if (!net || !reader->ok()) return std::nullopt;
    auto snap = Snapshot::from_value(Value(
        Value::Array{a[2], Value(*race_time), a[4], first, Value(std::move(block)), Value(std::move(*net)), level}));
    if (!snap || snap->racers.size() != count) return std::nullopt;
    c.snap = std::move(*snap);
    return c;
}

void SnapBook::put(SnapCoder::Coded s) {
    if (s.seq <= newest()) return;
    _book.push_back(std::move(s));
    while (_book.size() > KEEP) _book.pop_front();
}

std::optional<SnapCoder::Coded> SnapBook::decode(const SnapBook* held, const Value& wire) {
    const auto base = SnapCoder::base_of(wire);
    if (!base) return std::nullopt;
    return SnapCoder::decode(wire, held ? held->find(*base) : nullptr);
}

const SnapCoder::Coded* SnapBook::find(int64_t seq) const {
    if (seq < 0) return nullptr;
    for (const SnapCoder::Coded& c : _book) {
        if (c.seq == seq) return &c;
    }
    return nullptr;
}
