#pragma once

#include <optional>
#include <vector>

#include "round/level/level_mode.h"

class Racer;

// Who qualifies, who stands on the podium, and the experience of a place.
class ResultsRules {
public:
    static constexpr size_t PODIUM_PLACES = 3;

    // How many of the ranking qualify in a level of `mode` with `q` places.
    [[nodiscard]] static int qualify_count(LevelMode mode, int q, int ranked, int finishers, int alive);
    // The first `qualify_count` racers of the ranking.
    [[nodiscard]] static std::vector<Racer*> qualified(const std::vector<Racer*>& rank, LevelMode mode, int q);

    // The first three of `lineup`; in a race (outside the end of a tournament) it stops at the
    // first racer that has not finished.
    [[nodiscard]] static std::vector<Racer*> podium(const std::vector<Racer*>& lineup, bool stop_at_unfinished);

    // 10 + (9 - place) x 2; nothing for a place below 1.
    [[nodiscard]] static int xp_for(int place);

    // The experience at which the level after `level` begins; none at the top level.
    [[nodiscard]] static std::optional<long long> next_level_xp(int level);

    // 1-based position of `r` in `rank`, or 0.
    [[nodiscard]] static int place_of(const std::vector<Racer*>& rank, const Racer* r);
};
