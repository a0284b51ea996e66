/*
 * Charges each request to one of three token buckets kept for its address, and makes room in the
 * table before a new address goes in.
 */
#include "server/address_limits.h"

#include <algorithm>
#include <vector>

bool AddressLimits::take(std::string_view address, Kind kind, double now) {
    auto it = _table.find(address);
    if (it == _table.end()) {
        // Forgetting comes before the insert, so the new entry cannot be among those dropped.
        if (_table.size() >= MAX_ADDRESSES) _forget(now);
        const ServerSettings& s = _settings;
        it = _table
                 .emplace(std::string(address),
                          Entry{TokenBucket(s.score_rate, s.score_burst, now), TokenBucket(s.room_rate, s.room_burst, now),
                                TokenBucket(s.read_rate, s.read_burst, now), now})
                 .first;
    }
    Entry& e = it->second;
    // A refused request counts as activity too, so an address that keeps asking does not become
    // idle.
    e.last = now;
    switch (kind) {
        case Kind::SCORE: return e.score.take(now);
        case Kind::ROOM: return e.room.take(now);
        case Kind::READ: return e.read.take(now);
    }
    return false;
}

void AddressLimits::_forget(double now) {
    const ServerSettings& s = _settings;
    // Idle long enough that every bucket is full again: forgetting changes nothing.
    const double refill = std::max({s.score_burst / s.score_rate, s.room_burst / s.room_rate, s.read_burst / s.read_rate});
    std::erase_if(_table, [&](const auto& kv) { return now - kv.second.last > refill; });
    if (_table.size() < MAX_ADDRESSES) return;
    // Still full (a flood from many addresses): drop the half idle longest.
    std::vector<double> lasts;
    for (const auto& [a, e] : _table) lasts.push_back(e.last);
    std::nth_element(lasts.begin(), lasts.begin() + lasts.size() / 2, lasts.end());
    // The middle value and its ties go as well: for last times 1, 2, 3, 4 the cut is 3 and only 4
    // stays.
    const double cut = lasts[lasts.size() / 2];
    std::erase_if(_table, [cut](const auto& kv) { return kv.second.last <= cut; });
}
