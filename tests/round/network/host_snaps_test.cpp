/*
 * Checks the flags byte HostSnaps packs from a racer, and how SnapRacer reads the lives back out
 * of it.
 */
#include "round/network/host_snaps.h"

#include <gtest/gtest.h>

#include "round/racer/racer.h"
#include "round/racer_test_fixture.h"

TEST(HostSnaps, FlagsCarryTheRacersStateAndLives) {
    struct Case {
        const char* name;
        std::function<void(Racer&)> set;
        int flags;
    };
    // Lives sit from bit 5 up as lives + 1, with 0 for never hurt: 2 lives give 3 * 32 = 96. Three
    // bits hold at most 7, so 40 lives go out as 7 * 32 = 224.
    const std::vector<Case> cases = {
        {"never hurt", [](Racer&) {}, 8},
        {"stunned", [](Racer& r) { r.stun = 0.3f; }, 8 | 1},
        {"out", [](Racer& r) { r.out = true; }, 8 | 2},
        {"finished", [](Racer& r) { r.finished = true; }, 8 | 4},
        {"hidden", [](Racer& r) { r.hide(); }, 0},
        {"on the floor", [](Racer& r) { r.set_mirrored_floor(true); }, 8 | 16},
        {"two lives left", [](Racer& r) { r.lives = 2; }, 8 | 96},
        {"no lives left", [](Racer& r) { r.lives = 0; }, 8 | 32},
        {"lives past the field", [](Racer& r) { r.lives = 40; }, 8 | 224},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        racer_test::Stage stage;
        Racer* r = stage.add_racer({0.0f, 5.0f, 0.0f});
        // Cleared first so that bit 16 shows up just in the case that sets it.
        r->set_mirrored_floor(false);
        c.set(*r);
        EXPECT_EQ(HostSnaps::flags(*r), c.flags);
    }
}

TEST(HostSnaps, ANeverHurtRacerReadsBackAsMinusOneLives) {
    SnapRacer s;
    s.flags = 8;
    EXPECT_EQ(s.lives(), -1);
    s.flags = 8 | 96;
    EXPECT_EQ(s.lives(), 2);
}
