/*
 * Picks the reason to refuse a hello, and hands back refused peers once their waiting time is
 * over.
 */
#include "net/handshake.h"

#include "net/net_messages.h"
#include "net/room_roster.h"

std::optional<std::string_view> Handshake::refusal(const HelloCall& hello, std::string_view version, bool accepting,
                                                   const RoomRoster& roster, int peer) {
    if (hello.version != version) return OTHER_VERSION;
    if (!accepting) return STARTED;
    // A peer already in the roster passes a full room, as it needs no new seat.
    if (roster.is_full() && !roster.has(peer)) return FULL;
    return std::nullopt;
}

bool Handshake::is_reason(std::string_view key) { return key == OTHER_VERSION || key == STARTED || key == FULL; }

std::vector<int> Handshake::due(double now) {
    std::vector<int> out;
    for (auto it = _refused.begin(); it != _refused.end();) {
        if (it->second <= now) {
            out.push_back(it->first);
            // erase returns the next entry, so the walk never steps from a removed one.
            it = _refused.erase(it);
        } else {
            ++it;
        }
    }
    return out;
}
