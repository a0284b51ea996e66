// Results of a bots-only round of every registered level (in every world of a world level) on a
// fixed seed and the virtual clock: the finish order, the times, the falls and where the racers
// ended. Two runs of two builds that print the same lines played the same rounds.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/level_catalogue.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"
#include "round/show/level_table.h"

namespace {

constexpr int MAX_STEPS = 60 * 300;
constexpr uint32_t SEED = 7;

// Index of a racer in the round's seat order.
int seat_of(Main& m, const Racer* r) {
    const auto& all = m.racers();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == r) return static_cast<int>(i);
    }
    return -1;
}

void play(std::string_view id, const LevelRegistry& registry, int w) {
    world_round::Round round(id, [&registry, id] { return registry.make(id); }, w, SEED, world_round::Role::OFFLINE);
    Main& m = *round.h.main;
    int steps = 0;
    while (steps < MAX_STEPS && m.state() != Main::State::RESULTS) {
        round.h.step();
        ++steps;
    }
    std::printf("%s w%d: %d steps, state %d, order", std::string(id).c_str(), w, steps, static_cast<int>(m.state()));
    for (const Racer* r : m.finish_order()) std::printf(" %d:%.3f", seat_of(m, r), static_cast<double>(r->finish_time));
    std::printf(", ranking");
    for (const Racer* r : m._ranking()) std::printf(" %d", seat_of(m, r));
    std::printf(", falls");
    for (const Racer* r : m.racers()) std::printf(" %d", r->falls);
    uint64_t h = 1469598103934665603ull;
    for (const Racer* r : m.racers()) {
        const glm::vec3 p = r->global_position();
        for (int k = 0; k < 3; ++k) {
            h ^= static_cast<uint64_t>(static_cast<int64_t>(std::lround(p[k] * 1000.0f)));
            h *= 1099511628211ull;
        }
    }
    std::printf(", places %016llx\n", static_cast<unsigned long long>(h));
}

}  // namespace

// No arguments: every registered level. Otherwise the level ids named.
int main(int argc, char** argv) {
    LevelRegistry registry;
    register_levels(registry);
    for (const auto& row : LEVEL_TABLE) {
        if (!registry.has(row.id)) continue;
        bool named = argc < 2;
        for (int i = 1; i < argc; ++i) named = named || row.id == argv[i];
        if (!named) continue;
        const int worlds = is_variant_level(row.id) ? VARIANTS : 1;
        for (int w = 0; w < worlds; ++w) play(row.id, registry, w);
    }
    return 0;
}
