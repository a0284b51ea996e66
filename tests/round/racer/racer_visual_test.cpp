/*
 * Puts racers on a small test stage, dresses them with a RacerVisual and checks the nodes, poses,
 * colours and effects that result. Each test starts from a fresh VisualStage, which holds the
 * scene tree, clock, sound log and shared meshes. Look, colour and name are set on the racer
 * before dress, because the appearance is built from them there. Effect, pose, stun and stickiness
 * are set afterwards and show once the stage has run a frame. Tests that depend on the racer's own
 * physics step, such as a fall or the marker's bobbing, call tick, while the others mostly call
 * frame.
 */
#include "round/racer/racer_visual.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/render/label_glyphs.h"
#include "kit/look.h"
#include "kit/look_builders.h"
#include "kit/look_values.h"
#include "kit/mesh_checks.h"
#include "kit/props.h"
#include "round/racer_visual_stage.h"

using look_test::look;
using racer_visual_test::VisualStage;

namespace {

// Every mesh below `node`, checked for winding.
int wrong_winding(Node& node) {
    int bad = 0;
    node.for_each_preorder([&](Node& n) {
        // Nodes that are no mesh instances, or hold no mesh, add nothing. The sum is 0 only when
        // no mesh in the subtree reports a wrongly wound triangle.
        if (auto* mi = dynamic_cast<MeshInstance*>(&n); mi && mi->mesh()) bad += mesh_checks::counter_clockwise(*mi->mesh());
    });
    return bad;
}

// The first column of the global basis carries the scale of the node and its parents but not their
// rotation, so this is the width in the world.
float width_of(const Node3D& n) { return glm::length(n.global_basis()[0]); }

}  // namespace

TEST(RacerVisual, BuildsBodyEyesFeetClothesAndHatFromTheLook) {
    // One look to build, with the skin that decides about a hat and the player flag that decides
    // about a marker.
    struct Case {
        const char* what;
        int skin;
        LookDict l;
        bool player;
    };
    const Case cases[] = {
        {"plain", 0, look({}), false},
        {"viking with sunglasses", 3, look({{LookKey::GL, 1}}), true},
        {"cyclops witch with hearts", 10, look({{LookKey::EYE, 4}, {LookKey::GL, 3}, {LookKey::H, 4}}), false},
        {"tall thin sleepy bunny", 6,
         look({{LookKey::EAR, 3}, {LookKey::EYE, 3}, {LookKey::H, 0}, {LookKey::W, 4}, {LookKey::BODY, 4}, {LookKey::LEGS, 2}}),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisualStage s;
        Racer* r = s.racer_with({0.0f, 0.0f, 0.0f}, c.skin, c.l, c.player);
        RacerVisual* v = s.dress(*r);
        ASSERT_TRUE(v->is_built());
        ASSERT_NE(v->visual(), nullptr);
        ASSERT_NE(v->form(), nullptr);
        EXPECT_EQ(v->form()->name(), "form");
        EXPECT_EQ(v->form()->parent(), v->visual());

        // The form is stretched by the look and the marker rises with it: a height factor of 1.2
        // puts the marker at 2.25 + 0.2 x 1.3 = 2.51.
        const float h = Look::height_factor(c.l);
        const float w = Look::width_factor(c.l);
        EXPECT_EQ(v->form()->scale(), glm::vec3(w, h, w));
        EXPECT_FLOAT_EQ(v->marker_y(), 2.25f + (h - 1.0f) * 1.3f);

        ASSERT_NE(v->body(), nullptr);
        // The expected body is built afresh from the same look, so the triangle count follows the
        // builder and needs no fixed number here.
        Props body(Props::Options{.single = true});
        LookBuilders::body(body, c.l);
        EXPECT_EQ(static_cast<int>(v->body()->mesh()->triangle_count()), body.tris());
        EXPECT_EQ(v->body()->material(), v->body_mat());
        EXPECT_EQ(v->body_mat()->albedo, r->color);

        const EyeSet eyes = Eyes::eyes(c.l);
        ASSERT_NE(v->eyes(), nullptr);
        EXPECT_FLOAT_EQ(v->eyes()->position().y, eyes.first().centre.y);
        ASSERT_EQ(v->pupils().size(), static_cast<size_t>(eyes.count));
        // Pupil size and travel grow with the eye. An eye of radius 0.15 has a travel of 0.075 and
        // a pupil of 0.07, and one of radius 0.3 has 0.15 and 0.14.
        EXPECT_FLOAT_EQ(v->pupil_max(), 0.075f * eyes.first().radius / 0.15f);
        for (const Pupil& p : v->pupils()) {
            EXPECT_FLOAT_EQ(p.radius, 0.07f * eyes.first().radius / 0.15f);
            EXPECT_LT(p.base.z, eyes.first().centre.z);  // in front of the white
        }
        ASSERT_NE(v->foot(0), nullptr);
        ASSERT_NE(v->foot(1), nullptr);
        EXPECT_LT(v->foot(0)->position().x, 0.0f);
        EXPECT_GT(v->foot(1)->position().x, 0.0f);

        const bool dressed = LookBuilders::has_outfit(c.l);
        EXPECT_EQ(v->outfit() != nullptr, dressed);
        // Skin 0 is the bare head, and the other skins in the table each add exactly one hat.
        const size_t hats = c.skin > 0 ? 1 : 0;
        // Feet, pupils and eye whites first, in that order; outfit and hat follow.
        const size_t pupils = v->pupils().size();
        // With two pupils, an outfit and a hat the list holds 2 + 2 + 1 + 1 + 1 = 7 nodes, and the
        // outfit is at index 3 + 2 = 5. The hat is found through back(), so it must stay last.
        ASSERT_EQ(v->details.size(), 2u + pupils + 1u + (dressed ? 1u : 0u) + hats);
        EXPECT_EQ(v->details[0].get(), v->foot(0));
        EXPECT_EQ(v->details[1].get(), v->foot(1));
        for (size_t i = 0; i < pupils; ++i) EXPECT_EQ(v->details[2 + i].get(), v->pupils()[i].node.get());
        EXPECT_EQ(v->details[2 + pupils].get(), v->eyes());
        if (dressed) {
            EXPECT_EQ(v->details[3 + pupils].get(), v->outfit());
        }
        if (hats) {
            Node3D* hat = v->details.back().get();
            ASSERT_NE(hat, nullptr);
            EXPECT_EQ(hat->name(), "hat");
            EXPECT_EQ(hat->parent(), v->form());
        }
        EXPECT_EQ(v->marker() != nullptr, c.player);
        ASSERT_NE(v->shadow(), nullptr);
        ASSERT_NE(v->dust(), nullptr);
        EXPECT_FALSE(v->dust()->is_emitting());
        EXPECT_EQ(v->name_tag(), nullptr);  // no glyph source: no 3D text
        EXPECT_EQ(wrong_winding(*v), 0);

        // The whole racer stands between the soles of its feet and the top of its hat.
        Aabb all;
        v->visual()->for_each_preorder([&](Node& n) {
            if (auto* mi = dynamic_cast<MeshInstance*>(&n)) all.add(mi->world_bounds());
        });
        EXPECT_GT(all.min.y, -0.05f);
        EXPECT_LT(all.max.y, 2.3f);
        EXPECT_LT(all.size().x, 1.7f);
    }
}

TEST(RacerVisual, DedicatedServerBuildsAndRunsNothing) {
    VisualStage s;
    Racer* r = s.racer_with({0.0f, 0.0f, 0.0f}, 4, look({{LookKey::GL, 2}}), true);
    RacerVisualOptions o;
    o.dedicated = true;
    RacerVisual* v = s.dress(*r, o);
    // Fire and gum are asked for before the ticks, so an appearance that still ran on a dedicated
    // server would show up as flames or children.
    r->fx = Racer::FX_FIRE;
    r->sticky = 1.0f;
    s.tick(10);
    EXPECT_FALSE(v->is_built());
    EXPECT_EQ(v->child_count(), 0u);
    EXPECT_FALSE(v->is_processing());
    EXPECT_EQ(v->visual(), nullptr);
    EXPECT_EQ(v->flame_count(), 0);
}

TEST(RacerVisual, CleansTheLookItIsBuiltFrom) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    // The look arrives as a loose dictionary: a height out of range, a number held as text and an
    // unknown key.
    Value::Dict bad;
    bad["h"] = Value(99);
    bad["eye"] = Value("4");
    bad["junk"] = Value(1);
    r->look = Value(bad);
    RacerVisual* v = s.dress(*r);
    // The cleaned look is written back to the racer too. The height 99 ends as a factor of 1.2,
    // and the text "4" is read as eye option 4, the single eye.
    EXPECT_EQ(r->look, Look::clean(Value(bad)).to_value());
    EXPECT_EQ(v->pupils().size(), 1u);
    EXPECT_FLOAT_EQ(v->form()->scale().y, 1.2f);
}

TEST(RacerVisual, PoseNodeShowsTheRacersPose) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    RacerVisual* v = s.dress(*r);
    // Tilt turns about x and yaw about y, so the rotation read back is (tilt, yaw, 0).
    r->pose.yaw = 1.0f;
    r->pose.tilt = -0.45f;
    r->pose.scale = {0.85f, 0.9f, 1.35f};
    s.frame();
    EXPECT_EQ(v->visual()->rotation(), glm::vec3(-0.45f, 1.0f, 0.0f));
    EXPECT_EQ(v->visual()->scale(), glm::vec3(0.85f, 0.9f, 1.35f));
}

TEST(RacerVisual, EffectVisualsSwitchWithFx) {
    VisualStage s;
    Racer* r = s.racer_with({0.0f, 0.0f, 0.0f}, 1, look({}), true);
    RacerVisual* v = s.dress(*r);
    s.frame();
    // What should be on show while the racer has the given effect.
    struct Case {
        int fx;
        int flames;
        bool ice;
        size_t halves;
    };
    const Case cases[] = {
        {Racer::FX_FLAT, 0, false, 0}, {Racer::FX_SPLIT, 0, false, 2}, {Racer::FX_FIRE, 4, false, 0},
        {Racer::FX_ICE, 0, true, 0},   {Racer::FX_NONE, 0, false, 0},  {7, 0, false, 0},
    };
    // The cases run one after another on the same racer, so each also checks that the visuals of
    // the effect before it are gone. The last value, 7, shows none of them, yet shown_fx still
    // reports it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fx);
        r->fx = c.fx;
        s.frame();
        EXPECT_EQ(v->shown_fx(), c.fx);
        EXPECT_EQ(v->flame_count(), c.flames);
        EXPECT_EQ(v->ice_block() != nullptr, c.ice);
        size_t halves = 0;
        // A slot can hold an empty handle, so only live halves count.
        for (const auto& half : v->split_copies()) halves += half.get() ? 1 : 0;
        EXPECT_EQ(halves, c.halves);
        // The two copies stand in for the racer while it is split, so the original must be hidden
        // or it would be drawn between them.
        EXPECT_EQ(v->visual()->is_visible(), c.fx != Racer::FX_SPLIT);
        // A flattened racer gets its own scale in place of the pose's: 1.75 wide and 0.13 high.
        if (c.fx == Racer::FX_FLAT) {
            EXPECT_EQ(v->visual()->scale(), glm::vec3(1.75f, 0.13f, 1.75f));
        }
    }
}

TEST(RacerVisual, EndingEffectsLeaveTheirMarks) {
    // The traces an effect leaves at its end: a stretched pose, soot or a cracking sound.
    struct Case {
        int fx;
        glm::vec3 scale;  // of the pose right after the end
        float soot;
        int cracks;
    };
    const Case cases[] = {
        {Racer::FX_FLAT, {0.7f, 1.4f, 0.7f}, 0.0f, 0},
        {Racer::FX_SPLIT, {0.7f, 1.4f, 0.7f}, 0.0f, 0},
        {Racer::FX_FIRE, {1.0f, 1.0f, 1.0f}, 1.0f, 0},
        {Racer::FX_ICE, {1.0f, 1.0f, 1.0f}, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fx);
        VisualStage s;
        Racer* r = s.racer_with({0.0f, 0.0f, 0.0f}, 0, look({}), true);
        RacerVisual* v = s.dress(*r);
        r->fx = c.fx;
        s.frame(3);
        // The pose is put back to 1 first, so any other scale found below was set by the end of
        // the effect.
        r->pose.scale = glm::vec3(1.0f);
        r->fx = Racer::FX_NONE;
        s.sound.clear();
        // Only the update half of a frame runs here, so the pose and the sounds are read before
        // end_frame.
        s.tree.frame_update(racer_visual_test::DT);
        EXPECT_EQ(r->pose.scale, c.scale);
        // The tolerance leaves room for fading that this same frame may already have done.
        EXPECT_NEAR(r->soot, c.soot, 0.01f);
        EXPECT_EQ(s.sound.count("crack"), c.cracks);
        for (const auto& play : s.sound.plays) {
            if (play.name == "crack") {
                EXPECT_FLOAT_EQ(play.pitch, 1.3f);
            }
        }
        // Nodes queued for removal leave the tree at end_frame, so the children can be counted
        // only after it.
        s.tree.end_frame();
        EXPECT_TRUE(v->visual()->is_visible());
        EXPECT_EQ(v->visual()->child_count(), 1u);  // the form alone
    }
}

TEST(RacerVisual, SplitHalvesShowHalfOfAMiddleHatEach) {
    VisualStage s;
    Racer* r = s.racer_with({0.0f, 0.0f, 0.0f}, 1, look({}), false);
    RacerVisual* v = s.dress(*r);
    r->fx = Racer::FX_SPLIT;
    s.frame();
    const float hat_w = v->details.back().get()->scale().x;
    for (size_t i = 0; i < 2; ++i) {
        // Slot 0 is the half on the negative x side and slot 1 the one on the positive side.
        const float sign = i == 0 ? -1.0f : 1.0f;
        SCOPED_TRACE(sign);
        Node3D* half = v->split_copies()[i].get();
        ASSERT_NE(half, nullptr);
        auto* form = dynamic_cast<Node3D*>(half->find_child("form"));
        ASSERT_NE(form, nullptr);
        auto* hat = dynamic_cast<Node3D*>(form->find_child("hat"));
        ASSERT_NE(hat, nullptr);
        EXPECT_TRUE(hat->is_visible());
        // A hat in the middle belongs to neither side, so both halves keep it at half width, moved
        // 0.21 towards their own side.
        EXPECT_FLOAT_EQ(hat->scale().x, 0.5f * hat_w);
        EXPECT_FLOAT_EQ(hat->position().x, sign * 0.21f);
        // Pupils and feet beside the middle stay only on their own side.
        for (const auto& part : form->children()) {
            auto* p3 = dynamic_cast<Node3D*>(part.get());
            // The moved hat passes here as well: its x is sign x 0.21, and times sign that is
            // positive, so it has to be visible.
            if (std::abs(p3->position().x) > 0.05f) {
                EXPECT_EQ(p3->is_visible(), p3->position().x * sign > 0.0f);
            }
        }
    }
    // The halves part and then close again.
    s.frame(36);
    const glm::vec3 apart = v->split_copies()[1].get()->position();
    EXPECT_GT(apart.x, 0.4f);
    s.frame(36);
    EXPECT_LT(std::abs(v->split_copies()[1].get()->position().x), 0.01f);
}

TEST(RacerVisual, FireBurnsTheColourAndSootFadesOverAboutThreeSeconds) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    r->color = {0.2f, 0.8f, 0.4f, 1.0f};
    RacerVisual* v = s.dress(*r);
    r->fx = Racer::FX_FIRE;
    s.frame(30);
    // While burning, the body material no longer has the racer's colour, but r->color itself must
    // stay as it was, since the end of the test compares against it.
    EXPECT_NE(v->body_mat()->albedo, r->color);
    r->fx = Racer::FX_NONE;
    s.frame();
    const glm::vec4 dark = v->body_mat()->albedo;
    // Soot darkens the body as soon as the fire ends: green falls from 0.8 to below 0.3.
    EXPECT_LT(dark.g, 0.3f);
    // Soot is still there after 1 + 180 frames and gone after 206, so the fade takes between about
    // 3.0 and 3.4 s. It must end at exactly 0, and the colour must return exactly and not merely
    // come close.
    s.frame(60 * 3);
    EXPECT_GT(r->soot, 0.0f);
    s.frame(25);
    EXPECT_EQ(r->soot, 0.0f);
    EXPECT_EQ(v->body_mat()->albedo, r->color);
}

TEST(RacerVisual, GumBlobShowsExactlyWhileSticky) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    RacerVisual* v = s.dress(*r);
    s.frame();
    // The blob is not made until the racer is first sticky. After that it is kept and only hidden,
    // which is why the last check expects a node that is invisible and not a null pointer.
    EXPECT_EQ(v->gum(), nullptr);
    r->sticky = 0.12f;
    s.frame();
    ASSERT_NE(v->gum(), nullptr);
    EXPECT_TRUE(v->gum()->is_visible());
    EXPECT_EQ(v->gum()->scale(), glm::vec3(1.3f, 0.08f, 1.3f));
    r->sticky = 0.0f;
    s.frame();
    ASSERT_NE(v->gum(), nullptr);
    EXPECT_FALSE(v->gum()->is_visible());
}

TEST(RacerVisual, DizzyCyclopsPupilCirclesLikeTheFirstEyeOfAPair) {
    VisualStage s;
    Racer* one = s.racer_with({-3.0f, 0.0f, 0.0f}, 0, look({{LookKey::EYE, 4}}));
    Racer* two = s.racer_with({3.0f, 0.0f, 0.0f}, 0, look({}));
    RacerVisual* v1 = s.dress(*one);
    RacerVisual* v2 = s.dress(*two);
    // Stun makes the pupils ride round on the rim, so their distance from the centre equals
    // pupil_max.
    one->stun = 1.0f;
    two->stun = 1.0f;
    s.frame(7);
    const Pupil& cyclops = v1->pupils()[0];
    const Pupil& left = v2->pupils()[0];
    const Pupil& right = v2->pupils()[1];
    EXPECT_NEAR(glm::length(cyclops.off), v1->pupil_max(), 1e-5f);
    EXPECT_NEAR(glm::length(left.off), v2->pupil_max(), 1e-5f);
    // Same angle for the lone eye and the left one; the right one turns the other way.
    const auto angle = [](glm::vec2 o) { return std::atan2(o.y, o.x); };
    EXPECT_NEAR(angle(cyclops.off), angle(left.off), 1e-4f);
    EXPECT_NEAR(angle(right.off), -angle(left.off), 1e-4f);
    // The clock has already moved on by one step after the frame. With a clock that starts at 0,
    // seven frames leave it at 7/60 s, so the last frame was drawn at 0.1 s and the angle is 0.1 x
    // 14 = 1.4 radians.
    const double t = s.clock.now() - racer_visual_test::DT;  // the last frame's time
    // Comparing cosine and sine avoids the jump of atan2 at half a turn. The cosine alone would be
    // the same for either direction, so the sine is what settles it.
    EXPECT_NEAR(std::cos(angle(cyclops.off)), std::cos(t * 14.0), 1e-3);
    EXPECT_NEAR(std::sin(angle(cyclops.off)), std::sin(t * 14.0), 1e-3);  // the first eye turns the positive way
}

TEST(RacerVisual, WithoutGooglyEyesPupilsStayCentredButTheRacerBlinks) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    RacerVisualOptions o;
    o.googly_eyes = false;
    RacerVisual* v = s.dress(*r, o);
    // Stun would send googly pupils circling, so it makes any movement that was not switched off
    // easy to see.
    r->stun = 1.0f;
    bool blinked = false;
    // Five seconds are longer than the longest gap between blinks, 4.5 s, so at least one blink
    // falls inside the loop.
    for (int i = 0; i < 60 * 5; ++i) {
        s.frame();
        blinked = blinked || v->is_blinking();
        for (const Pupil& p : v->pupils()) {
            // ASSERT ends the test at the first pupil that moves and so avoids a failure for each
            // of the 300 frames.
            ASSERT_EQ(p.off, glm::vec2(0.0f));
            ASSERT_EQ(p.node.get()->position(), p.base);
        }
    }
    EXPECT_TRUE(blinked);
}

TEST(RacerVisual, BlinkSquashesWhitesAndPupilsTogether) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    RacerVisual* v = s.dress(*r);
    int frames_blinking = 0;
    for (int i = 0; i < 60 * 5; ++i) {
        s.frame();
        const bool shut = v->eyes()->scale().y < 0.5f;
        EXPECT_EQ(shut, v->is_blinking());
        // The pupil's node carries its radius as its scale, so the limit is half the radius, while
        // for the whites it is 0.5.
        for (const Pupil& p : v->pupils()) EXPECT_EQ(p.node.get()->scale().y < 0.5f * p.radius, shut);
        frames_blinking += shut ? 1 : 0;
    }
    // Each blink lasts 0.14 s (8 or 9 frames) and comes every 1.5 to 4.5 s.
    EXPECT_GE(frames_blinking, 8);
    EXPECT_LE(frames_blinking, 4 * 9);
}

TEST(RacerVisual, FrozenPupilsStayWhereTheyWere) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    RacerVisual* v = s.dress(*r);
    s.frame(20);  // the pupils sag under their weight
    r->fx = Racer::FX_ICE;
    // The first frame on ice fixes the position that is held. It is local to the parent, so moving
    // the racer does not change it, and it must stay equal to the last bit.
    s.frame();
    const glm::vec3 held = v->pupils()[0].node.get()->position();
    for (int i = 0; i < 30; ++i) {
        r->set_position(r->position() + glm::vec3(0.1f, 0.05f, 0.0f));  // shaken about
        s.frame();
        EXPECT_EQ(v->pupils()[0].node.get()->position(), held);
    }
}

TEST(RacerVisual, PupilsHangInsideTheirRim) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    RacerVisual* v = s.dress(*r);
    for (int i = 0; i < 120; ++i) {
        // A hard sideways shake: the pupil must never leave its rim.
        r->set_position({(i % 10 < 5) ? 0.3f : -0.3f, 0.0f, 0.0f});
        s.frame();
        for (const Pupil& p : v->pupils()) EXPECT_LE(glm::length(p.off), v->pupil_max() + 1e-6f);
    }
    // At rest the pupils settle below their centres.
    r->set_position(glm::vec3(0.0f));
    // Three seconds are enough for the spring to come to rest. Weight -0.35 against stiffness 260
    // balances at about -0.0013, so only the sign of y is checked.
    s.frame(180);
    EXPECT_LT(v->pupils()[0].off.y, 0.0f);
    EXPECT_NEAR(v->pupils()[0].off.x, 0.0f, 1e-4f);
}

TEST(RacerVisual, ShadowShrinksWithHeightToAQuarter) {
    struct Case {
        float height;
        float width;
    };
    // The width follows 1 - height / 6 and never drops under 0.25. At height 3 it is 1 - 0.5 =
    // 0.5, at 4.5 it reaches 0.25, and higher up it stays there.
    const Case cases[] = {{0.0f, 1.0f}, {3.0f, 0.5f}, {4.5f, 0.25f}, {6.0f, 0.25f}, {11.0f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        VisualStage s;
        Racer* r = s.add_racer({0.0f, c.height, 0.0f});
        RacerVisual* v = s.dress(*r);
        s.frame();
        MeshInstance* shadow = v->shadow();
        ASSERT_TRUE(shadow->is_visible());
        EXPECT_NEAR(width_of(*shadow), c.width, 1e-4f);
        // The spot lies 0.04 above the ground at whatever height the racer is, which keeps it from
        // flickering against the floor.
        EXPECT_NEAR(shadow->global_position().y, 0.04f, 1e-4f);
    }
}

TEST(RacerVisual, ShadowHidesWithoutGroundOrWhenTheRacerIsHidden) {
    VisualStage s;
    // At height 20 no ground is found, whereas at 11 the shadow still shows, so the reach of the
    // search ends somewhere between.
    Racer* r = s.add_racer({0.0f, 20.0f, 0.0f});
    RacerVisual* v = s.dress(*r);
    s.frame();
    EXPECT_FALSE(v->shadow()->is_visible());
    r->set_position({0.0f, 0.0f, 0.0f});
    s.frame();
    EXPECT_TRUE(v->shadow()->is_visible());
    r->hide();
    s.frame();
    EXPECT_FALSE(v->shadow()->is_visible());
}

TEST(RacerVisual, ShadowLiesOnASlope) {
    VisualStage s;
    // The ramp is small and set apart at z = -10, with the racer straight above it.
    StaticBody* ramp = s.add_box({0.0f, 1.0f, -10.0f}, {3.0f, 0.2f, 3.0f});
    ramp->set_rotation({0.4f, 0.3f, 0.0f});
    ramp->update_transform();
    Racer* r = s.add_racer({0.0f, 3.0f, -10.0f});
    RacerVisual* v = s.dress(*r);
    s.frame();
    // The second column of the ramp's basis is its up direction, the normal of its top face.
    const glm::vec3 n = glm::normalize(Node3D::euler_basis({0.4f, 0.3f, 0.0f})[1]);
    const glm::mat3 b = v->shadow()->global_basis();
    // The shadow's flat side faces along its local z, so z must match the normal. The x and y
    // columns stay square to each other and equally long, otherwise the round spot would be
    // skewed.
    EXPECT_NEAR(glm::dot(glm::normalize(b[2]), n), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(b[0], b[1]), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(b[0]), glm::length(b[1]), 1e-4f);
}

TEST(RacerVisual, RemovedShadowSkipsShadowAndDust) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    RacerVisual* v = s.dress(*r);
    // A queued node goes away at end_frame, and from then on shadow() gives null. The frames that
    // follow must cope with that.
    v->shadow()->queue_free();
    s.tree.end_frame();
    s.frame(2);
    EXPECT_EQ(v->shadow(), nullptr);
    EXPECT_FALSE(v->is_dust_emitting());
}

TEST(RacerVisual, TeleportCountsAsStandingStill) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    RacerVisual* v = s.dress(*r);
    s.frame();
    // A step of 0.3 in one frame of 1/60 s is 0.3 x 60 = 18 m/s.
    r->set_position({0.3f, 0.0f, 0.0f});  // 18 m/s
    s.frame();
    EXPECT_NEAR(v->velocity_estimate().x, 18.0f, 1e-2f);
    // This step of 29.7 would come out as 1782 m/s. The estimate drops to zero instead, so a
    // respawn does not look like a burst of speed.
    r->set_position({30.0f, 0.0f, 0.0f});  // a respawn far away
    s.frame();
    EXPECT_EQ(v->velocity_estimate(), glm::vec3(0.0f));
}

TEST(RacerVisual, DustPuffsOnLandingAndWhileRunningFast) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 2.0f, 0.0f});
    RacerVisual* v = s.dress(*r);
    bool puffed = false;
    // The loop stops at the first puff and allows at most 40 ticks, two thirds of a second, for
    // the fall.
    for (int i = 0; i < 40 && !puffed; ++i) {
        s.tick();
        puffed = v->is_dust_emitting();
    }
    ASSERT_TRUE(puffed) << "no dust on landing";
    EXPECT_TRUE(r->is_on_floor());
    // 20 ticks are 0.33 s, longer than the 0.25 s of a puff.
    s.tick(20);  // 0.25 s later the puff is over
    EXPECT_FALSE(v->is_dust_emitting());
    // Running above 4.5 m/s keeps the dust coming.
    for (int i = 0; i < 30; ++i) {
        r->set_position(r->position() + glm::vec3(0.1f, 0.0f, 0.0f));  // 6 m/s on the floor
        s.frame();
    }
    EXPECT_TRUE(v->is_dust_emitting());
}

TEST(RacerVisual, FeetStepWhileRunningAndTuckInTheAir) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    RacerVisual* v = s.dress(*r);
    const glm::vec3 rest = v->foot(0)->position();
    // The foot rises and falls with each step, so the highest point over all frames is kept, as
    // any single frame might catch it low.
    float highest = rest.y;
    for (int i = 0; i < 40; ++i) {
        r->set_position(r->position() + glm::vec3(0.0f, 0.0f, -0.1f));
        s.frame();
        highest = std::max(highest, v->foot(0)->position().y);
    }
    EXPECT_GT(highest, rest.y + 0.08f);
    for (int i = 0; i < 30; ++i) {
        r->set_position(r->position() + glm::vec3(0.0f, 0.05f, 0.0f));  // rising at 3 m/s
        s.frame();
    }
    // In the air the foot is drawn up by 0.08 and back by 0.06, as forward is negative z. The 30
    // rising frames give it time to get there.
    const glm::vec3 tucked = rest + glm::vec3(0.0f, 0.08f, 0.06f);
    EXPECT_NEAR(glm::distance(v->foot(0)->position(), tucked), 0.0f, 1e-3f);
}

TEST(RacerVisual, MarkerBobsOnlyWhenTheRacersOwnStepRuns) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f}, true);
    RacerVisual* v = s.dress(*r);
    ASSERT_NE(v->marker(), nullptr);
    // The limits start far outside any height the marker can have, so the first tick replaces
    // both.
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 120; ++i) {
        s.tick();
        lo = std::min(lo, v->marker()->position().y);
        hi = std::max(hi, v->marker()->position().y);
    }
    // The marker swings 0.12 to either side of marker_y, 0.24 in all. The tolerance allows for
    // ticks that miss the exact peak.
    EXPECT_NEAR(hi - lo, 0.24f, 0.02f);
    EXPECT_GE(lo, v->marker_y() - 0.12f - 1e-4f);
    // A mirrored racer (network client) keeps its marker where it was.
    r->set_physics_processing(false);
    const float held = v->marker()->position().y;
    s.tick(30);
    EXPECT_EQ(v->marker()->position().y, held);
}

TEST(RacerVisual, OthersHaveNoMarker) {
    VisualStage s;
    RacerVisual* v = s.dress(*s.add_racer({0.0f, 0.0f, 0.0f}, false));
    EXPECT_EQ(v->marker(), nullptr);
}

TEST(RacerVisual, ShadowImageIsASoftSpot) {
    const Image img = RacerVisual::shadow_image({0.0f, 0.0f, 0.0f, 1.0f}, 0.75f);
    ASSERT_EQ(img.width, 32);
    ASSERT_EQ(img.height, 32);
    // 255 x 0.75 = 191.25 gives 191, and with strength 0.8 the dust has 204. The middle of 32
    // pixels is at 15.5, so pixels 15 and 16 are equally near to it.
    EXPECT_EQ(img.pixel(16, 16)[3], 191);  // full strength times 0.75
    EXPECT_EQ(img.pixel(0, 0)[3], 0);
    EXPECT_EQ(img.pixel(16, 16)[0], 0);
    const Image dust = RacerVisual::shadow_image(glm::vec4(1.0f), 0.8f);
    EXPECT_EQ(dust.pixel(15, 15)[0], 255);
    EXPECT_EQ(dust.pixel(15, 15)[3], 204);
    // Fading outward: alpha falls along a row from the middle.
    for (int x = 17; x < 31; ++x) EXPECT_LE(dust.pixel(x + 1, 15)[3], dust.pixel(x, 15)[3]);
}

TEST(RacerVisual, OfFindsTheRacersAppearance) {
    VisualStage s;
    Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
    EXPECT_EQ(RacerVisual::of(*r), nullptr);
    RacerVisual* v = s.dress(*r);
    EXPECT_EQ(RacerVisual::of(*r), v);
}

namespace {

// A platform with 3D text: one quad per text.
class OneQuadGlyphs final : public LabelGlyphs {
public:
    // The text is ignored and earlier quads are replaced, so any text gives one quad and reports
    // success.
    bool layout(std::string_view /*text*/, Renderer& /*renderer*/, std::vector<LabelQuad>& quads) override {
        quads.assign(1, LabelQuad{});
        return true;
    }
};

}  // namespace

TEST(RacerVisual, NameTagSitsAboveTheHeadInTheOwnersColour) {
    // A look's height option, an owner and a name, with the tag expected from them.
    struct Case {
        const char* what;
        int h;  // height option of the look
        bool player;
        const char* name;
    };
    const Case cases[] = {
        {"plain other", 2, false, "ANA"}, {"short player", 0, true, "ZIBO"}, {"tall other", 4, false, "MIHAI"},
        {"nameless", 2, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisualStage s;
        const LookDict l = look({{LookKey::H, c.h}});
        Racer* r = s.racer_with({0.0f, 0.0f, 0.0f}, 0, l, c.player);
        r->racer_name = c.name;
        RacerVisualOptions o;
        o.glyphs = std::make_shared<OneQuadGlyphs>();
        RacerVisual* v = s.dress(*r, o);
        Label3D* tag = v->name_tag();
        // An empty name gives no tag even though a glyph source is there.
        if (std::string_view(c.name).empty()) {
            EXPECT_EQ(tag, nullptr);
            continue;
        }
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->parent(), v);  // beside the pose, not squashed by it
        EXPECT_EQ(tag->text(), c.name);
        const float h = Look::height_factor(l);
        // The tag rises with the form as the marker does, from a lower base: a height factor of
        // 1.2 gives 1.65 + 0.26 = 1.91, which is 0.6 under the marker.
        EXPECT_FLOAT_EQ(tag->position().y, 1.65f + (h - 1.0f) * 1.3f);
        EXPECT_FLOAT_EQ(tag->pixel_size(), 0.02f);
        EXPECT_TRUE(tag->is_billboard());
        EXPECT_EQ(tag->color(), c.player ? glm::vec4(1.0f, 0.95f, 0.3f, 1.0f) : glm::vec4(1.0f));
    }
}

TEST(RacerVisual, PupilCutAtTheRimBouncesBack) {
    // A pupil's state just before one frame, and whether that frame carries it over the rim.
    struct Case {
        const char* what;
        glm::vec2 off;  // in units of pupil_max
        glm::vec2 vel;
        bool cut;
    };
    const Case cases[] = {
        {"flung outward", {0.98f, 0.0f}, {3.0f, 0.5f}, true},
        {"flung down and out", {0.0f, -0.9f}, {0.4f, -4.0f}, true},
        {"drifting inside", {0.2f, 0.0f}, {0.1f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VisualStage s;
        Racer* r = s.add_racer({0.0f, 0.0f, 0.0f});
        RacerVisual* v = s.dress(*r);
        s.frame(3);  // standing still: no acceleration felt
        const float pm = v->pupil_max();
        // The reference points at the live pupil, so writing to it sets up the frame that follows.
        Pupil& p = v->pupils()[0];
        p.off = c.off * pm;
        p.vel = c.vel;
        // The spring of one frame, as the pupil sees it at rest.
        const float dt = static_cast<float>(racer_visual_test::DT);
        // Weight, spring and damping act together. The new speed is worked out first and the
        // position then uses it; the other order would miss the tight tolerances below.
        const glm::vec2 force = glm::vec2(0.0f, -0.35f) - p.off * 260.0f - p.vel * 9.0f;
        glm::vec2 vel = p.vel + force * dt;
        glm::vec2 off = p.off + vel * dt;
        // Makes sure the numbers in the table really lead to the branch they are meant for,
        // whatever the size of the eye.
        ASSERT_EQ(glm::length(off) > pm, c.cut);
        if (c.cut) {
            const glm::vec2 n = glm::normalize(off);
            off = n * pm;
            ASSERT_GT(glm::dot(vel, n), 0.0f);
            // Taking away 1.6 times the outward speed turns it round at 60 percent: 2 becomes 2 -
            // 3.2 = -1.2. The speed along the rim is kept.
            vel -= 1.6f * glm::dot(vel, n) * n;
        }
        s.frame();
        EXPECT_NEAR(p.off.x, off.x, 1e-5f);
        EXPECT_NEAR(p.off.y, off.y, 1e-5f);
        EXPECT_NEAR(p.vel.x, vel.x, 1e-4f);
        EXPECT_NEAR(p.vel.y, vel.y, 1e-4f);
        EXPECT_LE(glm::length(p.off), pm + 1e-6f);
    }
}

TEST(RacerVisual, ShadowSpotFadesByDistanceFromTheMiddle) {
    // alpha = clamp((1 - d) x 1.6, 0, 1) x 0.75, d = distance from (15.5, 15.5) / 15.5
    struct Case {
        int x, y;
        int alpha;
    };
    // For (20, 20) the distance is 6.36 / 15.5 = 0.41, so 0.59 x 1.6 x 0.75 x 255 comes to 180. At
    // (15, 31) it is just over 1, and the clamp turns the negative result into 0.
    const Case cases[] = {{15, 15, 191}, {20, 20, 180}, {24, 15, 138}, {27, 15, 79}, {15, 2, 39}, {28, 28, 0}, {15, 31, 0}};
    const Image img = RacerVisual::shadow_image({0.0f, 0.0f, 0.0f, 1.0f}, 0.75f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(img.pixel(c.x, c.y)[3], c.alpha);
        EXPECT_EQ(img.pixel(c.x, c.y)[0], 0);
    }
}

TEST(RacerVisual, RacersShareTheRoundsMeshesAndWithoutACacheShareNone) {
    VisualStage s;
    Racer* a = s.racer_with({0.0f, 0.0f, 0.0f}, 0, look({}), true);
    Racer* b = s.racer_with({3.0f, 0.0f, 0.0f}, 0, look({}), true);
    RacerVisual* va = s.dress(*a);
    RacerVisual* vb = s.dress(*b);
    ASSERT_TRUE(va->foot(0) && vb->foot(1) && va->shadow() && vb->shadow() && va->marker() && vb->marker());
    // Equal pointers prove that both racers use the one sphere of the stage's cache for feet and
    // pupils.
    EXPECT_EQ(va->foot(0)->mesh(), s.meshes.sphere());
    EXPECT_EQ(vb->foot(1)->mesh(), s.meshes.sphere());
    EXPECT_EQ(va->pupils()[0].node.get()->mesh(), s.meshes.sphere());
    EXPECT_EQ(va->shadow()->mesh(), vb->shadow()->mesh());
    EXPECT_EQ(va->marker()->mesh(), vb->marker()->mesh());

    Racer* c = s.racer_with({6.0f, 0.0f, 0.0f}, 0, look({}), true);
    Racer* d = s.racer_with({9.0f, 0.0f, 0.0f}, 0, look({}), true);
    // These two are added directly with default options, without the mesh cache that the stage's
    // racers share, so each has to make its own meshes.
    auto* vc = c->add(std::make_unique<RacerVisual>(*c, RacerVisualOptions{}));
    auto* vd = d->add(std::make_unique<RacerVisual>(*d, RacerVisualOptions{}));
    ASSERT_TRUE(vc->foot(0) && vd->foot(0) && vc->shadow() && vd->shadow() && vc->marker() && vd->marker());
    EXPECT_NE(vc->foot(0)->mesh(), vd->foot(0)->mesh());
    EXPECT_NE(vc->foot(0)->mesh(), s.meshes.sphere());
    EXPECT_NE(vc->shadow()->mesh(), vd->shadow()->mesh());
    EXPECT_NE(vc->marker()->mesh(), vd->marker()->mesh());
    // The private sphere has as many triangles as the shared one, so going without the cache does
    // not change the level of detail.
    EXPECT_EQ(vc->foot(0)->mesh()->triangle_count(), s.meshes.sphere()->triangle_count());
}
