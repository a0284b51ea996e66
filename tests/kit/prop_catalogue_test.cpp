/*
 * Builds the catalogue props with Props and checks what comes out: triangle winding, finite bounds
 * near the prop, and which triangles land in the separate glow builder. A table of callbacks feeds
 * the first four tests, so a new row is covered without further test code, though the totals in
 * the first one must be raised by hand. The later tests call chosen props directly and pin counts,
 * colours and heights, often right at the edge of a rule. Builders are made afresh for each build,
 * because tris() adds up over everything a builder has been given.
 */
#include "kit/props.h"

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/render/mesh_instance.h"
#include "kit/mesh_checks.h"

namespace {

const glm::vec4 C1(0.8f, 0.3f, 0.2f, 1.0f);
const glm::vec4 C2(0.2f, 0.4f, 0.9f, 1.0f);
const glm::vec4 RED(0.9f, 0.1f, 0.15f, 1.0f);
const glm::vec3 AT(3.0f, 0.0f, -5.0f);
const std::array<glm::vec4, 3> COLS = {C1, C2, RED};

// The second argument of build is the glow builder and may be null, which means that no glow is
// wanted. The glow flag must agree with what build does: true demands triangles in that builder,
// false demands none.
struct Row {
    const char* name;
    std::function<void(Props&, Props*)> build;
    bool glow;
};

// Every catalogue prop at AT, with a yaw where it takes one.
std::vector<Row> catalogue() {
    // Captured by value with [=], because the callbacks outlive this function; a reference to y
    // would dangle once the table is returned.
    const float y = 0.7f;
    // A row that can glow passes its second parameter on to the prop, the others ignore it. Props
    // that float or hang get an offset above AT, and that offset counts towards the distance limit
    // in expect_sound.
    return {
        {"pine", [](Props& p, Props*) { p.pine(AT, 6.0f); }, false},
        {"tree", [](Props& p, Props*) { p.tree(AT, 5.0f); }, false},
        {"palm", [=](Props& p, Props*) { p.palm(AT, 7.0f, 0.3f, y); }, false},
        {"dead_tree", [](Props& p, Props*) { p.dead_tree(AT, 4.0f); }, false},
        {"cactus", [](Props& p, Props*) { p.cactus(AT, 3.0f); }, false},
        {"mushroom", [](Props& p, Props*) { p.mushroom(AT, 2.0f); }, false},
        {"seaweed", [](Props& p, Props*) { p.seaweed(AT, 3.0f); }, false},
        {"crystal", [](Props& p, Props*) { p.crystal(AT, 2.5f, C2, {0.2f, 0.4f, -0.3f}); }, false},
        {"hill", [](Props& p, Props*) { p.hill(AT, 8.0f, 3.0f, C1, C2); }, false},
        {"mountain", [](Props& p, Props*) { p.mountain(AT, 12.0f, 15.0f, C1); }, false},
        {"cloud", [](Props& p, Props*) { p.cloud(AT + glm::vec3(0, 12, 0), 2.0f); }, false},
        {"house", [=](Props& p, Props*) { p.house(AT, {4, 3, 5}, C1, C2, y); }, false},
        {"roof", [=](Props& p, Props*) { p.roof(AT + glm::vec3(0, 3, 0), 4, 5, 1.6f, C2, y); }, false},
        {"pyramid", [=](Props& p, Props*) { p.pyramid(AT, 6.0f, 4.0f, C1, y); }, false},
        {"column", [](Props& p, Props*) { p.column(AT, 5.0f); }, false},
        {"lighthouse", [](Props& p, Props* g) { p.lighthouse(AT, 12.0f, g); }, true},
        {"lamp_post", [](Props& p, Props* g) { p.lamp_post(AT, 3.5f, g); }, true},
        {"tombstone", [=](Props& p, Props*) { p.tombstone(AT, 1.2f, y, 0.15f); }, false},
        {"flag", [=](Props& p, Props*) { p.flag(AT, 4.0f, RED, y); }, false},
        {"torch", [](Props& p, Props* g) { p.torch(AT, 1.6f, g); }, true},
        {"jelly", [=](Props& p, Props*) { p.jelly(AT, C1, 1.3f, y); }, false},
        {"snowman", [=](Props& p, Props*) { p.snowman(AT, 1.0f, y); }, false},
        {"camel", [=](Props& p, Props*) { p.camel(AT, y); }, false},
        {"reindeer", [=](Props& p, Props*) { p.reindeer(AT, 1.1f, y); }, false},
        {"owl", [](Props& p, Props*) { p.owl(AT, 1.5f); }, false},
        {"fish", [=](Props& p, Props*) { p.fish(AT + glm::vec3(0, 2, 0), C2, y, 1.4f); }, false},
        {"bat", [=](Props& p, Props*) { p.bat(AT + glm::vec3(0, 4, 0), 1.2f, y); }, false},
        {"ghost", [=](Props& p, Props*) { p.ghost(AT, 1.0f, y); }, false},
        {"skull", [=](Props& p, Props*) { p.skull(AT, 1.0f, y); }, false},
        {"astronaut", [](Props& p, Props*) { p.astronaut(AT); }, false},
        {"gift", [=](Props& p, Props*) { p.gift(AT, {1.0f, 0.8f, 1.2f}, C1, C2, y); }, false},
        {"candy_cane", [=](Props& p, Props*) { p.candy_cane(AT, 2.5f, y); }, false},
        {"xmas_tree", [](Props& p, Props* g) { p.xmas_tree(AT, 6.0f, g); }, true},
        {"sleigh", [=](Props& p, Props*) { p.sleigh(AT, 1.0f, y); }, false},
        {"gingerbread", [=](Props& p, Props* g) { p.gingerbread(AT, 1.0f, y, g); }, true},
        {"lollipop", [=](Props& p, Props*) { p.lollipop(AT, 3.0f, RED, glm::vec4(1.0f), y); }, false},
        {"cupcake", [](Props& p, Props*) { p.cupcake(AT, 1.5f, C2); }, false},
        {"donut", [](Props& p, Props*) { p.donut(AT + glm::vec3(0, 1, 0), 1.5f, C2, {1.2f, 0.3f, 0}); }, false},
        {"ice_cream", [](Props& p, Props*) { p.ice_cream(AT, 3.0f, COLS); }, false},
        {"pumpkin", [](Props& p, Props*) { p.pumpkin(AT, 1.2f); }, false},
        {"cauldron", [](Props& p, Props* g) { p.cauldron(AT, 1.0f, g); }, true},
        {"witch_hat", [](Props& p, Props*) { p.witch_hat(AT, 1.5f); }, false},
        {"boat", [=](Props& p, Props*) { p.boat(AT, 1.5f, C1, y); }, false},
        {"buoy", [](Props& p, Props*) { p.buoy(AT); }, false},
        {"balloon", [](Props& p, Props*) { p.balloon(AT + glm::vec3(0, 3, 0), RED); }, false},
        {"air_balloon", [](Props& p, Props*) { p.air_balloon(AT, 1.0f, COLS); }, false},
        {"planet", [](Props& p, Props*) { p.planet(AT + glm::vec3(0, 10, 0), 5.0f, C1, C2); }, false},
        {"rocket", [](Props& p, Props*) { p.rocket(AT, 6.0f); }, false},
        {"gear", [](Props& p, Props*) { p.gear(AT + glm::vec3(0, 3, 0), 2.0f, 10, C1, {1.57f, 0.3f, 0}); }, false},
        {"globe", [](Props& p, Props*) { p.globe(AT, 1.0f); }, false},
        {"spool", [](Props& p, Props*) { p.spool(AT, 2.0f, RED); }, false},
        {"bucket", [](Props& p, Props*) { p.bucket(AT, 1.0f, C2); }, false},
        {"brush", [](Props& p, Props*) { p.brush(AT, 3.0f, C2, {0.3f, 0.5f, 0.9f}); }, false},
        {"dice", [=](Props& p, Props*) { p.dice(AT + glm::vec3(0, 1, 0), 2.0f, glm::vec4(1.0f), y); }, false},
        {"chips", [](Props& p, Props*) { p.chips(AT, 5, C1); }, false},
        {"flask", [](Props& p, Props* g) { p.flask(AT, 1.5f, C2, g); }, true},
        {"candle", [](Props& p, Props* g) { p.candle(AT, 1.0f, g); }, true},
        {"chest", [=](Props& p, Props* g) { p.chest(AT, 1.0f, y, g); }, true},
    };
}

// One NaN or infinite component is enough to make this false.
bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Commits the builder under a local parent and inspects the chunks one by one, so a fault in any
// chunk is found. The ASSERT lines leave only this function, not the calling test, which goes on
// with its next check. The name in which is added to the trace so that a failure tells the main
// builder from the glow one.
void expect_sound(Props& p, const char* which) {
    SCOPED_TRACE(which);
    Node parent;
    // An empty builder commits nothing and returns null, so this also demands that something was
    // built.
    ASSERT_TRUE(p.commit(parent));
    for (const MeshInstance* mi : mesh_checks::instances(parent)) {
        ASSERT_TRUE(mi->mesh());
        EXPECT_EQ(mesh_checks::counter_clockwise(*mi->mesh()), 0);
        const Aabb b = mi->mesh()->bounds();
        ASSERT_TRUE(finite(b.min) && finite(b.max));
        // Every part stays near the prop: the largest here is the mountain, 12 m wide.
        EXPECT_LT(glm::length(b.min - AT), 30.0f);
        // Both corners of the box are measured from AT, so a single stray vertex on either side is
        // enough to fail.
        EXPECT_LT(glm::length(b.max - AT), 30.0f);
    }
}

// Counts the triangles of one colour by their first vertex alone. That is enough here because a
// primitive is given a single colour for all its vertices. The distance covers alpha too, so a
// colour that differs only in alpha does not count.
int colour_tris(const Mesh& m, glm::vec4 c) {
    int n = 0;
    for (size_t i = 0; i < m.indices().size(); i += 3) {
        if (glm::length(m.vertices()[m.indices()[i]].color - c) < 1e-4f) ++n;
    }
    return n;
}

}  // namespace

// Guards the table itself, since the tests that loop over it would pass just as well with a row
// missing. The set drops duplicates, so its size equals the row count only while all names differ.
TEST(PropCatalogue, HasFiftyEightPropsNineOfThemWithGlow) {
    const auto rows = catalogue();
    std::set<std::string> names;
    int glow = 0;
    for (const Row& r : rows) {
        names.insert(r.name);
        glow += r.glow ? 1 : 0;
    }
    EXPECT_EQ(rows.size(), 58u);
    EXPECT_EQ(names.size(), 58u);
    EXPECT_EQ(glow, 9);
}

// Builds each row twice: once into ordinary builders with a glow builder at hand, and once into a
// single builder with a null glow pointer. The second pass matters because single builders keep
// the full number of sides, which gives other meshes than the reduced ones.
TEST(PropCatalogue, EveryPropBuildsClockwiseWithinBounds) {
    for (const Row& r : catalogue()) {
        SCOPED_TRACE(r.name);
        Props p;
        Props g;
        r.build(p, &g);
        EXPECT_GT(p.tris(), 0);
        expect_sound(p, "main");
        if (r.glow) {
            EXPECT_GT(g.tris(), 0);
            expect_sound(g, "glow");
        } else {
            // A prop that starts to use its glow builder fails here until its row is marked and
            // the glow total is raised.
            EXPECT_EQ(g.tris(), 0);
        }
        Props single(Props::Options{.single = true});
        r.build(single, nullptr);
        ASSERT_TRUE(single.mesh());
        EXPECT_EQ(mesh_checks::counter_clockwise(*single.mesh()), 0);
    }
}

// The main builder must hold the same number of triangles with and without a glow builder. If a
// prop put its glowing parts into the main builder when the pointer is null, the second count
// would be larger.
TEST(PropCatalogue, GlowPartsGoOnlyToTheGlowBuilder) {
    for (const Row& r : catalogue()) {
        SCOPED_TRACE(r.name);
        Props with;
        Props g;
        r.build(with, &g);
        Props without;
        r.build(without, nullptr);
        EXPECT_EQ(with.tris(), without.tris());
    }
}

// The glow builder is switched off as well, since a prop fills it through a separate pointer and
// the main builder's option does not reach it.
TEST(PropCatalogue, OffBuildersGetNothing) {
    for (const Row& r : catalogue()) {
        SCOPED_TRACE(r.name);
        Props p(Props::Options{.off = true});
        Props g(Props::Options{.off = true});
        r.build(p, &g);
        EXPECT_EQ(p.tris(), 0);
        EXPECT_EQ(g.tris(), 0);
    }
}

TEST(PropCatalogue, ChestWithoutGlowHasNoCoins) {
    Props p;
    p.chest(AT, 1.0f, 0.0f, nullptr);
    // Three boxes of 12 triangles each make 36.
    EXPECT_EQ(p.tris(), 36);  // body, lid and band
    Props with;
    Props g;
    with.chest(AT, 1.0f, 0.0f, &g);
    // The expected count is measured from a sphere with the coin's radius and sides instead of
    // being written as a number. The reduction of sides with radius then affects both in the same
    // way.
    Props coin;
    coin.sphere(AT, 0.22f, RED, 6, 3);
    EXPECT_EQ(g.tris(), 6 * coin.tris());
}

// At h = 6 a bauble has a radius of 0.21 and a light one of 0.132. The baubles belong to the main
// builder and stay without glow, while the lights and five further pieces of 12 triangles exist
// only in the glow builder.
TEST(PropCatalogue, ChristmasTreeKeepsBaublesWithoutGlow) {
    const float h = 6.0f;
    Props pine;
    // The same h is needed for the pine and the tree, because the size decides how many sides the
    // parts get.
    pine.pine(AT, h, {0.12f, 0.45f, 0.25f, 1.0f});
    Props bauble;
    bauble.sphere(AT, 0.035f * h, RED, 6, 4);
    Props tree;
    tree.xmas_tree(AT, h, nullptr);
    EXPECT_EQ(tree.tris(), pine.tris() + 7 * bauble.tris());

    Props lit;
    Props g;
    lit.xmas_tree(AT, h, &g);
    Props light;
    light.sphere(AT, 0.022f * h, RED, 4, 3);
    EXPECT_EQ(g.tris(), 7 * light.tris() + 5 * 12);
}

TEST(PropCatalogue, CandyCaneOfOneMetreHasTwoBandsAndFiveHookPieces) {
    // A single builder keeps the 6 sides of the rods, so each has 12 side and 12 cap triangles, 24
    // in all. An ordinary builder may cut thin rods down to 5 sides and 20 triangles.
    Props p(Props::Options{.single = true});
    p.candy_cane({0, 0, 0}, 1.0f, 0.0f);
    const MeshPtr m = p.mesh();
    ASSERT_TRUE(m);
    const glm::vec4 red(0.9f, 0.1f, 0.15f, 1.0f);
    const glm::vec4 white(1.0f);
    // 6 sides each: two stem bands (red, white) and hook rods white, red, white, red, white.
    EXPECT_EQ(m->triangle_count(), 7u * 24u);
    // Red has one stem band and two hook rods, white one band and three rods: 72 + 96 = 168
    // triangles, the total of the seven pieces.
    EXPECT_EQ(colour_tris(*m, red), 3 * 24);
    EXPECT_EQ(colour_tris(*m, white), 4 * 24);
    // The hook comes down 0.8 ahead along +z.
    EXPECT_NEAR(m->bounds().max.z, 0.8f + 0.18f, 0.1f);
    for (const Vertex& v : m->vertices()) {
        if (v.position.y < 0.01f) {
            EXPECT_EQ(v.color, red) << "the stem starts with a red band";
        }
    }

    // The first stem band appears between these two heights: 0.39 gives the five hook rods alone,
    // 120 triangles, and 0.4 gives one more rod, 144. The yaw is left to its default.
    Props stub(Props::Options{.single = true});
    stub.candy_cane({0, 0, 0}, 0.39f);
    EXPECT_EQ(stub.tris(), 5 * 24) << "below one band: the hook alone";
    Props one_band(Props::Options{.single = true});
    one_band.candy_cane({0, 0, 0}, 0.4f);
    EXPECT_EQ(one_band.tris(), 6 * 24);
}

// The second colour is optional and asks for the cap, which costs as many triangles as the hill
// below it: 40 + 40 = 80.
TEST(PropCatalogue, HillCapAddsASecondFrustum) {
    Props bare;
    bare.hill(AT, 5.0f, 2.0f, C1);
    EXPECT_EQ(bare.tris(), 40);
    Props capped;
    capped.hill(AT, 5.0f, 2.0f, C1, C2);
    EXPECT_EQ(capped.tris(), 80);
}

// The two differ by 12 triangles, as many as one box has. The broken column is the taller of the
// two, 5.35 against 5.005 at h = 5, so its top must not be expected below h.
TEST(PropCatalogue, BrokenColumnHasNoCapitalAndAFullShaft) {
    const float h = 5.0f;
    Props whole(Props::Options{.single = true});
    whole.column({0, 0, 0}, h);
    Props broken(Props::Options{.single = true});
    broken.column({0, 0, 0}, h, {0.9f, 0.9f, 0.9f, 1.0f}, true);
    EXPECT_EQ(whole.tris() - broken.tris(), 12);
    EXPECT_NEAR(whole.mesh()->bounds().max.y, h + 0.005f, 1e-3f);
    EXPECT_NEAR(broken.mesh()->bounds().max.y, h + 0.35f, 1e-3f);
}

// A base 2 wide without yaw has its corners at 1 and -1 on both axes, so its sides run along x and
// z. Taking the width for a radius, or turning the base by 45 degrees, would move the corners away
// from these points.
TEST(PropCatalogue, PyramidBaseCornersLieOnTheAxes) {
    Props p(Props::Options{.single = true});
    p.pyramid({0, 0, 0}, 2.0f, 3.0f, C1);
    const MeshPtr m = p.mesh();
    ASSERT_TRUE(m);
    const glm::vec3 corners[] = {{1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1}};
    for (const glm::vec3 corner : corners) {
        bool found = false;
        // Faces that meet in a corner may hold their own copies of it, so any vertex within a
        // millimetre will do.
        for (const Vertex& v : m->vertices()) found = found || glm::length(v.position - corner) < 1e-3f;
        EXPECT_TRUE(found) << corner.x << " " << corner.z;
    }
}

TEST(PropCatalogue, NoChipsAddNothing) {
    Props p;
    p.chips(AT, 0, C1);
    EXPECT_EQ(p.tris(), 0);
}

// A ball of s sides and r rings has 2 * s * (r - 1) triangles, and a closed disc has 4 per side.
// The ordinary builder therefore gives 144 + 48 = 192.
TEST(PropCatalogue, PlanetIsCappedOutsideSingleBuilders) {
    Props p;
    p.planet(AT, 5.0f, C1, C2);
    // 12 sides and 7 rings for the ball, 12 sides for the ring.
    EXPECT_EQ(p.tris(), 2 * 12 * 6 + 12 * 4);
    Props single(Props::Options{.single = true});
    single.planet(AT, 5.0f, C1, C2);
    // The single builder keeps 14 sides and 8 rings for the ball and 20 sides for the ring: 196 +
    // 80 = 276.
    EXPECT_EQ(single.tris(), 2 * 14 * 7 + 20 * 4);
}

TEST(PropCatalogue, TheLampPostsLightShowsOutsideItsCase) {
    Props p;
    Props g;
    p.lamp_post(AT, 3.5f, &g);
    // Two parents keep the instances apart, so the glow's bounds can be read without the post's.
    Node solid;
    Node glow;
    ASSERT_TRUE(p.commit(solid));
    ASSERT_TRUE(g.commit(glow));
    Aabb seen_solid = mesh_checks::instances(solid).front()->mesh()->bounds();
    Aabb seen_glow = mesh_checks::instances(glow).front()->mesh()->bounds();
    // The case is 0.5 m wide: a light inside it could never be seen.
    EXPECT_GT(seen_glow.max.x - seen_glow.min.x, 0.5f);
    EXPECT_GT(seen_glow.max.z - seen_glow.min.z, 0.5f);
    // One check on the +x side and one on the -z side, so a light merely shifted to one side of
    // the case does not pass for a larger one.
    EXPECT_GT(seen_glow.max.x, seen_solid.max.x);
    EXPECT_LT(seen_glow.min.z, seen_solid.min.z);
}
