#pragma once

#include <map>
#include <vector>

#include "round/services/session_records.h"

struct LobbyCall;

// The room's seated peers in seat order and their profiles. The host changes it through the
// handshake, team changes and departures; a client replaces it with each lobby call.
class RoomRoster {
public:
    static constexpr size_t ROOM_MAX = 8;

    [[nodiscard]] const std::vector<int>& players() const { return _players; }
    [[nodiscard]] const std::map<int, PeerProfile>& profiles() const { return _profiles; }
    [[nodiscard]] const PeerProfile* profile(int peer) const;
    [[nodiscard]] bool has(int peer) const;
    [[nodiscard]] bool is_full() const { return _players.size() >= ROOM_MAX; }
    [[nodiscard]] bool empty() const { return _players.empty(); }

    // Appends the peer unless it sits already, and stores its profile (replacing an earlier one).
    void seat(int peer, PeerProfile profile);
    // Takes the peer and its profile out; false when it was not seated.
    bool remove(int peer);
    // The team preference reduced into 0..2; false for a peer without a profile.
    bool set_team(int peer, int64_t team);
    void replace(const LobbyCall& call);
    [[nodiscard]] LobbyCall lobby() const;
    void clear();

private:
    std::vector<int> _players;
    std::map<int, PeerProfile> _profiles;
};
