/*
 * Puts the dinosaur suit on racers built by a visual test stage and checks what it adds, moves,
 * hides and recolours. The racer must already have its visual, because the suit hangs on that node
 * and shifts the eyes that are there. A racer without a visible appearance gets no suit and a null
 * result.
 */
#include "round/racer/dino_suit.h"

#include <gtest/gtest.h>

#include "kit/look_values.h"
#include "round/racer_visual_stage.h"

using look_test::look;
using racer_visual_test::VisualStage;

TEST(DinoSuit, DressesTheRacerAndHandsBackTheTail) {
    VisualStage s;
    Racer* r = s.racer_with({0.0f, 0.0f, 0.0f}, 9, look({{LookKey::GL, 1}, {LookKey::H, 4}, {LookKey::W, 0}}));
    RacerVisual* v = s.dress(*r);
    // Eyes and pupils are recorded before dressing because the suit moves them by a relative
    // amount, 0.22 towards negative z.
    const glm::vec3 whites = v->eyes()->position();
    std::vector<float> bases;
    for (const Pupil& p : v->pupils()) bases.push_back(p.base.z);
    const glm::vec4 green{0.3f, 0.7f, 0.2f, 1.0f};

    Node3D* tail = DinoSuit::dress(*r, green);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->parent(), v->visual());
    EXPECT_EQ(tail->position(), glm::vec3(0.0f, 0.45f, 0.42f));
    ASSERT_EQ(tail->child_count(), 1u);
    EXPECT_NE(v->visual()->find_child("dino_suit"), nullptr);

    EXPECT_FLOAT_EQ(v->eyes()->position().z, whites.z - 0.22f);
    for (size_t i = 0; i < bases.size(); ++i) {
        EXPECT_FLOAT_EQ(v->pupils()[i].base.z, bases[i] - 0.22f);
        // The pupil's stored base and its node must move together, or the two would disagree about
        // where the pupil rests.
        EXPECT_FLOAT_EQ(v->pupils()[i].node.get()->position().z, v->pupils()[i].base.z);
    }
    EXPECT_FALSE(v->details.back().get()->is_visible());  // the hat
    EXPECT_FALSE(v->outfit()->is_visible());
    // The suit sets the form back to a plain scale, whatever height and width the look asked for.
    EXPECT_EQ(v->form()->scale(), glm::vec3(1.0f));
    EXPECT_EQ(r->color, green);
    // The racer's colour changes at once, but the body material takes it over only when a frame
    // runs.
    s.frame();
    EXPECT_EQ(v->body_mat()->albedo, green);  // the body follows the new colour

    // The suit's tail points backward from its root.
    auto* tail_mesh = dynamic_cast<MeshInstance*>(tail->child(0));
    ASSERT_NE(tail_mesh, nullptr);
    // Racers face negative z, so a mesh reaching past 0.9 on positive z sticks out behind.
    EXPECT_GT(tail_mesh->mesh()->bounds().max.z, 0.9f);
    EXPECT_LT(tail_mesh->mesh()->bounds().min.z, 0.0f + 0.3f);
}

TEST(DinoSuit, WithoutAHatEveryDetailStaysShown) {
    VisualStage s;
    Racer* r = s.racer_with({0.0f, 0.0f, 0.0f}, 0, look({}));
    RacerVisual* v = s.dress(*r);
    auto* band = v->visual()->make_child<Node3D>("team_band");
    // The band is now the last detail, the place the hat had in the test above. Hiding the last
    // detail without checking for a hat would fail here.
    v->details.emplace_back(band);
    ASSERT_NE(DinoSuit::dress(*r, {1.0f, 0.0f, 0.0f, 1.0f}), nullptr);
    for (const auto& d : v->details) EXPECT_TRUE(d.get()->is_visible());
}

TEST(DinoSuit, RacerWithoutAppearanceGetsNoSuit) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(DinoSuit::dress(*r, glm::vec4(1.0f)), nullptr);
    RacerVisualOptions o;
    o.dedicated = true;
    s.dress(*r, o);
    EXPECT_EQ(DinoSuit::dress(*r, glm::vec4(1.0f)), nullptr);
    EXPECT_EQ(r->color, glm::vec4(1.0f));
}
