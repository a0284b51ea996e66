/*
 * Checks which bodies an area lists and when it reports them coming and going. Tests put areas and
 * racers into a world, move them, call sync and then read overlaps, the list or the handlers'
 * records. Sync is what finds new overlaps and fires entries, whereas a body that is removed or
 * freed leaves the lists at once. Tests that go through a table of shapes or places mostly build a
 * new scene for each row, so no row inherits overlaps from the one before.
 */
#include "engine/physics/area.h"

#include <string>
#include <vector>

#include "engine/physics/physics_fixture.h"

namespace {

class AreaTest : public PhysicsFixture {
protected:
    // The centre is relative to the parent, so under a turned or shifted parent it is not a place
    // in the world.
    Area* area_box(glm::vec3 center, glm::vec3 half, Node* parent = nullptr) {
        Node& p = parent ? *parent : tree.root();
        auto* a = p.make_child<Area>(world, "area");
        a->set_position(center);
        a->add_box(half);
        return a;
    }
    static std::vector<std::string> names(const Area& a) {
        std::vector<std::string> out;
        for (Node* n : a.overlapping_bodies()) out.push_back(n->name());
        return out;
    }
    static void place(CharacterBody* c, glm::vec3 p) {
        c->set_position(p);
        c->update_transform();
    }
};

TEST_F(AreaTest, EntryAndExitFireOncePerVisit) {
    Area* a = area_box({0, 0.5f, 0}, {1, 0.5f, 1});
    int entered = 0, exited = 0;
    a->on_body_entered = [&](Node&) { ++entered; };
    a->on_body_exited = [&](Node&) { ++exited; };
    CharacterBody* c = character({5, 0, 0});
    // The box ends at 1 and the capsule is 0.4 m round, so the racer is inside below 1.4. The
    // wanted counts are running totals: staying inside from 0.5 to -0.5 keeps entered at 1, and
    // only the return from 4 to 0 makes it 2.
    const float xs[] = {5, 3, 0.5f, 0, 0, -0.5f, 4, 4, 0, 0};
    const int want_in[] = {0, 0, 1, 1, 1, 1, 1, 1, 2, 2};
    const int want_out[] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    for (size_t i = 0; i < std::size(xs); ++i) {
        SCOPED_TRACE(i);
        place(c, {xs[i], 0, 0});
        world.sync();
        EXPECT_EQ(entered, want_in[i]);
        EXPECT_EQ(exited, want_out[i]);
        EXPECT_EQ(a->overlaps(c), std::abs(xs[i]) < 1.4f);
    }
}

TEST_F(AreaTest, ListsBodiesInTheOrderTheyJoinedWhateverOrderTheyEnter) {
    Area* a = area_box({0, 0.5f, 0}, {3, 0.5f, 3});
    CharacterBody* first = character({10, 0, 0}, "first");
    CharacterBody* second = character({20, 0, 0}, "second");
    CharacterBody* third = character({30, 0, 0}, "third");
    std::vector<std::string> entries;
    a->on_body_entered = [&](Node& n) { entries.push_back(n.name()); };
    // They enter as third, first, second, and the events keep that order. The list must still
    // follow the order in which the bodies were made, and hold it over repeated syncs.
    place(third, {1, 0, 0});
    world.sync();
    place(first, {-1, 0, 0});
    world.sync();
    place(second, {0, 0, 1});
    world.sync();
    EXPECT_EQ(entries, (std::vector<std::string>{"third", "first", "second"}));
    for (int i = 0; i < 5; ++i) {
        world.sync();
        EXPECT_EQ(names(*a), (std::vector<std::string>{"first", "second", "third"}));
    }
}

TEST_F(AreaTest, SeesOnlyBodiesOnItsMaskAndNeverLayerZero) {
    floor_at(0.0f);
    // This area reaches down to y = -0.5, into the floor. So the empty list below is the mask's
    // doing, and the floor's box shows up as soon as the mask names the world layer.
    Area* a = area_box({0, 0.5f, 0}, {2, 1.0f, 2});
    CharacterBody* c = character({0, 0.01f, 0});
    int entered = 0;
    a->on_body_entered = [&](Node&) { ++entered; };
    c->set_collision_layer(0);
    world.sync();
    EXPECT_TRUE(a->overlapping_bodies().empty());  // nor the floor, which is on layer 1
    EXPECT_EQ(entered, 0);
    c->set_collision_layer(LAYER_RACERS);
    world.sync();
    EXPECT_EQ(names(*a), (std::vector<std::string>{"racer"}));
    EXPECT_EQ(entered, 1);
    a->set_collision_mask(LAYER_WORLD);
    world.sync();
    EXPECT_EQ(names(*a), (std::vector<std::string>{"box"}));
}

TEST_F(AreaTest, FollowsATurningParent) {
    auto* pivot = tree.root().make_child<Node3D>("pivot");
    Area* a = area_box({0, 0.5f, 0}, {3.0f, 0.3f, 0.3f}, pivot);  // a bar along x
    CharacterBody* c = character({0, 0, 2.5f});
    world.sync();
    EXPECT_FALSE(a->overlaps(c));
    // Only the parent turns; the area's own position and rotation stay as set. Before, the bar and
    // the capsule's radius reach 0.3 + 0.4 = 0.7 along z, short of the racer at 2.5; after a
    // quarter turn the bar reaches 3.
    pivot->set_rotation({0, glm::radians(90.0f), 0});
    world.sync();
    EXPECT_TRUE(a->overlaps(c));
}

TEST_F(AreaTest, UprightCylinderCoversItsRoundFootprint) {
    auto* a = tree.root().make_child<Area>(world, "pad");
    a->set_position({0, 0.5f, 0});
    a->add_cylinder(1.0f, 1.0f);
    CharacterBody* c = character({0, 0, 0});
    struct Case {
        glm::vec3 feet;
        bool inside;
    };
    // The reach is 1.0 + 0.4 = 1.4. A racer at (1.1, 1.1) is 1.56 from the axis and out, though a
    // square footprint would take it in. With feet at 1.2 the capsule's bottom is above the
    // cylinder's top at y = 1.
    const Case cases[] = {{{0, 0, 0}, true}, {{1.3f, 0, 0}, true}, {{1.1f, 0, 1.1f}, false}, {{0, 1.2f, 0}, false}};
    for (const Case& k : cases) {
        // Packs the place into one number for the failure message: feet at (1.1, 0, 1.1) show as
        // 111.1.
        SCOPED_TRACE(k.feet.x + k.feet.y * 10 + k.feet.z * 100);
        place(c, k.feet);
        world.sync();
        EXPECT_EQ(a->overlaps(c), k.inside);
    }
}

TEST_F(AreaTest, ALongBoxCoversItsWholeLength) {
    // A finish-line strip across a wide course, and one along a long walkway.
    struct Case {
        glm::vec3 half;
        glm::vec3 feet;
        bool inside;
    };
    // Each edge is met from both sides. At x = 40.3 the capsule reaches back to 39.9 and touches
    // the strip's end at 40; at 41 it reaches only 40.6. Across the strip the reach is 0.5 + 0.4 =
    // 0.9, so z = 1.0 is out.
    const Case cases[] = {
        {{40, 1, 0.5f}, {0, 0, 0}, true},     {{40, 1, 0.5f}, {-35, 0, 0.3f}, true},
        {{40, 1, 0.5f}, {39.5f, 0, 0}, true}, {{40, 1, 0.5f}, {40.3f, 0, 0}, true},  // the capsule's side reaches in
        {{40, 1, 0.5f}, {41, 0, 0}, false},   {{40, 1, 0.5f}, {10, 0, 1.0f}, false},
        {{1, 1, 90}, {0, 0, -89}, true},      {{1, 1, 90}, {0, 0, 44}, true},
        {{1, 1, 90}, {0, 0, 91}, false},      {{1, 1, 90}, {1.5f, 0, 12}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.half.x << " " << k.half.z << " at " << k.feet.x << " " << k.feet.z);
        PhysicsScene s;
        auto* a = s.tree.root().make_child<Area>(s.world, "strip");
        a->set_position({0, 1, 0});
        a->add_box(k.half);
        CharacterBody* c = s.character(k.feet);
        s.world.sync();
        EXPECT_EQ(a->overlaps(c), k.inside);
    }
}

TEST_F(AreaTest, AFreedOrDetachedBodyLeavesTheList) {
    Area* a = area_box({0, 0.5f, 0}, {2, 1.0f, 2});
    CharacterBody* c = character({0, 0, 0});
    CharacterBody* d = character({0.5f, 0, 0}, "other");
    world.sync();
    ASSERT_EQ(a->overlapping_bodies().size(), 2u);
    // The body stays alive in held, yet it must be off the list before the next sync, and that
    // sync must not find it again.
    std::unique_ptr<Node> held = tree.root().remove_child(c);
    EXPECT_EQ(names(*a), (std::vector<std::string>{"other"}));
    world.sync();
    EXPECT_EQ(names(*a), (std::vector<std::string>{"other"}));
    held.reset();
    // The other way out: queue_free leaves the body in place until end_frame frees it, and the
    // list must be empty then, again without a sync.
    d->queue_free();
    tree.end_frame();
    EXPECT_TRUE(a->overlapping_bodies().empty());
    world.sync();
    EXPECT_TRUE(a->overlapping_bodies().empty());
}

TEST_F(AreaTest, AHandlerMayFreeTheBodyItIsTold) {
    Area* a = area_box({0, 0.5f, 0}, {2, 1.0f, 2});
    Area* b = area_box({0, 0.5f, 0}, {2, 1.0f, 2});
    CharacterBody* c = character({0, 0, 0});
    int b_seen = 0;
    // The pointer that remove_child returns is dropped, so the body is destroyed inside the
    // handler. Area a was made first and is told first; b overlaps the same body and must neither
    // report nor list it. From here on c dangles and must not be used.
    a->on_body_entered = [&](Node& n) { tree.root().remove_child(&n); };
    b->on_body_entered = [&](Node&) { ++b_seen; };
    world.sync();
    EXPECT_EQ(b_seen, 0);  // gone before its turn
    EXPECT_TRUE(b->overlapping_bodies().empty());
    EXPECT_EQ(world.body_count(), 0u);
    (void)c;
}

TEST_F(AreaTest, SeesTheSameBodiesWhetherFewOrManyShareTheirLayer) {
    // With a few bodies on its mask an area tests each of them; with many it asks the
    // broadphase. Both must agree, near the edges too: the pad spans x and z in [-1, 1] and y
    // in [0, 1]; the capsule is 0.4 m round, from 0.025 m to 1.275 m above its feet.
    struct Case {
        glm::vec3 feet;
        bool inside;
    };
    // Pairs of places just inside and just outside each limit. Sideways the limit is 1.4. At the
    // corner (1.2, 1.2) is 0.28 from the box's edge and in, (1.32, 1.32) is 0.45 away and out.
    // From above, feet at 0.92 put the bottom at 0.945, under the top at 1; from below, feet at
    // -1.2 put the head at 0.075, just over the lower face.
    const Case cases[] = {
        {{0, 0, 0}, true},        {{1.32f, 0, 0}, true},      {{1.48f, 0, 0}, false},   {{0, 0, -1.32f}, true},
        {{0, 0, 1.48f}, false},   {{1.2f, 0, 1.2f}, true},    {{1.32f, 0, 1.32f}, false}, {{0, 0.92f, 0}, true},
        {{0, 1.08f, 0}, false},   {{0, -1.2f, 0}, true},      {{0, -1.36f, 0}, false},
    };
    constexpr int CROWD = 24;  // bodies on the racers' layer far away: more than a few slots
    for (const Case& k : cases) {
        for (bool crowded : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.feet.x << " " << k.feet.y << " " << k.feet.z
                                            << (crowded ? " crowded" : " alone"));
            PhysicsScene s;
            auto* a = s.tree.root().make_child<Area>(s.world, "pad");
            a->set_position({0, 0.5f, 0});
            a->add_box({1, 0.5f, 1});
            if (crowded) {
                // The crowd stands at x from 100 to 169, so it raises the number of bodies on the
                // layer without ever adding to the list.
                for (int i = 0; i < CROWD; ++i) s.character({100.0f + 3.0f * static_cast<float>(i), 0, 100});
            }
            CharacterBody* c = s.character(k.feet);
            s.world.sync();
            EXPECT_EQ(a->overlaps(c), k.inside);
            EXPECT_EQ(a->overlapping_bodies().size(), k.inside ? 1u : 0u);
        }
    }
}

TEST_F(AreaTest, AnAreaOnTheWorldLayerSeesALongSplitWallAlongItsLength) {
    // One long wall is one body of several pieces; the area meets it wherever it stands.
    for (float x : {-38.0f, -15.0f, 0.0f, 14.9f, 30.0f, 39.0f}) {
        SCOPED_TRACE(x);
        PhysicsScene s;
        StaticBody* wall = s.box({0, 1, 0}, {40, 1, 0.2f});
        auto* a = s.tree.root().make_child<Area>(s.world, "probe");
        a->set_collision_mask(LAYER_WORLD);
        // The wall's face is at z = 0.2. A probe centred at 0.5 begins at 0.1 and dips 0.1 into
        // it; centred at 1.5 it begins at 1.1 and is clear.
        a->set_position({x, 1, 0.5f});
        a->add_box({0.5f, 0.5f, 0.4f});
        s.world.sync();
        EXPECT_TRUE(a->overlaps(wall));
        a->set_position({x, 1, 1.5f});
        s.world.sync();
        EXPECT_FALSE(a->overlaps(wall));
    }
}

TEST_F(AreaTest, FreeingALevelLeavesNoBodyInAnyList) {
    // The level owns 300 boxes, 40 areas and a racer, all freed together, while outside and stays
    // hang from the root and live on. Freed bodies must leave the surviving area's list, and freed
    // areas must let go of the surviving body.
    auto* level = tree.root().make_child<Node3D>("level");
    Area* outside = area_box({0, 0.5f, 0}, {3, 1, 3});
    std::vector<Area*> inner;
    for (int i = 0; i < 300; ++i) {
        auto* b = level->make_child<StaticBody>(world, "box");
        b->set_position({static_cast<float>(i % 20) * 3.0f, -0.5f, static_cast<float>(i / 20) * 3.0f});
        b->add_box({1, 0.5f, 1});
    }
    for (int i = 0; i < 40; ++i) {
        auto* a = level->make_child<Area>(world, "inner");
        a->set_position({0, 0.5f, 0});
        a->add_box({2, 1, 2});
        inner.push_back(a);
    }
    auto* racer = level->make_child<CharacterBody>(world, STANDING, CROUCHED, "racer");
    CharacterBody* stays = character({0.5f, 0, 0}, "stays");
    world.sync();
    ASSERT_EQ(names(*outside), (std::vector<std::string>{"racer", "stays"}));
    ASSERT_TRUE(inner.front()->overlaps(stays));
    (void)racer;
    level->queue_free();
    tree.end_frame();
    EXPECT_EQ(names(*outside), (std::vector<std::string>{"stays"}));
    EXPECT_EQ(world.body_count(), 1u);
    EXPECT_EQ(world.area_count(), 1u);
    // The body that stays was listed by the freed areas: it moves on with no trace of them.
    for (int i = 0; i < 3; ++i) {
        // The places are x = 0.5, 5.5 and 10.5. The outer area takes the racer in up to 3.4, so it
        // has left by the second step.
        place(stays, {0.5f + static_cast<float>(i) * 5.0f, 0, 0});
        world.sync();
    }
    EXPECT_TRUE(outside->overlapping_bodies().empty());
    place(stays, {0, 0, 0});
    world.sync();
    EXPECT_EQ(names(*outside), (std::vector<std::string>{"stays"}));
}

TEST_F(AreaTest, AnAreaNotMonitoringListsNothingAndFindsItsBodiesAgain) {
    Area* a = area_box({0, 0.5f, 0}, {1, 0.5f, 1});
    bool on = true;
    // The area asks this function whether to watch, so flipping the variable takes effect at the
    // next sync. Switching off empties the list and fires an exit for r1; switching on reports
    // each body inside as a new entry, r1 included.
    a->monitoring = [&on] { return on; };
    std::vector<std::string> log;
    a->on_body_entered = [&](Node& n) { log.push_back("+" + n.name()); };
    a->on_body_exited = [&](Node& n) { log.push_back("-" + n.name()); };
    character({0, 0, 0}, "r1");
    CharacterBody* r2 = character({5, 0, 0}, "r2");
    world.sync();
    EXPECT_EQ(names(*a), std::vector<std::string>{"r1"});
    on = false;
    world.sync();
    EXPECT_TRUE(names(*a).empty());
    // Not tested while off: a body coming in is not seen.
    place(r2, {0.5f, 0, 0});
    world.sync();
    world.sync();
    EXPECT_TRUE(names(*a).empty());
    on = true;
    world.sync();
    EXPECT_EQ(names(*a), (std::vector<std::string>{"r1", "r2"}));
    EXPECT_EQ(log, (std::vector<std::string>{"+r1", "-r1", "+r1", "+r2"}));
}

}  // namespace
