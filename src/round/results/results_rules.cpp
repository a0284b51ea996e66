/*
 * Derives qualifiers, podium and experience from a ranking, without keeping any state. The
 * functions take racers from the front and never sort, so the ranking has to arrive best first.
 */
#include "round/results/results_rules.h"

#include <algorithm>

#include "kit/look_table.h"
#include "round/racer/racer.h"

int ResultsRules::qualify_count(LevelMode mode, int q, int ranked, int finishers, int alive) {
    if (q <= 0) return 0;
    int n = q;
    switch (mode) {
        // With `q` 8 and 5 finishers, 5 qualify; with no finisher at all, the first 8 do.
        case LevelMode::RACE: n = finishers > 0 ? std::min(q, finishers) : q; break;
        // Every survivor goes on, even beyond `q`: 10 alive with `q` 8 gives 10.
        case LevelMode::SURVIVAL: n = std::max(alive, q); break;
        case LevelMode::FINAL: n = 1; break;
    }
    // The limit to `ranked` keeps `rank.begin() + n` in `qualified` within the list.
    return std::clamp(n, 0, ranked);
}

std::vector<Racer*> ResultsRules::qualified(const std::vector<Racer*>& rank, LevelMode mode, int q) {
    const int finishers = static_cast<int>(std::count_if(rank.begin(), rank.end(), [](const Racer* r) { return r->finished; }));
    const int alive = static_cast<int>(std::count_if(rank.begin(), rank.end(), [](const Racer* r) { return !r->out; }));
    const int n = qualify_count(mode, q, static_cast<int>(rank.size()), finishers, alive);
    return {rank.begin(), rank.begin() + n};
}

std::vector<Racer*> ResultsRules::podium(const std::vector<Racer*>& lineup, bool stop_at_unfinished) {
    std::vector<Racer*> out;
    for (Racer* r : lineup) {
        if (out.size() >= PODIUM_PLACES) break;
        if (!r) continue;
        if (stop_at_unfinished && !r->finished) break;
        out.push_back(r);
    }
    return out;
}

// First place gives 26, ninth gives 10.
int ResultsRules::xp_for(int place) { return place < 1 ? 0 : 10 + (9 - place) * 2; }

std::optional<long long> ResultsRules::next_level_xp(int level) {
    if (level < 1 || static_cast<size_t>(level) >= LEVEL_XP.size()) return std::nullopt;
    // Levels count from 1 and the table from 0, so index `level` is already the entry of the
    // following level.
    return LEVEL_XP[static_cast<size_t>(level)];
}

int ResultsRules::place_of(const std::vector<Racer*>& rank, const Racer* r) {
    const auto it = std::find(rank.begin(), rank.end(), r);
    return it == rank.end() ? 0 : static_cast<int>(it - rank.begin()) + 1;
}
