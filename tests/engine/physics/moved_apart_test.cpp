/*
 * Checks that moved_apart, asked while a node's global transform is out of date, says yes only if
 * its shapes really end up clear of the candidate boxes. Random rigs are turned, shifted and
 * rescaled, the question is put, and then the shapes are placed for real to test the answer. Only
 * a yes is verified: a no may be mere caution. The question must come before the placing, which
 * reads the global transform and brings it up to date.
 */
#include "engine/physics/moved_apart.h"

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include <LinearMath/btAabbUtil2.h>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/node3d.h"
#include "engine/core/scene_tree.h"

namespace {

using Candidates = PhysicsWorld::Local::Candidates;

// A hazard (placed, turned, scaled), a pivot under it that turns and sometimes moves, and the
// area's node under the pivot with its shapes; candidate boxes around.
struct Rig {
    SceneTree tree;
    Node3D* hazard = nullptr;
    Node3D* pivot = nullptr;
    Node3D* owner = nullptr;
    std::vector<std::unique_ptr<ShapeSlot>> slots;
    Candidates among;

    void add_box(btVector3 lo, btVector3 hi) {
        // The first box seeds the joint bounds, so they enclose exactly the boxes added and do not
        // depend on what they held before.
        if (among.boxes.empty()) {
            among.lo = lo;
            among.hi = hi;
        }
        among.lo.setMin(lo);
        among.hi.setMax(hi);
        among.boxes.push_back({lo, hi, nullptr, nullptr, nullptr});
    }
    // What moved_apart claims must hold once the shapes are placed for real.
    bool placed_apart_and_kept() {
        bool ok = true;
        for (auto& s : slots) {
            // place_slot may rebuild a shape whose scale has drifted, which shows as a new uid. A
            // yes also promises that this does not happen.
            const uint64_t uid = s->uid;
            place_slot(*s, owner->global_transform());
            ok = ok && s->uid == uid;
            // Bullet's test counts touching boxes as overlapping, so apart means a real gap on
            // some axis. The loop does not stop at a failure, so every slot still gets placed.
            for (const auto& b : among.boxes) ok = ok && !TestAabbAgainstAabb2(s->box_lo, s->box_hi, b.lo, b.hi);
        }
        return ok;
    }
};

TEST(MovedApart, WhenItSaysApartThePlacedShapesAreApartAndKeptWhateverTheTurns) {
    std::mt19937 rng(4242u);
    // Angles run past a full turn (about 6.28) both ways, so wrapped rotations are covered too.
    std::uniform_real_distribution<float> unit(0.0f, 1.0f), angle(-7.0f, 7.0f), near(-8.0f, 8.0f);
    int said = 0, asked = 0, uneven_said = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        SCOPED_TRACE(trial);
        Rig r;
        // Up to 240 from the origin along x and z, where floats are coarser and rounding in the
        // placed boxes weighs more.
        const glm::vec3 far(near(rng) * 30.0f, near(rng), near(rng) * 30.0f);
        r.hazard = r.tree.root().make_child<Node3D>("hazard");
        r.hazard->set_position(far);
        r.hazard->set_rotation({angle(rng), angle(rng), angle(rng)});
        const float s = 0.5f + 2.5f * unit(rng);
        const bool uneven = unit(rng) < 0.15f;
        r.hazard->set_scale(uneven ? glm::vec3(s, s * 1.5f, s) : glm::vec3(unit(rng) < 0.5f ? 1.0f : s));
        r.pivot = r.hazard->make_child<Node3D>("pivot");
        r.pivot->set_position({near(rng) * 0.3f, near(rng) * 0.3f, near(rng) * 0.3f});
        r.owner = r.pivot->make_child<Node3D>("area");
        r.owner->set_position({near(rng) * 0.6f, near(rng) * 0.2f, near(rng) * 0.6f});
        r.owner->set_rotation({angle(rng), angle(rng), angle(rng)});
        // The axis has a fixed y of 1, so it is never zero and can be normalised.
        const glm::mat4 local = glm::rotate(glm::translate(glm::mat4(1.0f), {near(rng) * 0.2f, near(rng) * 0.2f, 0.0f}),
                                            angle(rng), glm::normalize(glm::vec3(unit(rng), 1.0f, unit(rng))));
        const float kind = unit(rng);
        const ShapeDesc desc = kind < 0.4f   ? box_shape({0.2f + 3 * unit(rng), 0.1f + unit(rng), 0.2f + unit(rng)}, local)
                               : kind < 0.7f ? cylinder_shape(0.2f + unit(rng), 0.3f + 2 * unit(rng), local)
                                             : capsule_shape(0.2f + unit(rng), 0.3f + unit(rng), local);
        r.slots.push_back(make_slot(desc, 0, r.owner->global_transform()));
        // A long box too now and then: the library builds it from pieces.
        if (unit(rng) < 0.2f) r.slots.push_back(make_slot(box_shape({25.0f, 0.5f, 0.5f}), 0, r.owner->global_transform()));
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 c = r.hazard->global_position() + glm::vec3(near(rng), near(rng) * 0.3f, near(rng)) * 3.0f;
            const glm::vec3 h(0.4f + unit(rng), 0.9f, 0.4f + unit(rng));
            r.add_box(btVector3(c.x - h.x, c.y - h.y, c.z - h.z), btVector3(c.x + h.x, c.y + h.y, c.z + h.z));
        }
        for (int step = 0; step < 12; ++step) {
            r.pivot->set_rotation({angle(rng), angle(rng), angle(rng)});
            if (step % 3 == 1) r.pivot->set_position(r.pivot->position() + glm::vec3(0.1f, 0.0f, -0.05f));
            // Scales that drift: past the slots' tolerance their shapes are rebuilt.
            if (step % 4 == 2) r.owner->set_scale(glm::vec3(r.owner->scale().x * (unit(rng) < 0.5f ? 1.00002f : 1.0000001f)));
            // The pivot's new rotation must have left the area's transform stale; otherwise the
            // question would be about a pose already worked out.
            ASSERT_FALSE(r.owner->is_global_current());
            ++asked;
            const bool apart = moved_apart(*r.owner, r.slots, r.among);
            said += apart;
            if (uneven) uneven_said += apart;
            if (apart) {
                ASSERT_TRUE(r.placed_apart_and_kept()) << step;
            } else {
                // Places the shapes even after a no and ignores the result, so the next step
                // starts from slots that match this step's pose and scale.
                r.placed_apart_and_kept();
            }
        }
    }
    // Under an uneven scale turning can change a shape's measures, so no yes is accepted there.
    EXPECT_EQ(uneven_said, 0);
    // With 1500 trials of 12 steps, 18000 questions are asked, so the yes count must lie between
    // 1800 and 16200. This fails an answer that is nearly constant, which the check on each yes
    // could miss.
    EXPECT_GT(said, asked / 10);      // it does find some apart
    EXPECT_LT(said, asked * 9 / 10);  // and not all
}

TEST(MovedApart, ClaimsNoTurnOrPlaceThatIsNotFiniteAndNothingWithinTheTurnsReach) {
    Rig r;
    r.pivot = r.tree.root().make_child<Node3D>("pivot");
    r.owner = r.pivot->make_child<Node3D>("area");
    r.owner->set_position({3, 0, 0});
    r.slots.push_back(make_slot(box_shape({1, 1, 1}), 0, r.owner->global_transform()));
    r.add_box({100, 0, 0}, {101, 1, 1});
    r.pivot->set_rotation({0, 1, 0});
    EXPECT_TRUE(moved_apart(*r.owner, r.slots, r.among));
    r.pivot->set_rotation({0, std::nanf(""), 0});
    EXPECT_FALSE(moved_apart(*r.owner, r.slots, r.among));
    // The turn is made finite again first, so the infinite position alone has to bring the
    // refusal.
    r.pivot->set_rotation({0, 1, 0});
    r.pivot->set_position({std::numeric_limits<float>::infinity(), 0, 0});
    EXPECT_FALSE(moved_apart(*r.owner, r.slots, r.among));
    // A shape 3 m from the pivot, its box 1.73 m from its centre to a corner: 4.73 m in all.
    r.pivot->set_position({95.3f, 0, 0});
    // 95.3 + 4.73 is 100.03, past the candidate's face at 100, so the answer is no. With the turn
    // actually set the shape reaches only about 98.3: the limit covers every turn, not just the
    // present one. From 95.0 the reach ends at 99.73, and the answer is yes.
    EXPECT_FALSE(moved_apart(*r.owner, r.slots, r.among));
    r.pivot->set_position({95.0f, 0, 0});
    EXPECT_TRUE(moved_apart(*r.owner, r.slots, r.among));
}

}  // namespace
