/*
 * Turns a Snapshot into one seven-item Value and back, and is where numbers arriving from outside
 * are checked. Writing flattens the racers into one float block through SnapRacer::write; reading
 * checks the outer array and its sizes first, then hands each run of thirteen floats to
 * SnapRacer::read. One bad racer refuses the whole snapshot, so a caller gets either a complete
 * one or nothing. SnapCoder::decode ends in from_value too, so coded snapshots meet the same
 * limits.
 */
#include "round/network/snapshot.h"

#include <cmath>

namespace {

// Finiteness and range are tested before the cast, because converting a NaN or a float too large
// for int is undefined. `out` is written only on success: 3.0 gives 3, while 3.5 leaves it alone.
bool whole(float f, int lo, int hi, int& out) {
    if (!std::isfinite(f) || f != std::floor(f) || f < static_cast<float>(lo) || f > static_cast<float>(hi)) return false;
    out = static_cast<int>(f);
    return true;
}

bool within(float f, float limit) { return std::isfinite(f) && std::fabs(f) <= limit; }

bool within(glm::vec3 v, float limit) { return within(v.x, limit) && within(v.y, limit) && within(v.z, limit); }

}  // namespace

// The order here must match the indexes in read and the Field enum of the coder.
void SnapRacer::write(std::vector<float>& out) const {
    const float n[FIELDS] = {pos.x,
                             pos.y,
                             pos.z,
                             yaw,
                             pitch,
                             height,
                             static_cast<float>(flags),
                             static_cast<float>(falls),
                             static_cast<float>(finish_idx),
                             static_cast<float>(fx),
                             vel.x,
                             vel.y,
                             vel.z};
    out.insert(out.end(), std::begin(n), std::end(n));
}

std::optional<SnapRacer> SnapRacer::read(std::span<const float, FIELDS> in, size_t racers) {
    SnapRacer r;
    r.pos = {in[0], in[1], in[2]};
    r.yaw = in[3];
    r.pitch = in[4];
    r.height = in[5];
    r.vel = {in[10], in[11], in[12]};
    if (!within(r.pos, POS_MAX) || !within(r.vel, VEL_MAX) || !within(r.yaw, ANGLE_MAX) || !within(r.pitch, ANGLE_MAX)) {
        return std::nullopt;
    }
    // Phrased as a negated range so that a NaN height, which fails both comparisons, is refused as
    // well.
    if (!(r.height > 0.0f && r.height <= SCALE_MAX)) return std::nullopt;
    if (!whole(in[6], 0, 255, r.flags) || !whole(in[7], 0, FALLS_MAX, r.falls)) return std::nullopt;
    if (!whole(in[8], -1, static_cast<int>(racers) - 1, r.finish_idx) || !whole(in[9], 0, 14, r.fx)) return std::nullopt;
    // The range check let 0 to 14 through; this removes 5 to 9. So 12 passes as effect 2 while
    // sticky, and 7 is refused.
    if (r.fx % 10 > 4) return std::nullopt;
    return r;
}

Value Snapshot::to_value() const {
    Value::Floats block;
    block.reserve(racers.size() * SnapRacer::FIELDS);
    for (const SnapRacer& r : racers) r.write(block);
    return Value(Value::Array{Value(round_no), Value(race_time), Value(state), Value(first_finish_t),
                              Value(std::move(block)), Value(net_state), Value(level)});
}

std::optional<Snapshot> Snapshot::from_value(const Value& v) {
    const Value::Array* a = v.as_array();
    if (!a || a->size() != 7) return std::nullopt;
    Snapshot s;
    const auto round_no = v.at(0).as_int();
    const auto time = v.at(1).as_real();
    const auto state = v.at(2).as_int();
    const auto first = v.at(3).as_real();
    const Value::Floats* block = v.at(4).as_floats();
    const Value::Floats* net = v.at(5).as_floats();
    const Value::Array* level = v.at(6).as_array();
    if (!round_no || *round_no < 0 || !time || std::fabs(*time) > TIME_MAX || !state || *state < 0 || *state > 1) {
        return std::nullopt;
    }
    if (!first || *first < -1.0 || *first > TIME_MAX || !block || !net || !level) return std::nullopt;
    // Whole racers only: 40 floats make 3 racers and the last float is left over.
    const size_t n = block->size() / SnapRacer::FIELDS;
    if (n > RACERS_MAX || net->size() > NET_STATE_MAX || level->size() > LEVEL_ITEMS_MAX) return std::nullopt;
    // The coder rebuilds these floats from raw bit patterns, which can spell a NaN or an infinity;
    // they are stopped here.
    for (float f : *net) {
        if (!std::isfinite(f)) return std::nullopt;
    }
    s.round_no = *round_no;
    s.race_time = *time;
    s.state = static_cast<int>(*state);
    s.first_finish_t = *first;
    // `n` goes along as the racer count, so with 3 racers a finish place may be -1 to 2.
    for (size_t k = 0; k < n; ++k) {
        const auto r = SnapRacer::read(std::span<const float, SnapRacer::FIELDS>(block->data() + k * SnapRacer::FIELDS,
                                                                                 SnapRacer::FIELDS),
                                       n);
        if (!r) return std::nullopt;
        s.racers.push_back(*r);
    }
    s.net_state = *net;
    s.level = *level;
    return s;
}
