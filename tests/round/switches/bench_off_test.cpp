/*
 * Builds a round that contains everything a measurement can switch off, applies a text of feature
 * words to it and checks both what changed and what stayed. Features end in different ways: some
 * are settings or visibility flags that change at once, while emitters are removed from the tree.
 * Tests that look for removed nodes therefore end the frame before checking. The log is captured
 * as well, since a switch that does something reports it in one line.
 */
#include "round/switches/bench_off.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles.h"
#include "engine/render/world_environment.h"
#include "kit/props.h"
#include "kit/snow.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"
#include "round/round_harness.h"

using namespace round_test;

namespace {

OffSet of(std::initializer_list<OffFeature> fs) {
    OffSet s;
    for (OffFeature f : fs) s.add(f);
    return s;
}

// The sink takes a plain function, so the vector travels through the user pointer. The line is
// copied because a view does not own its text.
void capture_line(std::string_view line, void* user) {
    static_cast<std::vector<std::string>*>(user)->emplace_back(line);
}

// A round with everything a measurement can switch off: sky image, fog, racer
// shadows and dust, decor, a level step, snow and an emitter on the level, and a hazard's own emitter.
struct Scene {
    Scene() {
        // Two racers in the plan are the reason why the tests expect 2 shadows and 2 hidden dust
        // emitters.
        h.plan.alive_list.resize(2);
        Main& m = h.start();
        for (Racer* r : m.racers()) r->add(std::make_unique<RacerVisual>(*r, RacerVisualOptions{}));
        Environment& e = m.level()->env.get()->environment();
        e.background = Environment::Background::SKY;
        // Background and fog get different colours, so a test can tell which of them a plain sky
        // took over.
        e.background_color = {0.1f, 0.2f, 0.3f};
        e.fog_color = {0.7f, 0.8f, 0.9f};
        decor = m.level()->make_child<MeshInstance>("chunk");
        decor->add_to_group(Props::DECOR);
        snow = m.level()->make_child<Snow>("snow");
        sparks = m.level()->make_child<Particles>("sparks");
        // This emitter hangs under the hazard, one step deeper than sparks, to show how far the
        // removal reaches.
        hazard_fx = m.level()->find_child("hazard")->make_child<Particles>("hazard_fx");
        // Set last, so lines logged while the scene is built are not captured.
        zlog::set_sink(&capture_line, &lines);
    }
    // The sink points into lines, which dies with the scene, so it has to be detached first.
    ~Scene() { zlog::set_sink(nullptr, nullptr); }

    Main& main() { return *h.main; }
    Environment& env() { return main().level()->env.get()->environment(); }
    int shadows() const {
        int n = 0;
        for (Racer* r : h.main->racers()) n += RacerVisual::of(*r)->shadow() ? 1 : 0;
        return n;
    }
    int hidden_dust() const {
        int n = 0;
        // Counts the hidden emitters through dust(), so the nodes must still exist after being
        // switched off.
        for (Racer* r : h.main->racers()) n += RacerVisual::of(*r)->dust()->is_visible() ? 0 : 1;
        return n;
    }
    void end_frame() { h.tree.end_frame(); }

    RoundHarness h;
    std::vector<std::string> lines;
    MeshInstance* decor = nullptr;
    // These references turn null once their node is gone, which is how removal is tested. The
    // decor is just hidden, so a plain pointer is enough for it.
    NodeRef<Snow> snow;
    NodeRef<Particles> sparks;
    NodeRef<Particles> hazard_fx;
};

}  // namespace

TEST(BenchOff, WordsAreFoundAnywhereInTheText) {
    struct Case {
        const char* text;
        OffSet want;
    };
    // Words are matched as pieces of the text, without separators: "nofogging" contains fog. Case
    // counts, and a space inside a word breaks it.
    const Case cases[] = {
        {"", {}},
        {"fog,shadow", of({OffFeature::FOG, OffFeature::SHADOW})},
        {"nofogging", of({OffFeature::FOG})},
        {"skyfogshadowdustdecorlevelphyssnowfx",
         of({OffFeature::SKY, OffFeature::FOG, OffFeature::SHADOW, OffFeature::DUST, OffFeature::DECOR,
             OffFeature::LEVELPHYS, OffFeature::SNOWFX})},
        {"decor_detail", of({OffFeature::DECOR})},
        {"FOG SHADOW", {}},
        {"sh adow", {}},
        {"levelphys", of({OffFeature::LEVELPHYS})},
        {"snowfx dust", of({OffFeature::SNOWFX, OffFeature::DUST})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BenchOff::parse(c.text).bits, c.want.bits);
    }
}

TEST(BenchOff, OversizeTextIsCutBeforeTheSearch) {
    // The filler uses up the whole limit, so "fog" starts right behind the cut and is not found.
    std::string text(BenchOff::MAX_TEXT, 'x');
    text += "fog";
    EXPECT_TRUE(BenchOff::parse(text).is_empty());
}

TEST(BenchOff, FogAndShadowSwitchOffThoseTwoAndNothingElse) {
    Scene s;
    ASSERT_EQ(s.shadows(), 2);
    BenchOff::apply(s.main(), "fog,shadow");
    s.end_frame();
    EXPECT_FALSE(s.env().fog_enabled);
    EXPECT_EQ(s.shadows(), 0);
    EXPECT_EQ(s.env().background, Environment::Background::SKY);
    // The background keeps its own colour here, as the fog colour replaces it just for "sky".
    EXPECT_EQ(s.env().background_color, glm::vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(s.hidden_dust(), 0);
    EXPECT_TRUE(s.decor->is_visible());
    EXPECT_TRUE(s.main().level()->is_physics_processing());
    EXPECT_NE(s.snow.get(), nullptr);
    EXPECT_NE(s.sparks.get(), nullptr);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines[0], "ZIBO_OFF fog,shadow");
}

TEST(BenchOff, FogInsideALongerWordStillSwitchesTheFogOff) {
    Scene s;
    BenchOff::apply(s.main(), "nofogging");
    EXPECT_FALSE(s.env().fog_enabled);
    EXPECT_EQ(s.shadows(), 2);
}

TEST(BenchOff, EmptyTextDoesNothingAndPrintsNothing) {
    Scene s;
    BenchOff::apply(s.main(), "");
    s.end_frame();
    EXPECT_TRUE(s.env().fog_enabled);
    EXPECT_EQ(s.shadows(), 2);
    EXPECT_TRUE(s.lines.empty());
}

TEST(BenchOff, SkyBecomesAPlainColourOfTheFog) {
    Scene s;
    BenchOff::apply(s.main(), "sky");
    EXPECT_EQ(s.env().background, Environment::Background::COLOR);
    EXPECT_EQ(s.env().background_color, glm::vec3(0.7f, 0.8f, 0.9f));
    EXPECT_TRUE(s.env().fog_enabled);
}

TEST(BenchOff, DustIsHiddenNotRemoved) {
    Scene s;
    BenchOff::apply(s.main(), "dust");
    s.end_frame();
    EXPECT_EQ(s.hidden_dust(), 2);
    EXPECT_EQ(s.shadows(), 2);
}

TEST(BenchOff, DecorNodesAreHidden) {
    Scene s;
    BenchOff::apply(s.main(), "decor");
    EXPECT_FALSE(s.decor->is_visible());
}

TEST(BenchOff, LevelPhysStopsOnlyTheLevelsOwnStep) {
    Scene s;
    BenchOff::apply(s.main(), "levelphys");
    EXPECT_FALSE(s.main().level()->is_physics_processing());
    // The children keep their physics step, so hazards go on moving while the level's own step is
    // off.
    for (const auto& c : s.main().level()->children()) {
        SCOPED_TRACE(c->name());
        EXPECT_TRUE(c->is_physics_processing());
    }
}

TEST(BenchOff, SnowFxRemovesEmittersThatAreDirectChildrenOfTheLevel) {
    Scene s;
    BenchOff::apply(s.main(), "snowfx");
    s.end_frame();
    EXPECT_EQ(s.snow.get(), nullptr);
    EXPECT_EQ(s.sparks.get(), nullptr);
    // The hazard's emitter is a grandchild of the level and survives, as does the racers' dust.
    EXPECT_NE(s.hazard_fx.get(), nullptr);
    EXPECT_EQ(s.hidden_dust(), 0);
}
