#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/net/token_bucket.h"
#include "server/server_settings.h"

// Per-address rate limits of the API: score posts, room creations and everything else, each a
// token bucket. The table forgets addresses idle long enough to have refilled, and stays under a
// size cap by forgetting the longest idle first.
class AddressLimits {
public:
    enum class Kind { SCORE, ROOM, READ };
    static constexpr size_t MAX_ADDRESSES = 20000;

    explicit AddressLimits(const ServerSettings& settings) : _settings(settings) {}

    // Takes one request of the kind from the address at `now` (seconds); false: over the limit.
    [[nodiscard]] bool take(std::string_view address, Kind kind, double now);
    [[nodiscard]] size_t size() const { return _table.size(); }

private:
    struct Entry {
        TokenBucket score;
        TokenBucket room;
        TokenBucket read;
        double last = 0.0;
    };
    void _forget(double now);

    const ServerSettings& _settings;
    std::map<std::string, Entry, std::less<>> _table;
};
