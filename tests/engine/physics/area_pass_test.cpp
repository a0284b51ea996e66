#include "engine/physics/area.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_local.h"

namespace {

// A row of pads along z, 10 m apart, one under a parent that can move, and a racer; each case's
// script changes the scene before some steps. Every script is run with still, empty areas
// passed over and with every area refreshed in full: the entries, the exits and each area's
// list after every step must come out the same, and so must they with the passed-over pads
// parked (skipped untouched until something wakes them). Still areas are passed over only after
// 30 refreshes, so the scripts change things after that.
struct PassScene : PhysicsScene {
    std::vector<Area*> pads;
    Node3D* carrier = nullptr;  // the last pad's parent
    CharacterBody* racer = nullptr;
    std::unique_ptr<Node> held;
    bool passing = true;  // whether the run passes still pads over
    std::vector<std::string> log;    // entries and exits
    std::vector<std::string> lists;  // every pad's list after each step
    int step = 0;

    Area* pad(Node& parent, const std::string& name, glm::vec3 at) {
        auto* a = parent.make_child<Area>(world, name);
        a->set_position(at);
        a->add_box({1, 0.5f, 1});
        a->on_body_entered = [this, name](Node& n) { log.push_back(std::to_string(step) + " " + name + "+" + n.name()); };
        a->on_body_exited = [this, name](Node& n) { log.push_back(std::to_string(step) + " " + name + "-" + n.name()); };
        return a;
    }
    Area* pad_at(int i) { return pads[static_cast<size_t>(i)]; }
    void place(glm::vec3 feet) {
        racer->set_position(feet);
        racer->update_transform();
    }
    void note_lists() {
        std::string line = std::to_string(step);
        tree.root().for_each_preorder([&](Node& n) {
            auto* a = dynamic_cast<Area*>(&n);
            if (!a || !a->is_registered()) return;
            line += " " + a->name() + ":";
            for (Node* b : a->overlapping_bodies()) line += b->name() + ",";
        });
        lists.push_back(line);
    }
};

struct PassCase {
    const char* name;
    int steps;
    std::function<void(PassScene&)> script;  // called before each step's sync
    std::vector<std::string> want;
    bool passes = true;  // whether some refresh is passed over
};

struct Outcome {
    std::vector<std::string> log, lists;
    uint64_t passed = 0;
    uint64_t parked = 0;  // refreshes skipped as parked
};

// Pads p0-p3 at z = 0, 10, 20, 30; m under the carrier at x = 20; the racer r at x = -10.
void build(PassScene& s, bool pass_over, bool park) {
    s.passing = pass_over;
    s.world.local().pass_over = pass_over;
    s.world.local().park = park;
    for (int i = 0; i < 4; ++i) s.pads.push_back(s.pad(s.tree.root(), "p" + std::to_string(i), {0, 0.5f, 10.0f * i}));
    s.carrier = s.tree.root().make_child<Node3D>("carrier");
    s.carrier->set_position({20, 0, 0});
    s.pads.push_back(s.pad(*s.carrier, "m", {0, 0.5f, 0}));
    s.racer = s.character({-10, 0, 0}, "r");
}

Outcome run(const PassCase& c, bool pass_over, bool park) {
    PassScene s;
    build(s, pass_over, park);
    for (s.step = 0; s.step < c.steps; ++s.step) {
        c.script(s);
        s.world.sync();
        s.note_lists();
    }
    return {s.log, s.lists, s.world.local().passed_over, s.world.local().parked_skips};
}

const PassCase CASES[] = {
    {"NothingHappens", 40, [](PassScene&) {}, {}},
    {"ARacerComesIntoAPassedOverPadAndLeaves", 60,
     [](PassScene& s) {
         if (s.step == 40) s.place({0.5f, 0, 10});
         if (s.step == 45) s.place({0, 0, 14});
         if (s.step == 50) s.place({0, 0, 20});
     },
     {"40 p1+r", "45 p1-r", "50 p2+r"}},
    {"ABodyJoinsInsideAPassedOverPad", 45,
     [](PassScene& s) {
         if (s.step == 40) s.character({0, 0, 30}, "late");
     },
     {"40 p3+late"}},
    {"APadStartsMovingOntoTheRacer", 60,
     [](PassScene& s) {
         if (s.step == 0) s.place({5, 0, 10});
         if (s.step >= 40 && s.step <= 45) s.pad_at(1)->set_position({static_cast<float>(s.step - 40), 0.5f, 10});
     },
     {"44 p1+r"}},
    {"AMovingPadStopsAndARacerComesLater", 80,
     [](PassScene& s) {
         if (s.step < 20) s.carrier->set_position({20.0f + 0.5f * static_cast<float>(s.step), 0, 0});
         if (s.step == 70) s.place({29.5f, 0, 0});
         if (s.step == 75) s.place({33, 0, 0});
     },
     {"70 m+r", "75 m-r"}},
    {"APadSwitchedOffAndOn", 80,
     [](PassScene& s) {
         if (s.step == 0) {
             s.place({0, 0, 0});
             s.pad_at(0)->monitoring = [&s] { return s.step < 35 || s.step >= 50; };
         }
         if (s.step == 60) s.place({0, 0, 5});
         if (s.step == 70) s.place({0, 0, 0.5f});
     },
     {"0 p0+r", "35 p0-r", "50 p0+r", "60 p0-r", "70 p0+r"}},
    {"PadsMadeAndFreedMidRound", 80,
     [](PassScene& s) {
         if (s.step == 0) s.place({0, 0, 5});
         if (s.step == 40) s.pad(s.tree.root(), "n", {0, 0.5f, 5});
         if (s.step == 45) s.held = s.tree.root().remove_child(s.pad_at(2));
         if (s.step == 50) s.place({0, 0, 20});
         if (s.step == 55) s.tree.root().remove_child(s.pad_at(3)).reset();
         if (s.step == 60) s.place({0, 0, 30});
         if (s.step == 65) s.place({0, 0, 20});
         if (s.step == 70) s.tree.root().add_child(std::move(s.held));
     },
     {"40 n+r", "50 n-r", "70 p2+r"}},
    {"APadsMaskChanges", 60,
     [](PassScene& s) {
         if (s.step == 0) {
             s.place({0, 0, 10});
             s.pad_at(1)->set_collision_mask(LAYER_WORLD);
         }
         if (s.step == 40) s.pad_at(1)->set_collision_mask(LAYER_RACERS);
         if (s.step == 50) s.pad_at(2)->set_collision_mask(LAYER_WORLD);
         if (s.step == 55) s.place({0, 0, 20});
     },
     {"40 p1+r", "55 p1-r"}},
    {"ACarrierMovesAParkedPadOntoTheRacer", 60,
     [](PassScene& s) {
         if (s.step == 0) s.place({26, 0, 0});
         if (s.step >= 40 && s.step <= 46) s.carrier->set_position({static_cast<float>(s.step - 20), 0, 0});
     },
     {"45 m+r"}},
    {"PassingOverSwitchedOffAndOnAgain", 70,
     [](PassScene& s) {
         if (s.step == 40) {
             s.world.local().pass_over = false;
             s.place({0.5f, 0, 10});
         }
         if (s.step == 50) s.world.local().pass_over = s.passing;
         if (s.step == 55) s.place({0, 0, 20});
         if (s.step == 65) s.place({0, 0, 40});
     },
     {"40 p1+r", "55 p1-r", "55 p2+r", "65 p2-r"}},
    {"APassedOverPadGrowsAShapeUnderTheRacer", 50,
     [](PassScene& s) {
         if (s.step == 0) s.place({0, 0, 3});
         if (s.step == 40) s.pad_at(0)->add_box({0.5f, 0.5f, 0.5f}, glm::translate(glm::mat4(1.0f), {0, 0, 3}));
     },
     {"40 p0+r"}},
    // Pads that move every step are passed over while they surely stay clear of the racer.
    {"ATurningArmSweepsOverTheRacer", 70,
     [](PassScene& s) {
         if (s.step == 0) {
             s.pad(*s.carrier, "arm", {4, 0.5f, 0});
             s.place({20, 0, 4});
         }
         s.carrier->set_rotation({0, -0.05f * static_cast<float>(s.step), 0});
     },
     {"25 arm+r", "39 arm-r"}},
    // Too many bodies on the mask for a few candidates: the pads ask the broadphase each round.
    {"ACrowdOnTheMask", 50,
     [](PassScene& s) {
         if (s.step == 0) {
             for (int i = 0; i < 20; ++i) s.character({100.0f + 3.0f * static_cast<float>(i), 0, 100}, "c");
         }
         if (s.step == 40) s.place({0, 0, 30});
     },
     {"40 p3+r"}, false},
};

class AreaPassTest : public ::testing::TestWithParam<PassCase> {};

TEST_P(AreaPassTest, SameEntriesExitsAndListsWhetherStillPadsArePassedOverOrNot) {
    const PassCase& c = GetParam();
    const Outcome parked = run(c, true, true);
    const Outcome on = run(c, true, false);
    const Outcome off = run(c, false, false);
    EXPECT_EQ(off.log, c.want);
    EXPECT_EQ(on.log, off.log);
    EXPECT_EQ(on.lists, off.lists);
    EXPECT_EQ(parked.log, off.log);
    EXPECT_EQ(parked.lists, off.lists);
    EXPECT_EQ(off.passed, 0u);
    EXPECT_EQ(on.parked, 0u);
    // A skipped parked pad is counted as passed over, as it would have been.
    EXPECT_EQ(parked.passed, on.passed);
    if (c.passes) {
        EXPECT_GT(on.passed, 0u);
        EXPECT_GT(parked.parked, 0u);
    } else {
        EXPECT_EQ(on.passed, 0u);
        EXPECT_EQ(parked.parked, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaPassTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<PassCase>& i) { return std::string(i.param.name); });

// Each change that may alter what a parked pad's refresh would find wakes it: at once, or (a
// racer near, passing over switched off) at the next refresh, which then looks at it in full.
struct WakeCase {
    const char* name;
    std::function<Area*(PassScene&)> change;  // returns the pad it should wake
    bool at_refresh;                          // woken by the next refresh, not at once
    size_t left;                              // pads still parked after
};

const WakeCase WAKES[] = {
    {"ItsParentMoves", [](PassScene& s) { s.carrier->set_position({21, 0, 0}); return s.pad_at(4); }, false, 4},
    {"ItMoves", [](PassScene& s) { s.pad_at(1)->set_position({1, 0.5f, 10}); return s.pad_at(1); }, false, 4},
    {"ItsMaskChanges", [](PassScene& s) { s.pad_at(1)->set_collision_mask(LAYER_WORLD); return s.pad_at(1); }, false, 4},
    {"ItGrowsAShape", [](PassScene& s) { s.pad_at(2)->add_box({0.5f, 0.5f, 0.5f}); return s.pad_at(2); }, false, 4},
    {"ItLeavesTheTree",
     [](PassScene& s) {
         Area* a = s.pad_at(3);
         s.held = s.tree.root().remove_child(a);
         return a;
     },
     false, 4},
    {"ARacerComesNear", [](PassScene& s) { s.place({0.5f, 0, 10}); return s.pad_at(1); }, true, 4},
    {"PassingOverIsSwitchedOff",
     [](PassScene& s) {
         s.world.local().pass_over = false;
         return s.pad_at(0);
     },
     true, 0},
};

class AreaWakeTest : public ::testing::TestWithParam<WakeCase> {};

TEST_P(AreaWakeTest, AParkedPadIsWoken) {
    const WakeCase& c = GetParam();
    PassScene s;
    build(s, true, true);
    for (int i = 0; i < 40; ++i) s.world.sync();
    PhysicsWorld::Local& l = s.world.local();
    ASSERT_EQ(l.areas.parked_count(), 5u);
    Area* pad = c.change(s);
    if (c.at_refresh) s.world.sync();
    EXPECT_FALSE(l.is_parked(*pad));
    EXPECT_EQ(l.areas.parked_count(), c.left);
    // Back in the tree it joins anew, awake.
    if (s.held) {
        s.tree.root().add_child(std::move(s.held));
        EXPECT_FALSE(l.is_parked(*pad));
        EXPECT_EQ(l.areas.parked_count(), c.left);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AreaWakeTest, ::testing::ValuesIn(WAKES),
                         [](const ::testing::TestParamInfo<WakeCase>& i) { return std::string(i.param.name); });

TEST(AreaPass, AStillEmptyPadFarFromEveryRacerIsPassedOverAfterThirtyStillRefreshes) {
    PhysicsScene s;
    auto* a = s.tree.root().make_child<Area>(s.world, "pad");
    a->add_box({1, 0.5f, 1});
    CharacterBody* c = s.character({10, 0, 0});
    // The first refresh places its shape; thirty more find it where it was.
    for (int i = 0; i < 31; ++i) s.world.sync();
    EXPECT_EQ(s.world.local().passed_over, 0u);
    for (int i = 0; i < 5; ++i) s.world.sync();
    EXPECT_EQ(s.world.local().passed_over, 5u);
    // Near a racer it is refreshed in full again, though it stays empty: their boxes meet by the
    // pad's corner, their shapes do not.
    c->set_position({1.32f, 0, 1.32f});
    c->update_transform();
    s.world.sync();
    EXPECT_EQ(s.world.local().passed_over, 5u);
    EXPECT_TRUE(a->overlapping_bodies().empty());
}

// An arm on a turning pivot far from the racer: passed over at every step while its pivot is
// scaled evenly; a pivot stretched along one axis changes the arm's size as it turns, so it is
// placed each time.
TEST(AreaPass, ATurningArmFarFromTheRacerIsPassedOverOnlyUnderAnEvenScale) {
    struct Case {
        glm::vec3 scale;
        uint64_t passed;
    };
    for (const Case& k : {Case{{1, 1, 1}, 10}, Case{{2, 2, 2}, 10}, Case{{1, 2, 1}, 0}}) {
        SCOPED_TRACE(k.scale.y);
        PhysicsScene s;
        auto* pivot = s.tree.root().make_child<Node3D>("pivot");
        pivot->set_scale(k.scale);
        auto* arm = pivot->make_child<Area>(s.world, "arm");
        arm->set_position({3, 0.5f, 0});
        arm->add_box({2, 0.3f, 0.3f});
        s.character({50, 0, 0});
        for (int i = 0; i < 10; ++i) {
            pivot->set_rotation({0, 0.3f * static_cast<float>(i + 1), 0});
            s.world.sync();
        }
        EXPECT_EQ(s.world.local().passed_over, k.passed);
        EXPECT_TRUE(arm->overlapping_bodies().empty());
    }
}

}  // namespace
