#pragma once

#include <string>

#include "round/show/roster_tables.h"
#include "round/show/round_data.h"

// A valid round record with every field set, for the round data tests. Header-only, since the
// test binaries take only *_test.cpp files.
namespace round_data_test {

inline RoundData sample_round(int racers = 3) {
    RoundData d;
    d.mode = "cup";
    d.round_idx = 2;
    d.round_level = "bear";
    d.level_seed = 4'000'000'000u;
    for (int i = 0; i < racers; ++i) {
        RosterEntry e;
        e.name = i == 0 ? "ZIBO" : std::string(BOT_NAMES[static_cast<size_t>(i)]);
        e.color = i + 2;
        e.peer = i == 0 ? 1 : 0;
        e.skill = 0.5 + 0.1 * i;
        e.skin = i;
        e.team = i % 3;
        e.look.set(LookKey::GL, i);
        d.roster.push_back(e);
    }
    d.alive = {2, 0, 1};
    for (int i = 3; i < racers; ++i) d.alive.push_back(i);
    d.round_no = 7;
    d.cup_levels = {"race", "bear", "", "final"};
    d.points = {{0, 10}, {2, 6}};
    d.party = true;
    d.cup_variants = {-1, 3, -1, -1};
    return d;
}

}  // namespace round_data_test
