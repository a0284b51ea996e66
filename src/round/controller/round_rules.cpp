/*
 * Decides when a round is over, orders its racers and picks its music, reading the controller and
 * its level without changing either. The level's mode selects the end rule; the survival and final
 * rules share one alive count, which a level may supply itself. The ranking goes by finish order
 * and course progress in a race, and by height among the racers still in for the other modes.
 */
#include "round/controller/round_rules.h"

#include <algorithm>

#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

namespace {

// Base score that lifts finishers above racers still running, provided progress along -z stays
// well below it. The first finisher scores 100000, the second 99999, and a runner at z = -80
// scores 80.
constexpr double FINISHED_PROGRESS = 100000.0;

}  // namespace

bool RoundRules::round_over(const Main& main) {
    if (!main.level()) return false;
    switch (main.level()->mode) {
        case LevelMode::RACE: return race_over(main);
        case LevelMode::SURVIVAL: return survival_over(main);
        case LevelMode::FINAL: return final_over(main);
    }
    return false;
}

bool RoundRules::race_over(const Main& main) {
    // Racers a level knocked out can never finish, so they do not hold the race open.
    const bool all_done = std::all_of(main.racers().begin(), main.racers().end(),
                                      [](const Racer* r) { return r->finished || r->out; });
    // An empty racer list also counts as all done, so a race without racers ends at once.
    if (all_done) return true;
    // The test for a positive quota matters: with q = 0 an empty finish order would already meet
    // it.
    if (main.q() > 0 && static_cast<int>(main.finish_order().size()) >= main.q()) return true;
    if (main.first_finish_t() >= 0.0 && main.race_time() - main.first_finish_t() > Main::GRACE_AFTER_FIRST) return true;
    // A race nobody finishes runs on: players leave by the menu, unattended runs by the forced end.
    const Racer* p = main.player();
    return main.q() == 0 && p && p->finished && !main.autotest() &&
           main.race_time() - p->finish_time > Main::WAIT_AFTER_PLAYER;
}

bool RoundRules::survival_over(const Main& main) {
    const int alive = alive_n(main);
    if (main.race_time() >= main.level()->round_time || alive == 0) return true;
    // With q = 0 the round runs down to one survivor. A lone racer is exempt, or its round would
    // end at the first check.
    return alive <= std::max(main.q(), 1) && main.racers().size() > 1;
}

bool RoundRules::final_over(const Main& main) {
    return main.race_time() >= main.level()->round_time || alive_n(main) <= 1;
}

int RoundRules::alive_n(const Main& main) {
    if (main.level()) {
        const SurvivalHooks* hooks = main.level()->survival_hooks();
        if (hooks && hooks->offers_alive_count()) return hooks->alive_count();
    }
    return static_cast<int>(std::count_if(main.racers().begin(), main.racers().end(), [](const Racer* r) { return !r->out; }));
}

std::vector<Racer*> RoundRules::ranking(const Main& main) {
    std::vector<Racer*> rank;
    rank.reserve(main.racers().size());
    const bool race = main.level() && main.level()->mode == LevelMode::RACE;
    if (race) {
        auto progress = [&main](const Racer* r) {
            if (r->finished) {
                const auto it = std::find(main.finish_order().begin(), main.finish_order().end(), r);
                return FINISHED_PROGRESS - static_cast<double>(it - main.finish_order().begin());
            }
            return -static_cast<double>(r->global_position().z);
        };
        rank = main.racers();
        std::stable_sort(rank.begin(), rank.end(),
                         [&](const Racer* a, const Racer* b) { return progress(a) > progress(b); });
        return rank;
    }
    for (Racer* r : main.racers()) {
        if (!r->out) rank.push_back(r);
    }
    std::stable_sort(rank.begin(), rank.end(), [](const Racer* a, const Racer* b) {
        return a->global_position().y > b->global_position().y;
    });
    // The out order grows as racers drop out, so it is appended reversed: A out before B ranks B
    // directly below the survivors, then A.
    rank.insert(rank.end(), main.out_order().rbegin(), main.out_order().rend());
    return rank;
}

std::string RoundRules::music_for(std::string_view level_id, std::optional<LevelMode> level_mode, bool cup,
                                  bool party) {
    if (level_id == "bear") return "music_bear";
    if (cup && party) return "music_party";
    if (level_mode == LevelMode::RACE) return "music_race";
    return "music_survival";
}
