// How long eight bots alone take over each escape room, in every world, on fixed seeds and the
// virtual clock: per door the seconds from the room's first entry to its opening ("*" when it
// opened by itself), then the bridge and the finishes.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "levels/courses/escape/level_escape.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace {

// 18000 steps, five minutes at 60 steps a second, so a round that never reaches its results still
// ends.
constexpr int MAX_STEPS = 60 * 300;

// Times are in seconds of race time, and -1 means it hasn't happened yet.
struct Door {
    double entered = -1.0;
    double opened = -1.0;
    bool by_itself = false;
};

// Plays one round and adds its figures to the caller's running totals: entries 0 to 3 are the
// rooms, entry 4 is the bridge. If the level isn't an escape level, nothing is added.
void play(int w, uint32_t seed, double totals[5], int counts[5], int& timer_opened) {
    world_round::Round round(
        LevelEscape::ID, [] { return make_level_escape(); }, w, seed, world_round::Role::OFFLINE);
    Main& m = *round.h.main;
    auto* level = dynamic_cast<LevelEscape*>(m.level());
    if (!level) return;
    Door doors[4];
    double first_past_bridge = -1.0;
    double bridge_entered = -1.0;
    for (int steps = 0; steps < MAX_STEPS && m.state() != Main::State::RESULTS; ++steps) {
        round.h.step();
        for (size_t i = 0; i < 4; ++i) {
            const EscapeRooms::Door& d = level->rooms.doors[i];
            // A negative `d.t` means nobody has entered yet. The first value seen is kept, so
            // later racers don't shift the start.
            if (d.t >= 0.0 && doors[i].entered < 0.0) doors[i].entered = d.t;
            if (d.open && doors[i].opened < 0.0) {
                // Read after the step, so an opening time is exact only to one step.
                doors[i].opened = m.race_time();
                // Inferred from the time: a door that opens more than `AUTO` after the first entry
                // counts as opened by its timer.
                doors[i].by_itself = doors[i].entered >= 0.0 && m.race_time() - doors[i].entered > EscapeRooms::AUTO;
            }
        }
        for (const Racer* r : m.racers()) {
            // Rooms 0 to 3 have the doors, 4 is the bridge and 5 lies past it. Both bridge times
            // belong to whichever racer gets there first, so they may come from two different
            // racers.
            const int room = EscapeRooms::room_of(r->global_position().z);
            if (room == 4 && bridge_entered < 0.0) bridge_entered = m.race_time();
            if (room == 5 && first_past_bridge < 0.0) first_past_bridge = m.race_time();
        }
    }
    std::printf("w%d seed %u:", w, seed);
    for (size_t i = 0; i < 4; ++i) {
        const double took = doors[i].opened - doors[i].entered;
        std::printf(" room%zu %.1fs%s", i, took, doors[i].by_itself ? "*" : "");
        totals[i] += took;
        ++counts[i];
        timer_opened += doors[i].by_itself ? 1 : 0;
    }
    const double bridge = first_past_bridge - bridge_entered;
    totals[4] += bridge;
    ++counts[4];
    int falls = 0;
    for (const Racer* r : m.racers()) falls += r->falls;
    // Prints 0.0 for the last finish when nobody finished, as `back()` on an empty list is
    // undefined.
    std::printf(" bridge %.1fs, %d falls, %zu finished, last %.1fs\n", bridge, falls, m.finish_order().size(),
                m.finish_order().empty() ? 0.0 : static_cast<double>(m.finish_order().back()->finish_time));
}

}  // namespace

// Optional argument: the number of seeds per world (default 3).
int main(int argc, char** argv) {
    // `atoi` gives 0 for text that is no number, which `max` raises to 1. The default of 3 seeds
    // plays 10 * 3 = 30 rounds.
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    double totals[5] = {};
    int counts[5] = {};
    int timer_opened = 0;
    for (int w = 0; w < 10; ++w) {
        for (int s = 1; s <= seeds; ++s) play(w, static_cast<uint32_t>(s), totals, counts, timer_opened);
    }
    std::printf("mean:");
    // The count is tested first to avoid a division by zero.
    for (int i = 0; i < 4; ++i) std::printf(" room%d %.1fs", i, counts[i] ? totals[i] / counts[i] : 0.0);
    std::printf(" bridge %.1fs; doors opened by themselves: %d\n", counts[4] ? totals[4] / counts[4] : 0.0,
                timer_opened);
    return 0;
}
