// The box of an unturned shape, moved from the origin, must be the library's own box bit for bit
// wherever the shape stands: the racers' move repeats compare against it.
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "engine/physics/upright_box.h"

namespace {

// The bytes of x, y and z are compared, so 0.0 and -0.0 count as different where == would take
// them as equal. The fourth scalar that btVector3 carries is left out.
bool same_bits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a.x(), &b.x(), 3 * sizeof(btScalar)) == 0;
}

// A failed ASSERT leaves only this helper, so the caller goes on to its next centre.
void expect_library_box(const btCollisionShape& shape, const btVector3& center) {
    const UprightBox box(shape);
    btTransform t;
    t.setIdentity();
    t.setOrigin(center);
    btVector3 want_lo, want_hi, lo, hi;
    shape.getAabb(t, want_lo, want_hi);
    box.at(center, lo, hi);
    ASSERT_TRUE(same_bits(lo, want_lo) && same_bits(hi, want_hi))
        << "at " << center.x() << " " << center.y() << " " << center.z();
}

TEST(UprightBox, IsTheLibrarysBoxWhereverTheShapeStands) {
    btCapsuleShape standing(0.4f, 0.45f);
    btCapsuleShape crouched(0.4f, 0.01f);
    btCapsuleShape odd(0.3333f, 1.0e-3f);
    btBoxShape crate(btVector3(0.5f, 1.25f, 3.0f));
    const btCollisionShape* shapes[] = {&standing, &crouched, &odd, &crate};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> near(-2.0f, 2.0f), far(-20000.0f, 20000.0f);
    std::uniform_int_distribution<int> scale(0, 2);
    for (const btCollisionShape* shape : shapes) {
        // At 16777216, which is 2^24, neighbouring floats are at least 1 apart, so adding 0.4 is
        // lost in rounding. A box built with its sums in another order would show up here.
        for (const btVector3& c : {btVector3(0, 0, 0), btVector3(-0.0f, -0.0f, -0.0f), btVector3(1e-30f, -1e-30f, 0),
                                   btVector3(16777216.0f, -0.4f, 0.4f)}) {
            expect_library_box(*shape, c);
        }
        for (int i = 0; i < 20000; ++i) {
            // About a third of the coordinates reach 20000 either way. The second draw leaves two
            // ninths within 2 and spreads four ninths to 200.
            auto pick = [&] { return scale(rng) == 0 ? far(rng) : near(rng) * (scale(rng) == 1 ? 1.0f : 100.0f); };
            expect_library_box(*shape, btVector3(pick(), pick(), pick()));
        }
    }
}

}  // namespace
