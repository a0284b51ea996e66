// Start switches of any text reaching the show: "--only=" lists, levels and worlds that are no
// such thing, and categories out of range all end in a round of a known level.
#include "round/show/show.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/core/clock.h"
#include "engine/core/os.h"
#include "engine/files/data_dir.h"
#include "engine/ui/translator.h"
#include "round/services/offline_session.h"
#include "round/show/level_table.h"
#include "round/show/show_router.h"
#include "temp_path.h"

namespace {

// Counts the requests to change scene instead of acting on them. A refused start shows up here as
// one call to to_menu.
struct FakeRouter final : ShowRouter {
    int rounds = 0;
    int menus = 0;
    void to_round() override { ++rounds; }
    void to_menu() override { ++menus; }
};

// Two thirds of the results are ids from the table, a sixth are near misses such as "race " with a
// trailing space, and a sixth are random bytes. The random ones hold 0 to 7 bytes or 4000, and may
// contain commas or zero bytes.
std::string random_id(std::mt19937& gen) {
    if (gen() % 3) return std::string(LEVEL_TABLE[gen() % LEVEL_TABLE.size()].id);
    const char* const odd[] = {"", "final", "nope", "RACE", "race ", " race", "race\n", ",", ",,", "bear_3"};
    if (gen() % 2) return odd[gen() % std::size(odd)];
    std::string s(gen() % 3 == 0 ? 4000 : gen() % 8, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

// An empty planned level is accepted because a party leaves its later rounds open until a vote or
// a draw. A world of -1 means that none is fixed.
void expect_known_round(const Show& s) {
    EXPECT_NE(find_level(s.level_id()), nullptr) << s.level_id();
    for (const std::string& id : s.cup_levels()) EXPECT_TRUE(id.empty() || find_level(id)) << id;
    EXPECT_TRUE(s.cup_variants().size() <= s.cup_levels().size() || s.cup_levels().empty());
    for (int w : s.cup_variants()) EXPECT_TRUE(w >= -1 && w < VARIANTS) << w;
}

}  // namespace

TEST(ShowFuzz, AnyOnlyListAndStartChoiceGivesAKnownLevel) {
    const std::filesystem::path dir = temp_path("zibo_show_fuzz");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DataDir data(dir.string());
    std::mt19937 gen(2025);
    for (int n = 0; n < 150; ++n) {
        SCOPED_TRACE(n);
        std::string only = "--only=";
        // One id in five is joined to the next without a comma, so "race" and "lava" can arrive as
        // "racelava".
        for (uint32_t i = gen() % 7; i > 0; --i) only += random_id(gen) + (gen() % 5 ? "," : "");
        std::vector<std::string> args = {only};
        if (gen() % 4) args.push_back("--autotest");
        Random rng;
        const VirtualClock clock;
        const Os os(args, {});
        OfflineSession net;
        FakeRouter router;
        Show show(data, rng, clock, os, net, router, PASS_THROUGH_TRANSLATOR);
        // Seeding after the constructor makes the draws below depend on n, whatever construction
        // did with the generator.
        rng.set_seed(n);
        switch (gen() % 4) {
            // Categories run from -3 to CATEGORY_COUNT + 2, so both ends of the valid range are
            // overstepped.
            case 0: show.new_show(static_cast<int>(gen() % (CATEGORY_COUNT + 6)) - 3); break;
            case 1: show.new_cup(); break;
            case 2: show.new_party(); break;
            default: {
                const std::string id = random_id(gen);
                // The cast comes before the subtraction, so worlds run from -10 to 19 instead of
                // wrapping around below zero.
                const int world = static_cast<int>(gen() % 30) - 10;
                const bool known = find_level(id) != nullptr;
                EXPECT_EQ(show.play_single(id, world), known);
                if (known) {
                    EXPECT_EQ(show.single_level(), id);
                    EXPECT_TRUE(show.variant_choice() >= -1 && show.variant_choice() < VARIANTS);
                    const int v = show.pick_variant();
                    EXPECT_TRUE(v >= 0 && v < VARIANTS) << v;
                } else {
                    EXPECT_EQ(router.menus, 1);
                    // A break would leave just the switch and run the round checks below on a show
                    // without a level.
                    continue;  // nothing was started
                }
            }
        }
        expect_known_round(show);
        // Play on through the rounds the mode has.
        for (int r = 0; r < 8 && show.mode() != ShowMode::SINGLE; ++r) {
            // Eight steps go past the six rounds of a tournament, so the new one that follows its
            // final is checked too.
            const int qualified[] = {0, 1, 2, 3};
            if (show.mode() == ShowMode::CUP) {
                show.next_cup_round();
            } else {
                show.next_round(qualified);
            }
            expect_known_round(show);
        }
        if (::testing::Test::HasFailure()) break;
    }
    std::filesystem::remove_all(dir);
}
