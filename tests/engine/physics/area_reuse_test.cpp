/*
 * Runs short scripted scenes twice, with the areas' reuse of overlap tests on and off, and demands
 * the same log of entries and exits from both. A script changes the scene before each sync; the
 * areas' handlers then write lines such as "3 a-r1", r1 left a at step 3, stamped from the scene's
 * own step counter. The run without reuse is held to the list in the case, the run with reuse to
 * the first run. Counts of reused tests prove that the switch took effect.
 */
#include "engine/physics/area.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_fixture.h"

namespace {

// A scene of two areas and two racers; each case's script changes it before some steps. The
// same script is run with the areas reusing their tests and without: the entries and exits must
// come out the same, step for step.
struct ReuseScene : PhysicsScene {
    Area* a = nullptr;
    Area* b = nullptr;
    CharacterBody* r1 = nullptr;
    CharacterBody* r2 = nullptr;
    std::unique_ptr<Node> held;  // an area or body taken out of the tree
    std::vector<std::string> log;
    int step = 0;

    Area* area(const char* name, glm::vec3 center) {
        auto* area = tree.root().make_child<Area>(world, name);
        area->set_position(center);
        watch(*area);
        return area;
    }
    // The handlers keep a copy of the name but a pointer to the scene, so the scene must stay
    // where it was built for as long as its areas can fire.
    void watch(Area& area) {
        const std::string name = area.name();
        area.on_body_entered = [this, name](Node& n) { log.push_back(std::to_string(step) + " " + name + "+" + n.name()); };
        area.on_body_exited = [this, name](Node& n) { log.push_back(std::to_string(step) + " " + name + "-" + n.name()); };
    }
    static void place(CharacterBody* c, glm::vec3 p) {
        c->set_position(p);
        c->update_transform();
    }
};

struct ReuseCase {
    const char* name;
    int steps;
    std::function<void(ReuseScene&)> script;  // called before each step's sync
    std::vector<std::string> want;
};

void build(ReuseScene& s, bool reuse) {
    s.a = s.area("a", {0, 0.5f, 0});
    s.a->add_box({1.5f, 0.5f, 1.5f});
    s.b = s.area("b", {6, 0.5f, 0});
    s.b->add_cylinder(1.0f, 1.0f);
    s.a->set_reuse_tests(reuse);
    s.b->set_reuse_tests(reuse);
    s.r1 = s.character({0, 0, 0}, "r1");
    s.r2 = s.character({6.5f, 0, 0}, "r2");
}

std::vector<std::string> run(const ReuseCase& c, bool reuse, uint64_t& reused) {
    ReuseScene s;
    build(s, reuse);
    for (s.step = 0; s.step < c.steps; ++s.step) {
        c.script(s);
        s.world.sync();
    }
    reused = s.a->reused_tests() + s.b->reused_tests();
    return s.log;
}

const ReuseCase CASES[] = {
    {"AllStill", 6, [](ReuseScene&) {}, {"0 a+r1", "0 b+r2"}},
    {"RacerMovesInAndOut", 10,
     [](ReuseScene& s) {
         // The racer is 0.4 m round and the box reaches 1.5, so it is inside up to x = 1.9: 1.8 is
         // in, 1.95 is out. The table is indexed by step and needs an entry for each of them.
         const float xs[] = {0, 1.8f, 1.8f, 1.95f, 1.95f, 1.8f, 1.8f, 0.0f, 0.0f, 3.0f};
         s.place(s.r1, {xs[s.step], 0, 0});
     },
     {"0 a+r1", "0 b+r2", "3 a-r1", "5 a+r1", "9 a-r1"}},
    // Near the cylinder's round side the boxes overlap whether the racer is in or out: only
    // the test itself tells.
    {"RacerMovesPastTheCylindersSide", 7,
     [](ReuseScene& s) {
         // On the diagonal the distance from the axis is d times 1.414: 0.95 gives 1.34, within
         // the reach of 1.0 + 0.4, and 1.1 gives 1.56, beyond it.
         const float d[] = {0.5f, 0.95f, 0.95f, 1.1f, 1.1f, 0.95f, 0.95f};
         s.place(s.r2, {6 + d[s.step], 0, s.step == 0 ? 0.0f : d[s.step]});
     },
     {"0 a+r1", "0 b+r2", "3 b-r2", "5 b+r2"}},
    {"AreaMovesPastARacer", 6,
     [](ReuseScene& s) {
         if (s.step == 0) s.place(s.r2, {7.1f, 0, 1.1f});
         const float d[] = {0, 0, 0.15f, 0.15f, 0, 0};
         s.b->set_position({6 + d[s.step], 0.5f, d[s.step]});
     },
     {"0 a+r1", "2 b+r2", "4 b-r2"}},
    {"AreaMoves", 8,
     [](ReuseScene& s) {
         const float xs[] = {0, 0, 3, 3, 0.3f, 0.3f, 0, 0};
         s.a->set_position({xs[s.step], 0.5f, 0});
     },
     {"0 a+r1", "0 b+r2", "2 a-r1", "4 a+r1"}},
    {"BodyFreedAndAnotherMadeInItsPlace", 6,
     [](ReuseScene& s) {
         if (s.step != 2) return;
         // The same place, a thinner capsule: it stays outside the box's edge.
         s.place(s.r1, {1.8f, 0, 0});
         // The list has no exit for r1: a freed body drops out without an event. The new capsule
         // reaches in only to 1.7, short of the box's edge at 1.5, so an entry here would mean an
         // answer kept from the old body.
         s.tree.root().remove_child(s.r1).reset();
         const CapsuleSpec thin{0.1f, 0.45f, 0.65f};
         s.r1 = s.tree.root().make_child<CharacterBody>(s.world, thin, thin, "thin");
         s.place(s.r1, {1.8f, 0, 0});
     },
     {"0 a+r1", "0 b+r2"}},
    {"BodyFreedAndAWideOneMade", 5,
     [](ReuseScene& s) {
         if (s.step == 1) s.place(s.r1, {1.8f, 0, 0});
         if (s.step != 3) return;
         s.tree.root().remove_child(s.r1).reset();
         s.r1 = s.character({1.8f, 0, 0}, "wide");
     },
     {"0 a+r1", "0 b+r2", "3 a+wide"}},
    {"LayerAndMaskChange", 9,
     [](ReuseScene& s) {
         if (s.step == 2) s.a->set_collision_mask(LAYER_WORLD);
         if (s.step == 4) s.a->set_collision_mask(LAYER_RACERS);
         if (s.step == 6) s.r2->set_collision_layer(LAYER_WORLD);
         if (s.step == 8) s.r2->set_collision_layer(LAYER_RACERS);
     },
     {"0 a+r1", "0 b+r2", "2 a-r1", "4 a+r1", "6 b-r2", "8 b+r2"}},
    {"AreaSwitchedOffAndOn", 8,
     [](ReuseScene& s) {
         // Taking the area out of the tree logs no exit, and the racer's trip out and back goes
         // unseen meanwhile. Once the area is back, r1 counts as a new entry.
         if (s.step == 2) s.held = s.tree.root().remove_child(s.a);
         if (s.step == 3) s.place(s.r1, {3, 0, 0});
         if (s.step == 5) s.place(s.r1, {0, 0, 0});
         if (s.step == 6) s.tree.root().add_child(std::move(s.held));
     },
     {"0 a+r1", "0 b+r2", "6 a+r1"}},
    {"BodySwitchedOffAndOn", 7,
     [](ReuseScene& s) {
         if (s.step == 2) s.r2->set_collision_enabled(false);
         if (s.step == 4) s.r2->set_collision_enabled(true);
     },
     {"0 a+r1", "0 b+r2", "2 b-r2", "4 b+r2"}},
    {"RacerCrouchesAtTheEdge", 6,
     [](ReuseScene& s) {
         // The capsule's top is 1.275 above its feet, so it ends at 0.275 while the area begins at
         // 0. Crouching brings the top below that with no change of position.
         if (s.step == 1) s.r2->set_position({6.5f, -1.0f, 0});  // only its head in the area
         if (s.step == 1) s.r2->update_transform();
         if (s.step == 3) s.r2->set_crouched(true);
         if (s.step == 5) s.r2->set_crouched(false);
     },
     {"0 a+r1", "0 b+r2", "3 b-r2", "5 b+r2"}},
};

class AreaReuseTest : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(AreaReuseTest, SameEntriesAndExitsWithAndWithoutReuse) {
    const ReuseCase& c = GetParam();
    uint64_t reused_on = 0, reused_off = 0;
    const std::vector<std::string> on = run(c, true, reused_on);
    const std::vector<std::string> off = run(c, false, reused_off);
    // The plain run is checked against the list first, since two runs that agree could both be
    // wrong.
    EXPECT_EQ(off, c.want);
    EXPECT_EQ(on, off);
    EXPECT_GT(reused_on, 0u);
    EXPECT_EQ(reused_off, 0u);
}

// GoogleTest builds the test names from these, so each must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AreaReuseTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ReuseCase>& i) { return std::string(i.param.name); });

TEST(AreaReuse, AStillRacerInAStillAreaIsTestedOnceThenReused) {
    ReuseScene s;
    build(s, true);
    for (int i = 0; i < 5; ++i) s.world.sync();
    // One pair per area is near enough to test: four refreshes after the first reuse it.
    EXPECT_EQ(s.a->reused_tests(), 4u);
    EXPECT_EQ(s.b->reused_tests(), 4u);
    // One centimetre is enough to make a test its pair again, while b, with nothing changed,
    // reuses once more.
    s.place(s.r1, {0.01f, 0, 0});
    s.world.sync();
    EXPECT_EQ(s.a->reused_tests(), 4u);
    EXPECT_EQ(s.b->reused_tests(), 5u);
}

}  // namespace
