// A move that repeats its last outcome without querying the world must give, step for step and bit
// for bit, what the full move gives: each case is played twice, with repeats on and off.
#include <cstring>
#include <functional>
#include <vector>

#include "engine/physics/physics_fixture.h"

namespace {

// Four seconds at the fixture's 60 steps a second, long enough for the changes made around steps
// 30 to 120 to end and the character to settle again.
constexpr int STEPS = 240;

// What a step leaves, compared bit for bit.
struct Trace {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec3 floor_normal;
    bool on_floor, on_wall, on_ceiling;
};

// Compares field by field because the three bools leave a padding byte at the end of Trace, whose
// value is unspecified. memcmp on the vectors is stricter than ==, which would accept 0.0 against
// -0.0.
bool same_bits(const std::vector<Trace>& a, const std::vector<Trace>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Trace& x = a[i];
        const Trace& y = b[i];
        if (std::memcmp(&x.position, &y.position, sizeof x.position) != 0 ||
            std::memcmp(&x.velocity, &y.velocity, sizeof x.velocity) != 0 ||
            std::memcmp(&x.floor_normal, &y.floor_normal, sizeof x.floor_normal) != 0 || x.on_floor != y.on_floor ||
            x.on_wall != y.on_wall || x.on_ceiling != y.on_ceiling) {
            return false;
        }
    }
    return true;
}

// One scene: its bodies, the character's feet, its run, and what changes in the world at each step.
struct Case {
    const char* name;
    std::function<void(PhysicsScene&)> build;
    glm::vec3 feet;
    glm::vec3 run;
    // May be empty, in which case play leaves the world alone.
    std::function<void(PhysicsScene&, int step)> each_step;
    // False only means that no repeat is demanded; it does not demand that there be none.
    bool expect_repeats;  // whether the shortcut must have been taken at all
};

struct Played {
    std::vector<Trace> trace;
    uint64_t repeated = 0;
};

// Builds a fresh scene for each call, so the two runs of a case share no state and differ only in
// the repeat switch, which is set before the first move.
Played play(const Case& k, bool repeats) {
    PhysicsScene s;
    k.build(s);
    CharacterBody* c = s.character(k.feet);
    c->set_repeat_moves(repeats);
    glm::vec3 v(0.0f);
    Played out;
    for (int i = 0; i < STEPS; ++i) {
        // The change comes before the walk because walk starts with world.sync(), so the same
        // step's move already has to deal with it.
        if (k.each_step) k.each_step(s, i);
        s.walk(*c, v, k.run);
        out.trace.push_back({c->position(), v, c->floor_normal(), c->is_on_floor(), c->is_on_wall(), c->is_on_ceiling()});
    }
    out.repeated = c->repeated_moves();
    return out;
}

// Looks the body up by name at each use: a case is played in two separate scenes, so its functions
// cannot hold on to a pointer. Callers use the result unchecked, so the name must be one that
// build gave.
StaticBody* find_box(PhysicsScene& s, const char* name) {
    return dynamic_cast<StaticBody*>(s.tree.root().find_child(name));
}

// The fixture names each of its boxes "box", floors included, so a body that must be found later
// needs a name of its own.
StaticBody* named_box(PhysicsScene& s, const char* name, glm::vec3 center, glm::vec3 half) {
    StaticBody* b = s.box(center, half);
    b->set_name(name);
    return b;
}

// A box over a floor at `floor_y` that moves by `each` in every step from `from` to before `to`,
// the character standing still at `feet`; the shortcut must be taken.
struct MovingBox {
    const char* name;
    float floor_y;
    glm::vec3 center, half, feet;
    int from, to;
    glm::vec3 each;
};

// Both functions capture m by value, because the table passes temporaries that are gone before the
// case is played.
Case moving_box(const MovingBox& m) {
    return {m.name,
            [m](PhysicsScene& s) {
                s.floor_at(m.floor_y);
                named_box(s, "mover", m.center, m.half)->set_moving(true);
            },
            m.feet,
            {0, 0, 0},
            [m](PhysicsScene& s, int step) {
                StaticBody* box = find_box(s, "mover");
                // With from 30, to 90 and 0.004 a step, the box moves on 60 steps and ends 0.24
                // away. Outside that range its position is not set at all, which gives repeats a
                // chance to resume.
                if (step >= m.from && step < m.to) box->set_position(box->position() + m.each);
            },
            true};
}

// A function-local static is built on first use, so the table is ready when the suite's
// instantiation asks for its size during static initialisation.
const std::vector<Case>& cases() {
    static const std::vector<Case> table = {
        {"resting on a flat floor", [](PhysicsScene& s) { s.floor_at(0.0f); }, {0.3f, 0.5f, -0.7f}, {0, 0, 0}, {}, true},
        {"resting on a slope", [](PhysicsScene& s) { s.ramp(20.0f); }, {0.0f, 1.5f, -3.0f}, {0, 0, 0}, {}, true},
        {"running on a flat floor", [](PhysicsScene& s) { s.floor_at(0.0f, 200.0f); }, {0, 0.05f, 0}, {0, 0, -7.5f}, {},
         false},
        {"pressed against a wall",
         [](PhysicsScene& s) {
             s.floor_at(0.0f);
             s.box({0, 1.0f, -2.0f}, {5.0f, 1.0f, 0.25f});
         },
         {0, 0.05f, 0},
         {0, 0, -6.0f},
         {},
         true},
        {"sliding along a slanted wall",
         [](PhysicsScene& s) {
             s.floor_at(0.0f, 100.0f);
             // The wall is turned 0.3 radians, about 17 degrees, so part of the run points along
             // it and the character can keep sliding instead of coming to rest.
             s.box({0, 1.0f, -2.0f}, {30.0f, 1.0f, 0.25f}, {0, 0.3f, 0});
         },
         {0, 0.05f, 0},
         {0, 0, -6.0f},
         {},
         false},
        {"stepping up onto a low step",
         [](PhysicsScene& s) {
             s.floor_at(0.0f);
             // The step is 0.1 high and spans z from -3 to -9. A free run of 4 a second covers 16
             // in the whole case, enough to reach the far edge as well as the near one.
             s.box({0, 0.05f, -6.0f}, {3.0f, 0.05f, 3.0f});
         },
         {0, 0.05f, 0},
         {0, 0, -4.0f},
         {},
         false},
        moving_box({"a platform moving under it, then stopping", -20.0f, {0, -0.5f, 0}, {4.0f, 0.5f, 4.0f},
                    {0, 0.05f, 0}, 30, 90, {0.004f, 0.002f, 0}}),
        moving_box({"a platform rising into it", 0.0f, {2.0f, -0.6f, 0}, {1.0f, 0.5f, 1.0f}, {2.0f, 0.05f, 0}, 60,
                    120, {0, 0.02f, 0}}),
        moving_box({"a box passing by its reach's edge", 0.0f, {-6.0f, 0.5f, 0.45f + 0.4f + 0.06f},
                    {0.45f, 0.45f, 0.45f}, {0, 0.05f, 0}, 0, STEPS, {0.05f, 0, 0}}),
        {"at the edge of its floor's box",
         [](PhysicsScene& s) {
             s.floor_at(-20.0f);
             // The box ends at x = 1 and the feet start at 1.35, so the character's centre is
             // already past the edge and only its rounded side can be held up.
             s.box({0, -0.5f, 0}, {1.0f, 0.5f, 1.0f});
         },
         {1.0f + 0.35f, 0.05f, 0},
         {0, 0, 0},
         {},
         true},
        {"its floor switched off",
         [](PhysicsScene& s) {
             s.floor_at(-5.0f);
             named_box(s, "trap", {0, -0.5f, 0}, {2.0f, 0.5f, 2.0f});
         },
         {0, 0.05f, 0},
         {0, 0, 0},
         [](PhysicsScene& s, int step) {
             // Nothing moves here; the support just stops colliding. The fall of 5 to the lower
             // floor takes about 34 steps, so the character can come to rest a second time.
             if (step == 60) find_box(s, "trap")->set_collision_enabled(false);
         },
         true},
        {"a box added beside it",
         [](PhysicsScene& s) { s.floor_at(0.0f); },
         {0, 0.05f, 0},
         {0, 0, 0},
         [](PhysicsScene& s, int step) {
             // The new box's near face is at x = 0.25, close enough to reach into the standing
             // character, so an outcome remembered from before step 60 no longer fits.
             if (step == 60) s.box({0.45f, 0.5f, 0}, {0.2f, 0.5f, 0.2f});
         },
         true},
    };
    return table;
}

// The parameter is an index into cases(), so the test's name shows just a number; the scoped trace
// adds the case's name to a failure.
class MoveRepeatTest : public ::testing::TestWithParam<size_t> {};

TEST_P(MoveRepeatTest, RepeatedMovesGiveTheFullMovesResultsBitForBit) {
    const Case& k = cases()[GetParam()];
    SCOPED_TRACE(k.name);
    const Played full = play(k, false);
    const Played fast = play(k, true);
    // Guards the comparison itself: if the full run had repeated moves too, the shortcut would be
    // measured against itself.
    EXPECT_EQ(full.repeated, 0u);
    if (k.expect_repeats) {
        EXPECT_GT(fast.repeated, 0u);
    }
    EXPECT_TRUE(same_bits(full.trace, fast.trace));
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveRepeatTest, ::testing::Range<size_t>(0, cases().size()));

TEST(MoveRepeat, AtRestOnAFloorEveryMoveAfterTheFirstRepeats) {
    PhysicsScene s;
    s.floor_at(0.0f);
    CharacterBody* c = s.character({0, 0.5f, 0});
    glm::vec3 v(0.0f);
    // One second is 60 steps; the drop of 0.5 takes about 11 of them, leaving the rest to settle
    // before counting starts.
    s.walk_for(*c, v, glm::vec3(0.0f), 1.0f);
    const uint64_t before = c->repeated_moves();
    for (int i = 0; i < 100; ++i) s.walk(*c, v, glm::vec3(0.0f));
    EXPECT_EQ(c->repeated_moves() - before, 100u);
}

TEST(MoveRepeat, AMovingBodyUnderTheCharacterStopsTheRepeats) {
    PhysicsScene s;
    s.floor_at(-20.0f);
    StaticBody* deck = s.box({0, -0.5f, 0}, {4.0f, 0.5f, 4.0f});
    deck->set_moving(true);
    CharacterBody* c = s.character({0, 0.05f, 0});
    glm::vec3 v(0.0f);
    s.walk_for(*c, v, glm::vec3(0.0f), 1.0f);
    const uint64_t before = c->repeated_moves();
    for (int i = 0; i < 30; ++i) {
        deck->set_position(deck->position() + glm::vec3(0.01f, 0, 0));
        s.walk(*c, v, glm::vec3(0.0f));
    }
    // The deck slides level and stays under the character, so the support's height never changes;
    // its movement alone must force a full move on all 30 steps.
    EXPECT_EQ(c->repeated_moves(), before);
}

TEST(MoveRepeat, AMovingBodyFarAwayLeavesTheRepeatsOn) {
    PhysicsScene s;
    s.floor_at(0.0f);
    StaticBody* far = s.box({20.0f, 1.0f, 0}, {1.0f, 1.0f, 1.0f});
    far->set_moving(true);
    CharacterBody* c = s.character({0, 0.5f, 0});
    glm::vec3 v(0.0f);
    s.walk_for(*c, v, glm::vec3(0.0f), 1.0f);
    const uint64_t before = c->repeated_moves();
    for (int i = 0; i < 30; ++i) {
        far->set_position(far->position() + glm::vec3(0, 0.01f, 0));
        s.walk(*c, v, glm::vec3(0.0f));
    }
    // The box's near face is 19 away, so its movement must not cost a single repeat.
    EXPECT_EQ(c->repeated_moves() - before, 30u);
}

}  // namespace
