#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kit/look_dict.h"
#include "round/show/roster_entry.h"

class Random;

// Someone who takes a seat: the local profile or a network player's profile.
struct SeatPerson {
    std::string name;
    int color = 0;
    int skin = 0;
    int team = 0;
    LookDict look;
};

// Who is to be seated: the humans of a network game, or the local player offline.
struct SeatPlan {
    bool network = false;
    // Network game: the humans' peer ids in seat order, each with its stored profile if any.
    std::vector<int> peers;
    std::vector<std::optional<SeatPerson>> profiles;
    // Offline: the local player on seat 0 (none in automatic play).
    std::optional<SeatPerson> local;
    bool autotest = false;
    bool no_bots = false;
};

// Seats the people and fills the rest with bots; splits seats into two teams.
class Roster {
public:
    // `rng` is the global generator (bot names, hats, skills); `look_rng` only makes bot looks,
    // so the global sequence does not depend on them.
    static std::vector<RosterEntry> seat(const SeatPlan& plan, Random& rng, Random& look_rng);

    // Team 0 (red) or 1 (blue) for each of `seats`, in their order; the teams differ by one at most.
    static std::vector<int> split_teams(std::span<const RosterEntry> roster, std::span<const int> seats);
};
