/*
 * Keeps two collections in step: a list that holds the seat order and a map that holds the
 * profiles. lobby() packs both into one call and replace() unpacks such a call over whatever was
 * there.
 */
#include "net/room_roster.h"

#include <algorithm>

#include "net/net_messages.h"

const PeerProfile* RoomRoster::profile(int peer) const {
    auto it = _profiles.find(peer);
    return it == _profiles.end() ? nullptr : &it->second;
}

bool RoomRoster::has(int peer) const { return std::find(_players.begin(), _players.end(), peer) != _players.end(); }

void RoomRoster::seat(int peer, PeerProfile profile) {
    // A peer seated again keeps its place in the order. ROOM_MAX is not checked here; is_full()
    // tells the caller.
    if (!has(peer)) _players.push_back(peer);
    _profiles[peer] = std::move(profile);
}

bool RoomRoster::remove(int peer) {
    auto it = std::find(_players.begin(), _players.end(), peer);
    _profiles.erase(peer);
    if (it == _players.end()) return false;
    _players.erase(it);
    return true;
}

bool RoomRoster::set_team(int peer, int64_t team) {
    auto it = _profiles.find(peer);
    if (it == _profiles.end()) return false;
    // The second remainder brings negatives into range: -1 gives -1, then 2, then 2, while 4 gives
    // 1.
    it->second.team = static_cast<int>(((team % 3) + 3) % 3);
    return true;
}

void RoomRoster::replace(const LobbyCall& call) {
    _players = call.players;
    _profiles.clear();
    for (const auto& [peer, prof] : call.profiles) _profiles[peer] = prof;
}

LobbyCall RoomRoster::lobby() const {
    LobbyCall call;
    call.players = _players;
    // Walking the seats puts the profiles in seat order and leaves out a profile whose peer has no
    // seat.
    for (int peer : _players) {
        if (const PeerProfile* p = profile(peer)) call.profiles.emplace_back(peer, *p);
    }
    return call;
}

void RoomRoster::clear() {
    _players.clear();
    _profiles.clear();
}
