// A ray told "surely blocked" by a box must be one the library's casts hit; near an edge, from
// inside, or short of the core, the ray goes to the library. Blocked rays come out the same with
// the shortcut on and off.
#include "engine/physics/sure_hit.h"

#include <memory>
#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_local.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace {

// Whether either of the library's casts (the default one, then the exact one) hits the slot.
bool library_hits(const btVector3& from, const btVector3& to, const btCollisionObject& object) {
    // The library takes the ray's ends as transforms. btTransform's default constructor sets
    // nothing, so each needs setIdentity() before its origin is filled in.
    btTransform a;
    a.setIdentity();
    a.setOrigin(from);
    btTransform b;
    b.setIdentity();
    b.setOrigin(to);
    for (const bool gjk : {false, true}) {
        // The callback remembers its closest hit, so each cast gets a fresh one.
        btCollisionWorld::ClosestRayResultCallback hit(from, to);
        if (gjk) hit.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        // The parameter is a non-const pointer, hence the cast. The call is static and needs only
        // the object, its shape and its transform, so the slot need not be in a world.
        btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(&object), object.getCollisionShape(),
                                        object.getWorldTransform(), hit);
        if (hit.hasHit()) return true;
    }
    return false;
}

struct RayCase {
    const char* name;
    ShapeDesc other;
    glm::vec3 other_at;
    float tilt;  // about x, rad
    glm::vec3 from, to;
    // What sure_hit() must answer. False does not mean the ray misses, only that the library has
    // to be asked.
    bool sure;
};

const std::vector<RayCase>& ray_cases() {
    // Boxes have a 0.04 m margin: the floor's core is 0.46 m thick about its centre.
    const ShapeDesc floor = box_shape({10.0f, 0.5f, 10.0f});
    // The floor's top is at y = 0 and its core starts at -0.04, so a ray ending at -0.005 is not
    // told while one ending at -0.06 is 2 cm into the core. Sideways the core ends at x = 9.96:
    // 9.955 is too close to that edge and 9.94 is far enough in. The thin board's half thickness
    // of 0.02 is less than the margin.
    static const std::vector<RayCase> table = {
        {"down into a floor", floor, {0, -0.5f, 0}, 0, {1.0f, 1.5f, 2.0f}, {1.0f, -0.5f, 2.0f}, true},
        {"down through a floor", floor, {0, -0.5f, 0}, 0, {1.0f, 1.5f, 2.0f}, {1.0f, -3.0f, 2.0f}, true},
        {"ending 5 mm into the floor: within the gap", floor, {0, -0.5f, 0}, 0, {0, 1.5f, 0}, {0, -0.005f, 0},
         false},
        {"ending 2 cm into the floor's core", floor, {0, -0.5f, 0}, 0, {0, 1.5f, 0}, {0, -0.06f, 0}, true},
        {"ending over the floor", floor, {0, -0.5f, 0}, 0, {0, 1.5f, 0}, {0, 0.2f, 0}, false},
        {"starting inside the floor", floor, {0, -0.5f, 0}, 0, {0, -0.5f, 0}, {0, -3.0f, 0}, false},
        {"starting 5 mm over the floor", floor, {0, -0.5f, 0}, 0, {0, 0.005f, 0}, {0, -0.5f, 0}, false},
        {"beside the floor's edge", floor, {0, -0.5f, 0}, 0, {10.02f, 1.0f, 0}, {10.02f, -2.0f, 0}, false},
        {"through the floor 5 mm inside its core's edge", floor, {0, -0.5f, 0}, 0, {9.955f, 1.0f, 0},
         {9.955f, -2.0f, 0}, false},
        {"through the floor 2 cm inside its core's edge", floor, {0, -0.5f, 0}, 0, {9.94f, 1.0f, 0},
         {9.94f, -2.0f, 0}, true},
        {"slantwise into a tilted box", box_shape({3.0f, 0.5f, 3.0f}), {0, -0.5f, 0}, 0.5f, {0.5f, 2.0f, 1.0f},
         {-0.5f, -1.5f, -0.5f}, true},
        {"down a thin board", box_shape({2.0f, 0.02f, 2.0f}), {0, 0, 0}, 0, {0, 1.0f, 0}, {0, -1.0f, 0}, false},
        {"a cylinder is not told", cylinder_shape(1.0f, 2.0f), {0, 0, 0}, 0, {0, 3.0f, 0}, {0, -3.0f, 0}, false},
        {"down into a floor 300 m out", floor, {300.0f, -0.5f, 0}, 0, {300.0f, 1.5f, 0}, {300.0f, -0.5f, 0}, true},
    };
    return table;
}

class SureHitTest : public ::testing::TestWithParam<size_t> {};

TEST_P(SureHitTest, ToldOnlyWhereTheLibraryHits) {
    const RayCase& k = ray_cases()[GetParam()];
    SCOPED_TRACE(k.name);
    // The box is turned about its own centre first and then moved to its place.
    const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), k.other_at), k.tilt, glm::vec3(1, 0, 0));
    auto other = make_slot(k.other, 0, m);
    const btVector3 from(k.from.x, k.from.y, k.from.z);
    const btVector3 to(k.to.x, k.to.y, k.to.z);
    const bool sure = sure_hit(from, to, other->object);
    EXPECT_EQ(sure, k.sure);
    // The check runs one way only. A ray wrongly told would count as blocked with nobody asking
    // the library, while one not told merely costs the full cast.
    if (sure) {
        EXPECT_TRUE(library_hits(from, to, other->object));
    }
}

// Runs over the table's indices, so a new row becomes a test without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, SureHitTest, ::testing::Range<size_t>(0, ray_cases().size()));

TEST(SureHit, RandomRaysToldOnlyWhereTheLibraryHits) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> half(0.03f, 6.0f);
    int told = 0;
    for (int i = 0; i < 20000; ++i) {
        const glm::vec3 at(unit(gen) * 200.0f, unit(gen) * 50.0f, unit(gen) * 200.0f);
        // The small addition keeps a draw of three zeros from being normalized into NaN.
        const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), at), unit(gen) * 3.2f,
                                        glm::normalize(glm::vec3(unit(gen), unit(gen), unit(gen)) + 1e-3f));
        auto box = make_slot(box_shape({half(gen), half(gen), half(gen)}), 0, m);
        // Both ends lie within 8 m of the centre on each axis, while the half extents go up to 6
        // m, so rays that start inside, pass through and miss all occur.
        const glm::vec3 from = at + glm::vec3(unit(gen), unit(gen), unit(gen)) * 8.0f;
        glm::vec3 to = at + glm::vec3(unit(gen), unit(gen), unit(gen)) * 8.0f;
        // Half of them straight down, as the bots look for gaps.
        if (i % 2 == 0) to = glm::vec3(from.x, to.y, from.z);
        const btVector3 a(from.x, from.y, from.z);
        const btVector3 b(to.x, to.y, to.z);
        if (!sure_hit(a, b, box->object)) continue;
        ++told;
        ASSERT_TRUE(library_hits(a, b, box->object)) << "case " << i;
    }
    // More than one ray in ten must be told, or the loop would have checked next to nothing.
    EXPECT_GT(told, 2000);
}

// ray_blocked() over a field of boxes, the shortcut on and off.
std::vector<bool> blocked_rays(bool sure, uint64_t& taken) {
    PhysicsScene s;
    // The only difference between the two runs. It is set before anything is built or asked.
    s.world.local().sure_hits = sure;
    s.floor_at(0.0f, 40.0f);
    // The same seed gives both runs the same boxes and rays, so entry i of one result belongs to
    // entry i of the other.
    std::mt19937 gen(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int i = 0; i < 40; ++i) {
        s.box({unit(gen) * 30.0f, 0.5f + unit(gen) * 0.5f, unit(gen) * 30.0f},
              {0.2f + std::abs(unit(gen)) * 2.0f, 0.05f + std::abs(unit(gen)), 0.2f + std::abs(unit(gen)) * 2.0f},
              {unit(gen) * 0.5f, unit(gen) * 3.0f, 0});
    }
    // All the boxes are in place by now, and the world takes them over before the first ray.
    s.world.sync();
    std::vector<bool> out;
    for (int i = 0; i < 3000; ++i) {
        const glm::vec3 p(unit(gen) * 35.0f, 0.0f, unit(gen) * 35.0f);
        const float up = 0.5f + std::abs(unit(gen)) * 2.0f;
        const float down = std::abs(unit(gen)) * 1.5f;
        // The ray starts 0.5 to 2.5 m above the floor's height, ends up to 1.5 m below it and
        // leans at most 0.3 m sideways.
        out.push_back(s.world.ray_blocked(p + glm::vec3(unit(gen) * 0.3f, up, 0), p - glm::vec3(0, down, 0),
                                          LAYER_WORLD, {}));
    }
    taken = s.world.local().sure_hit_count;
    return out;
}

TEST(SureHit, BlockedRaysAreTheSameWithTheShortcutOnAndOff) {
    uint64_t taken_on = 0;
    uint64_t taken_off = 0;
    const std::vector<bool> on = blocked_rays(true, taken_on);
    const std::vector<bool> off = blocked_rays(false, taken_off);
    EXPECT_EQ(on, off);
    // Equal results prove little unless the shortcut was really used in one run and left unused in
    // the other.
    EXPECT_GT(taken_on, 500u);
    EXPECT_EQ(taken_off, 0u);
}

}  // namespace
