/*
 * Pins down the exact text of the round's log lines and the figures behind them. Facts are filled
 * in by hand or read from a harness round, turned into a line and compared character by character,
 * so any change in spacing, rounding or order shows up here. The mesh tests first take a census of
 * a node tree and then print it.
 */
#include "round/controller/round_report.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles.h"
#include "engine/render/primitive_meshes.h"
#include "kit/props.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

using namespace round_test;

TEST(RoundReport, StartLineNamesLevelLabelRacersModeDriverAndNet) {
    RoundReport::StartFacts f;
    f.level_id = "canyon";
    f.round_label = "Runda 2";
    f.racers = 8;
    f.autotest = true;
    f.driver = "null";
    f.net = "-";
    EXPECT_EQ(RoundReport::start_line(f),
              "ZIBO start, level=canyon Runda 2 jucatori=8 autotest=true "
              "driver=null net=-");
    f.autotest = false;
    // An empty label keeps its separating space, so two spaces stand before "jucatori".
    f.round_label = "";
    f.net = "host";
    EXPECT_EQ(RoundReport::start_line(f),
              "ZIBO start, level=canyon  jucatori=8 "
              "autotest=false driver=null net=host");
}

TEST(RoundReport, NetRoleFollowsTheRoundsRoles) {
    struct Case {
        bool host, client;
        const char* want;
    };
    const Case cases[] = {{false, false, "-"}, {true, false, "host"}, {false, true, "client"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        RoundHarness h;
        // The session counts as active exactly when it has a role, so the first case is an offline
        // round.
        h.session.is_active = c.host || c.client;
        h.session.host = c.host;
        h.session.client = c.client;
        h.start();
        EXPECT_EQ(RoundReport::net_role(*h.main), c.want);
    }
}

TEST(RoundReport, AutotestLineInARaceAndElsewhere) {
    RoundHarness h;
    h.plan.alive_list.resize(2);
    Main& m = h.start();
    m.racers()[0]->set_global_position({1.25f, 0.5f, -12.4f});
    m.racers()[0]->checkpoint_idx = 1;
    m.racers()[0]->falls = 2;
    m.racers()[1]->set_global_position({-2.0f, 3.6f, -30.6f});
    m.racers()[1]->out = true;
    std::string line;
    RoundReport::autotest_line(m.racers(), true, 20.4, false, line);
    // Times and positions are rounded, not cut off: 20.4 gives 20, -12.4 gives -12 and -30.6 gives
    // -31. Being out is not shown in the race form.
    EXPECT_EQ(line, "t=20  BOT0 z=-12 cp=1 falls=2 | BOT1 z=-31 cp=0 falls=0");
    // The same string is reused, and each call has to replace its contents rather than append. The
    // fourth argument adds x and y with one decimal; 1.25 lies exactly halfway and comes out as
    // the even 1.2.
    RoundReport::autotest_line(m.racers(), true, 20.4, true, line);
    EXPECT_EQ(line,
              "t=20  BOT0 z=-12 cp=1 falls=2 x=1.2 y=0.5 | BOT1 z=-31 cp=0 "
              "falls=0 x=-2.0 y=3.6");
    // Outside a race the line gives in or OUT and the height. The height 0.5 is again a tie and
    // rounds to the even 0, while 3.6 becomes 4.
    RoundReport::autotest_line(m.racers(), false, 30.6, false, line);
    EXPECT_EQ(line, "t=31  BOT0 in y=0 | BOT1 OUT y=4");
}

TEST(RoundReport, FpsLine) {
    RoundReport::FpsFacts f;
    f.fps = 58;
    f.race_time = 12.34;
    // The counters are printed in this order as dc, vtx and obj.
    f.frame.counters = {412, 98765, 301};
    // Times are cut to one decimal by rounding, so 4.26 prints as 4.3 and 1.04 as 1.0.
    f.frame.frame_ms = 4.26;
    f.frame.physics_ms = 1.04;
    EXPECT_EQ(RoundReport::fps_line(f), "FPS 58  t=12.3  dc=412 vtx=98765 obj=301 cpu=4.3/1.0ms");
}

TEST(RoundReport, FileBaseFollowsTheClassName) {
    struct Case {
        const char* cls;
        const char* file;
    };
    // A run of capitals stays together until its last letter starts a new word, so HUDView gives
    // hud_view. A capital after a digit starts no new word, so Camera3D gives camera3d.
    const Case cases[] = {{"Racer", "racer"},         {"RacerVisual", "racer_visual"}, {"LevelBase", "level_base"},
                          {"Main", "main"},           {"HUDView", "hud_view"},         {"Camera3D", "camera3d"},
                          {"TestLevel", "test_level"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        EXPECT_EQ(RoundReport::file_base_of(c.cls), c.file);
    }
}

TEST(RoundReport, MeshCensusCountsVisibleMeshesDecorIndicesAndCategories) {
    Node3D root("root");
    auto mesh = std::make_shared<Mesh>(PrimitiveMeshes::cube());
    auto* decor = root.make_child<MeshInstance>(mesh, nullptr, "chunk");
    decor->add_to_group(Props::DECOR);
    auto* detail = root.make_child<MeshInstance>(mesh, nullptr, "small");
    detail->add_to_group(Props::DECOR_DETAIL);
    auto* hidden = root.make_child<MeshInstance>(mesh, nullptr, "hidden");
    // Hiding takes this mesh out of the visible count but not out of the categories, where it is
    // the single "MeshInstance:" entry.
    hidden->hide();
    root.make_child<Particles>("fx");
    const RoundReport::MeshCensus c = RoundReport::mesh_census(root);
    EXPECT_EQ(c.visible_meshes, 2);
    // All three nodes share one mesh, yet its indices count once: only the node in the DECOR group
    // adds to this sum, not the detail or the hidden one.
    EXPECT_EQ(c.decor_vtx, static_cast<int64_t>(mesh->indices().size()));
    EXPECT_EQ(c.cats.at("decor"), 1);
    EXPECT_EQ(c.cats.at("detail"), 1);
    EXPECT_EQ(c.cats.at("MeshInstance:"), 1);  // no game class above it
    EXPECT_EQ(c.cats.at("Particles:"), 1);
    EXPECT_EQ(RoundReport::meshes_line("race", c), strf("MESHES race 2 decor_vtx=%zu", mesh->indices().size()));
    // The categories print in sorted order with capitals before small letters, whatever order the
    // nodes were added in.
    EXPECT_EQ(RoundReport::mesh_cats_line(c),
              "MESH_CATS {\"MeshInstance:\": 1, \"Particles:\": 1, \"decor\": 1, "
              "\"detail\": 1}");
}

TEST(RoundReport, MeshCategoryNamesTheNearestGameClassAbove) {
    RoundHarness h;
    h.plan.alive_list.resize(1);
    Main& m = h.start();
    auto mesh = std::make_shared<Mesh>(PrimitiveMeshes::cube());
    // The plain Node3D in between is passed over, so the mesh is filed under the level's class,
    // TestLevel, written as test_level.
    m.level()->make_child<Node3D>("group")->make_child<MeshInstance>(mesh, nullptr, "deep");
    m.racers()[0]->make_child<MeshInstance>(mesh, nullptr, "on_racer");
    const RoundReport::MeshCensus c = RoundReport::mesh_census(m);
    // At least one, which leaves room for meshes the level makes for itself; the racer's own
    // category must hold just the mesh added here.
    EXPECT_GE(c.cats.at("MeshInstance:test_level"), 1);
    EXPECT_EQ(c.cats.at("MeshInstance:racer"), 1);
}
