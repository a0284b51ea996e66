// A pair told "surely apart" must be one the library's sweep does not hit and its contact test
// finds no depth in; near the edge the pair goes to the library. Moves must come out bit for bit
// the same with the shortcut on and off.
#include "engine/physics/sure_miss.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/library_contact.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_local.h"

namespace {

// The standing racer's capsule: radius 0.4 m, a 0.45 m core; its lowest point is 0.625 m below
// its centre. Boxes have a 0.04 m margin, so a capsule's and a box's margins add to 0.44 m.
constexpr float RADIUS = 0.4f;
constexpr float MIDDLE = 0.45f;
// This is MIDDLE / 2 + RADIUS = 0.225 + 0.4, written out by hand, so it must be changed along with
// them. Added to a floor's top at y = 0, it gives the centre height at which the capsule just
// touches.
constexpr float FOOT = 0.625f;

// One capsule pose or move against one other shape, with both expected answers. A row may have
// both false, meaning that the pair is apart but too close to be told. Both true would be a pair
// wrongly told apart, and no row may ask for that.
struct PairCase {
    const char* name;
    ShapeDesc other;
    glm::vec3 other_at;
    float tilt;  // about x, rad
    glm::vec3 centre;
    glm::vec3 motion;  // zero: a contact test at the centre
    bool sure;
    bool library_meets;  // the sweep hits, or the contact test finds a depth
};

const std::vector<PairCase>& pair_cases() {
    const ShapeDesc floor = box_shape({10.0f, 0.5f, 10.0f});
    // Placed at z = -2 with a half depth of 0.25, its near face is at z = -1.75, which is the
    // number the wall rows start from.
    const ShapeDesc wall = box_shape({5.0f, 1.0f, 0.25f});
    const ShapeDesc pillar = cylinder_shape(0.5f, 4.0f);
    // Long enough to be built of three pieces (seams at x = -13.33 and 13.33 m).
    const ShapeDesc long_floor = box_shape({40.0f, 0.5f, 2.0f});
    const ShapeDesc long_wall = box_shape({40.0f, 1.0f, 0.25f});
    // At rest 2 mm of air is enough and 1 mm is not. In a sweep 2 mm is too little, but the fall
    // that ends 0.010 - 0.007 = 3 mm up is told. At 300 m out even 4 mm is too little at rest,
    // while 1 cm will do. The capsule brushing the pillar is 0.89 m from its axis halfway along,
    // under the 0.5 + 0.4 = 0.9 m at which they touch.
    static const std::vector<PairCase> table = {
        {"resting 1 cm over its floor", floor, {0, -0.5f, 0}, 0, {0.3f, FOOT + 0.01f, -0.7f}, {0, 0, 0}, true, false},
        {"sliding 1 cm over its floor", floor, {0, -0.5f, 0}, 0, {0.3f, FOOT + 0.01f, -0.7f}, {0.12f, 0, -0.05f}, true,
         false},
        {"resting 2 mm over its floor", floor, {0, -0.5f, 0}, 0, {0, FOOT + 0.002f, 0}, {0, 0, 0}, true, false},
        {"sliding 2 mm over its floor: within the sweep's slack", floor, {0, -0.5f, 0}, 0, {0, FOOT + 0.002f, 0},
         {0.1f, 0, 0}, false, false},
        {"resting 1 mm over its floor: within the sure gap", floor, {0, -0.5f, 0}, 0, {0, FOOT + 0.001f, 0},
         {0, 0, 0}, false, false},
        {"sunk 1 mm into its floor", floor, {0, -0.5f, 0}, 0, {0, FOOT - 0.001f, 0}, {0, 0, 0}, false, true},
        {"falling onto its floor", floor, {0, -0.5f, 0}, 0, {0, FOOT + 0.01f, 0}, {0.05f, -0.02f, 0}, false, true},
        {"falling to 3 mm over its floor", floor, {0, -0.5f, 0}, 0, {0, FOOT + 0.01f, 0}, {0, -0.007f, 0}, true,
         false},
        {"beside its floor's edge, 1 cm out", floor, {0, -0.5f, 0}, 0, {10.0f + RADIUS + 0.01f, 0.2f, 0},
         {0, -0.3f, 0}, true, false},
        {"running past a wall 5 mm away", wall, {0, 1.0f, -2.0f}, 0, {0, 1.0f, -1.75f + RADIUS + 0.005f},
         {0.2f, 0, 0}, true, false},
        {"running into a wall", wall, {0, 1.0f, -2.0f}, 0, {0, 1.0f, -1.75f + RADIUS + 0.005f}, {0, 0, -0.02f}, false,
         true},
        {"running past a pillar 1 cm away", pillar, {0, 2.0f, 0}, 0, {0.5f + RADIUS + 0.01f, 1.0f, -0.15f},
         {0, 0, 0.3f}, true, false},
        {"running past a pillar diagonally, 1 cm away", pillar, {0, 2.0f, 0}, 0,
         {(0.5f + RADIUS + 0.01f) * 0.70710678f - 0.1f, 1.0f, (0.5f + RADIUS + 0.01f) * 0.70710678f + 0.1f},
         {0.2f, 0, -0.2f}, true, false},
        {"brushing a pillar", pillar, {0, 2.0f, 0}, 0, {0.5f + RADIUS + 0.01f, 1.0f, -0.15f}, {-0.04f, 0, 0.3f},
         false, true},
        // Tilted 0.5 rad (cos 0.87758256, sin 0.47942554): the centre on the face's normal through
        // the box's centre, the capsule's lower core end 0.45 m (margins and 1 cm) over the core's
        // face at 0.46 m; the upright core leans 0.225 m * cos toward the face.
        {"resting 1 cm over a tilted box", box_shape({3.0f, 0.5f, 3.0f}), {0, -0.5f, 0}, 0.5f,
         {0, -0.5f + 0.87758256f * (0.91f + 0.225f * 0.87758256f), 0.47942554f * (0.91f + 0.225f * 0.87758256f)},
         {0, 0, 0}, true, false},
        {"sunk 5 mm into a tilted box", box_shape({3.0f, 0.5f, 3.0f}), {0, -0.5f, 0}, 0.5f,
         {0, -0.5f + 0.87758256f * (0.895f + 0.225f * 0.87758256f), 0.47942554f * (0.895f + 0.225f * 0.87758256f)},
         {0, 0, 0}, false, true},
        {"resting 1 cm over a long floor's seam", long_floor, {0, -0.5f, 0}, 0, {13.33f, FOOT + 0.01f, 0}, {0, 0, 0},
         true, false},
        {"sliding 1 cm over a long floor across a seam", long_floor, {0, -0.5f, 0}, 0, {13.0f, FOOT + 0.01f, 0.5f},
         {0.7f, 0, -0.1f}, true, false},
        {"sliding 2 mm over a long floor: within the sweep's slack", long_floor, {0, -0.5f, 0}, 0,
         {13.0f, FOOT + 0.002f, 0}, {0.7f, 0, 0}, false, false},
        {"sunk 1 mm into a long floor", long_floor, {0, -0.5f, 0}, 0, {-13.33f, FOOT - 0.001f, 0}, {0, 0, 0}, false,
         true},
        {"falling onto a long floor's seam", long_floor, {0, -0.5f, 0}, 0, {13.33f, FOOT + 0.01f, 0},
         {0.05f, -0.02f, 0}, false, true},
        {"running past a long wall 5 mm away", long_wall, {0, 1.0f, -2.0f}, 0, {-13.5f, 1.0f, -1.75f + RADIUS + 0.005f},
         {0.4f, 0, 0}, true, false},
        {"running into a long wall", long_wall, {0, 1.0f, -2.0f}, 0, {-13.5f, 1.0f, -1.75f + RADIUS + 0.005f},
         {0.4f, 0, -0.02f}, false, true},
        {"over its floor 300 m out: 1 cm is sure", floor, {300.0f, -0.5f, 0}, 0, {300.0f, FOOT + 0.01f, 0},
         {0, 0, 0}, true, false},
        {"over its floor 300 m out: 4 mm is not", floor, {300.0f, -0.5f, 0}, 0, {300.0f, FOOT + 0.004f, 0},
         {0, 0, 0}, false, false},
    };
    return table;
}

class SurePairTest : public ::testing::TestWithParam<size_t> {};

TEST_P(SurePairTest, ToldApartOnlyWhereTheLibraryFindsNothing) {
    const PairCase& k = pair_cases()[GetParam()];
    SCOPED_TRACE(k.name);
    const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), k.other_at), k.tilt, glm::vec3(1, 0, 0));
    auto other = make_slot(k.other, 0, m);
    auto capsule = make_slot(capsule_shape(RADIUS, MIDDLE), 0, glm::translate(glm::mat4(1.0f), k.centre));
    // The cast holds because a capsule is one of Bullet's convex shapes, and both sure_apart() and
    // the sweep are given this same shape.
    const auto& shape = static_cast<const btConvexShape&>(*capsule->object.getCollisionShape());
    const btTransform from = capsule->object.getWorldTransform();
    btTransform to = from;
    // Only the origin moves and the turn is copied from the start, so the sweep is a straight
    // slide without rotation.
    to.setOrigin(from.getOrigin() + btVector3(k.motion.x, k.motion.y, k.motion.z));
    const bool sweeping = k.motion != glm::vec3(0.0f);
    // The motion is taken back from the two rounded origins instead of passing k.motion. Far out
    // the sum rounds to the nearest float, and the shortcut has to judge the very path that the
    // sweep will run.
    const bool sure = sure_apart(shape, from, to.getOrigin() - from.getOrigin(), other->object,
                                 sweeping ? SWEEP_SLACK : 0.0);
    bool meets = false;
    if (sweeping) {
        btCollisionWorld::ClosestConvexResultCallback hit(from.getOrigin(), to.getOrigin());
        // Sweeps the capsule against this one object without a world. The last argument allows no
        // penetration.
        btCollisionWorld::objectQuerySingle(&shape, from, to, &other->object, other->object.getCollisionShape(),
                                            other->object.getWorldTransform(), hit, 0.0f);
        meets = hit.hasHit();
    } else {
        // A sweep of no length would say nothing useful, so a pair at rest goes to the contact
        // test instead.
        meets = physics_test::LibraryContact().inside(capsule->object, other->object);
    }
    EXPECT_EQ(sure, k.sure);
    // The library is checked against the table as well, so a row whose geometry was worked out
    // wrongly fails even where the shortcut answers as expected.
    EXPECT_EQ(meets, k.library_meets);
}

INSTANTIATE_TEST_SUITE_P(Cases, SurePairTest, ::testing::Range<size_t>(0, pair_cases().size()));

// The kinds of shape decide here, not the distance. The box's top is at -4 and the capsule's foot
// at -0.625, more than 3 m apart, and the same wide gap is refused as soon as either side is of
// another kind.
TEST(SureMiss, OnlyACapsuleAgainstBoxesAndCylindersIsTold) {
    const glm::mat4 below = glm::translate(glm::mat4(1.0f), glm::vec3(0, -5.0f, 0));
    auto capsule = make_slot(capsule_shape(RADIUS, MIDDLE), 0, glm::mat4(1.0f));
    auto other_capsule = make_slot(capsule_shape(0.5f, 0.5f), 0, below);
    auto box = make_slot(box_shape({1, 1, 1}), 0, below);
    auto drum = make_slot(cylinder_shape(1.0f, 1.0f), 0, glm::mat4(1.0f));
    const btTransform& at = capsule->object.getWorldTransform();
    const auto& shape = static_cast<const btConvexShape&>(*capsule->object.getCollisionShape());
    const auto& round = static_cast<const btConvexShape&>(*drum->object.getCollisionShape());
    EXPECT_TRUE(sure_apart(shape, at, btVector3(0, 0, 0), box->object, 0.0));
    EXPECT_FALSE(sure_apart(shape, at, btVector3(0, 0, 0), other_capsule->object, 0.0));
    // Here the moving shape is the cylinder. Cylinders are told only as the other shape, never as
    // the one that moves.
    EXPECT_FALSE(sure_apart(round, at, btVector3(0, 0, 0), box->object, 0.0));
    // Not finite: never told.
    EXPECT_FALSE(sure_apart(shape, at, btVector3(std::nanf(""), 0, 0), box->object, 0.0));
    // A compound is told by its children: a box and a cylinder far below are apart, a capsule
    // among them is not told.
    btBoxShape piece(btVector3(1, 1, 1));
    // Bullet's cylinder takes half extents, so this one has a radius of 0.5 and is 2 m high.
    btCylinderShape post(btVector3(0.5f, 1.0f, 0.5f));
    btCapsuleShape knob(0.5f, 0.5f);
    btTransform offset;
    offset.setIdentity();
    offset.setOrigin(btVector3(3.0f, 0, 0));
    // Compounds keep plain pointers to their children and do not own them. That lets both share
    // one box, and it requires the children to be declared first so that they outlive the
    // compounds.
    btCompoundShape parts(false), mixed(false);
    parts.addChildShape(btTransform::getIdentity(), &piece);
    parts.addChildShape(offset, &post);
    mixed.addChildShape(btTransform::getIdentity(), &piece);
    mixed.addChildShape(offset, &knob);
    btCollisionObject holder;
    // Puts the compound where the single box stood, 5 m below the capsule.
    holder.setWorldTransform(box->object.getWorldTransform());
    holder.setCollisionShape(&parts);
    EXPECT_TRUE(sure_apart(shape, at, btVector3(0, 0, 0), holder, 0.0));
    // The object keeps its place and only its shape changes, so the capsule child alone turns the
    // answer.
    holder.setCollisionShape(&mixed);
    EXPECT_FALSE(sure_apart(shape, at, btVector3(0, 0, 0), holder, 0.0));
}

// Moves with the shortcut on and off.
struct Step {
    glm::vec3 position, velocity, floor_normal;
    bool on_floor, on_wall, on_ceiling;
};

struct MoveCase {
    const char* name;
    // A plain function pointer, so the table's lambdas cannot capture anything and have to build
    // the whole scene from the argument.
    void (*build)(PhysicsScene&);
    glm::vec3 feet;
    glm::vec3 run;
};

struct Played {
    std::vector<Step> steps;
    // How many pairs the shortcut spared the library in this run.
    uint64_t skipped = 0;
};

// Plays one case from start to end in a scene of its own, so nothing carries over from one run to
// the other and the switch is all that differs between them.
Played play(const MoveCase& k, bool sure) {
    PhysicsScene s;
    // Set before the scene is built, so that it holds from the first step.
    s.world.local().sure_miss = sure;
    k.build(s);
    CharacterBody* c = s.character(k.feet);
    // Switched off in both runs alike, so it cannot be the source of a difference.
    c->set_repeat_moves(false);
    glm::vec3 v(0.0f);
    Played out;
    for (int i = 0; i < 180; ++i) {
        // The body runs for 120 steps and is then given no speed to aim for during the last 60, so
        // slowing down and standing still are compared too.
        s.walk(*c, v, i < 120 ? k.run : glm::vec3(0.0f));
        out.steps.push_back({c->position(), v, c->floor_normal(), c->is_on_floor(), c->is_on_wall(), c->is_on_ceiling()});
    }
    out.skipped = s.world.local().sure_skips;
    return out;
}

// Each body starts a little above its ground, so the first steps also cover the fall and the
// landing. The last case does the same 400 m out, where floats are coarser.
const MoveCase MOVES[] = {
    {"running on a flat floor", [](PhysicsScene& s) { s.floor_at(0.0f, 40.0f); }, {0, 0.05f, 0}, {0, 0, -7.5f}},
    {"running up a slope", [](PhysicsScene& s) { s.ramp(20.0f); }, {0, 0.05f, 1.0f}, {0, 0, -5.0f}},
    {"along and into a slanted wall",
     [](PhysicsScene& s) {
         s.floor_at(0.0f, 40.0f);
         // The wall is turned 0.3 rad about y, so a body running along -z meets it at a slant.
         s.box({0, 1.0f, -2.0f}, {30.0f, 1.0f, 0.25f}, {0, 0.3f, 0});
     },
     {0, 0.05f, 0},
     {1.0f, 0, -6.0f}},
    {"onto a step and off its edge",
     [](PhysicsScene& s) {
         s.floor_at(0.0f, 40.0f);
         // The step's top is at 0.05 + 0.05 = 0.1 m and it reaches from z = -3 to z = -5, so the
         // run climbs it at one edge and drops off at the other.
         s.box({0, 0.05f, -4.0f}, {1.0f, 0.05f, 1.0f});
     },
     {0, 0.05f, 0},
     {0, 0, -4.0f}},
    {"round a pillar",
     [](PhysicsScene& s) {
         s.floor_at(0.0f, 40.0f);
         auto* b = s.tree.root().make_child<StaticBody>(s.world, "pillar");
         // The pillar covers x from -0.3 to 0.9. The runner comes at x = 0, off its middle, and so
         // meets a side that slopes away instead of stopping dead.
         b->set_position({0.3f, 2.0f, -3.0f});
         b->add_cylinder(0.6f, 4.0f);
     },
     {0, 0.05f, 0},
     {0, 0, -5.0f}},
    {"along a long wall over a long floor's seams",
     [](PhysicsScene& s) {
         s.box({0, -0.5f, 0}, {45.0f, 0.5f, 3.0f});
         // The near face is at z = -1.75. The body starts 0.55 m from it and runs mostly along x
         // with a slight push toward the wall, so floor and wall are both close by for much of the
         // way.
         s.box({0, 1.0f, -2.0f}, {45.0f, 1.0f, 0.25f});
     },
     {-20.0f, 0.05f, -1.2f},
     {7.0f, 0, -0.3f}},
    {"far from the origin", [](PhysicsScene& s) { s.box({400.0f, -0.5f, 0}, {20.0f, 0.5f, 20.0f}); },
     {400.0f, 0.3f, 0},
     {3.0f, 0, 2.0f}},
};

class SureMoveTest : public ::testing::TestWithParam<size_t> {};

TEST_P(SureMoveTest, MovesComeOutBitForBitAsWithEveryPairTested) {
    const MoveCase& k = MOVES[GetParam()];
    SCOPED_TRACE(k.name);
    const Played full = play(k, false);
    const Played quick = play(k, true);
    // With the switch off nothing may be skipped, and with it on something must be. Otherwise the
    // comparison below would set two equal runs side by side and prove nothing.
    EXPECT_EQ(full.skipped, 0u);
    EXPECT_GT(quick.skipped, 0u);
    // Stops the test here if the lengths differ, since the loop uses one index for both lists.
    ASSERT_EQ(full.steps.size(), quick.steps.size());
    for (size_t i = 0; i < full.steps.size(); ++i) {
        const Step& a = full.steps[i];
        const Step& b = quick.steps[i];
        SCOPED_TRACE(i);
        // Comparing bytes is stricter than ==: it tells 0.0 from -0.0, and it lets two identical
        // NaNs pass as equal. A glm::vec3 is three floats with no padding, so no stray bytes are
        // compared.
        EXPECT_EQ(std::memcmp(&a.position, &b.position, sizeof a.position), 0);
        EXPECT_EQ(std::memcmp(&a.velocity, &b.velocity, sizeof a.velocity), 0);
        EXPECT_EQ(std::memcmp(&a.floor_normal, &b.floor_normal, sizeof a.floor_normal), 0);
        EXPECT_EQ(a.on_floor, b.on_floor);
        EXPECT_EQ(a.on_wall, b.on_wall);
        EXPECT_EQ(a.on_ceiling, b.on_ceiling);
    }
}

// Counts the rows of MOVES, so a case added there is run in both modes without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, SureMoveTest, ::testing::Range<size_t>(0, std::size(MOVES)));

}  // namespace
