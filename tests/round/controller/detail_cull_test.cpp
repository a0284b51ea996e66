/*
 * Builds small node trees and checks which meshes a DetailCull lists, hides by setting their
 * layers to 0, and shows again with the layers they had when listed. Scene holds a stage, a root
 * with a level under it, and the cull; a test adds its parts first, then calls build, then drives
 * visit with camera positions and reads the layers back. One visit covers a share of the list, so
 * tests that need a settled result use full_pass. The later tests cover the distance pass over
 * racer parts, the camera search, and how the round uses the cull while its frames run.
 */
#include "round/controller/detail_cull.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera3d.h"
#include "engine/render/mesh_instance.h"
#include "kit/mesh_cache.h"
#include "kit/props.h"
#include "round/controller/round_controller.h"
#include "round/racer_visual_stage.h"
#include "round/round_harness.h"

using racer_visual_test::VisualStage;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// A round-like tree: a root standing for the controller, with a level under it.
struct Scene {
    Scene() {
        root = stage.tree.root().make_child<Node3D>("main");
        level = root->make_child<Node3D>("level");
    }
    MeshInstance* part(Node& parent, glm::vec3 pos, glm::vec3 scale = glm::vec3(1.0f),
                       MeshPtr mesh = nullptr) {
        // Without a mesh of its own a part is the cache's 1 m cube, so its scale is also its size
        // in metres.
        if (!mesh) mesh = stage.meshes.cube();
        auto* mi = parent.make_child<MeshInstance>(std::move(mesh), nullptr, "part");
        mi->set_position(pos);
        mi->set_scale(scale);
        return mi;
    }
    // Enough visits to cover the whole list once.
    void full_pass(glm::vec3 camera) {
        for (int i = 0; i < 8; ++i) cull.visit(camera);
    }
    VisualStage stage;
    Node3D* root = nullptr;
    Node3D* level = nullptr;
    // Declared after the stage, so it is destroyed first, while the nodes it refers to still
    // exist.
    DetailCull cull;
};

bool listed(const DetailCull& cull, const MeshInstance* mi) {
    for (const DetailCull::Entry& e : cull.entries()) {
        if (e.node.get() == mi) return true;
    }
    return false;
}

// One small triangle around `centre`, so the box centre is not the node's origin.
MeshPtr triangle_at(glm::vec3 centre) {
    // The box spans 0.4 by 0.2 by 0 m and its centre lies 0.1 m above `centre`. That is small
    // enough to be listed as a level part.
    std::vector<Vertex> v(3);
    v[0].position = centre + glm::vec3(-0.2f, 0.0f, 0.0f);
    v[1].position = centre + glm::vec3(0.2f, 0.0f, 0.0f);
    v[2].position = centre + glm::vec3(0.0f, 0.2f, 0.0f);
    return std::make_shared<const Mesh>(std::move(v), std::vector<uint32_t>{0, 1, 2});
}

// Gives the round a fixed answer about quality; enhance leaves the nodes as they were made.
class FakeGfx final : public RoundGfx {
public:
    explicit FakeGfx(bool high) : high(high) {}
    void enhance(Node&) override {}
    bool hq() const override { return high; }
    bool high;
};

}  // namespace

TEST(DetailCull, ListsDecorDetailThenSmallLevelPartsThenAnEndEntry) {
    Scene s;
    MeshInstance* chunk = s.part(*s.level, {5, 0, 0});
    // This node is in both groups: being decor does not keep a detail chunk out of the list, while
    // the node further down that is decor alone stays out.
    chunk->add_to_group(Props::DECOR);
    chunk->add_to_group(Props::DECOR_DETAIL);
    // A mask other than the usual 1 proves that the entry takes the node's own layers.
    chunk->set_layers(3);
    MeshInstance* outside_chunk = s.part(*s.root, {0, 0, 9});
    // It stands outside the level and is listed all the same, because the detail group is searched
    // from the root. The size rule reaches only the nodes under the level, so `beside_level` is
    // left out.
    outside_chunk->add_to_group(Props::DECOR_DETAIL);
    MeshInstance* decor = s.part(*s.level, {0, 0, 1});
    decor->add_to_group(Props::DECOR);
    MeshInstance* small = s.part(*s.level, {1, 0, 0}, {1.5f, 0.5f, 1.5f});
    small->set_layers(6);
    // One long side is enough to keep a part out: 1.7 m is refused although the other sides are
    // 0.2 m, while the 1.5 m part above is listed.
    MeshInstance* long_one = s.part(*s.level, {2, 0, 0}, {1.7f, 0.2f, 0.2f});
    auto* holder = s.level->make_child<Node3D>("holder");
    holder->set_scale(glm::vec3(2.0f));
    MeshInstance* grown = s.part(*holder, {0, 0, 3});  // 1 m scaled by its holder to 2 m
    // Size is measured in the world: 0.5 m under a holder scaled by 2 makes 1 m, which still
    // counts as small.
    MeshInstance* nested_small = s.part(*holder, {0, 0, 4}, glm::vec3(0.5f));
    MeshInstance* empty = s.level->make_child<MeshInstance>("no mesh");
    Racer* r = s.level->add(std::make_unique<Racer>(s.stage.world, s.stage.rng, s.stage.clock, s.stage.sound));
    // Small enough by size, but parts under a racer are not listed; racer_details handles those by
    // its own distance.
    MeshInstance* racer_part = s.part(*r, {0, 1, 0}, glm::vec3(0.3f));
    MeshInstance* beside_level = s.part(*s.root, {0, 0, 8}, glm::vec3(0.5f));

    s.cull.build(*s.root, s.level);

    const auto& e = s.cull.entries();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].node.get(), chunk);
    // The limit is kept squared, 34 * 34 = 1156, so it compares with a squared distance without a
    // square root.
    EXPECT_FLOAT_EQ(e[0].far_sq, 34.0f * 34.0f);
    EXPECT_EQ(e[0].layers, 3u);
    EXPECT_EQ(e[1].node.get(), outside_chunk);
    EXPECT_EQ(e[2].node.get(), small);
    EXPECT_FLOAT_EQ(e[2].far_sq, 38.0f * 38.0f);
    EXPECT_EQ(e[2].layers, 6u);
    EXPECT_EQ(e[3].node.get(), nested_small);
    EXPECT_TRUE(e[4].node.is_empty());  // the end entry
    for (const MeshInstance* out : {decor, long_one, grown, empty, racer_part, beside_level}) {
        EXPECT_FALSE(listed(s.cull, out)) << out->name();
    }
}

TEST(DetailCull, AnEmptyLevelStillHasTheEndEntry) {
    Scene s;
    s.cull.build(*s.root, s.level);
    ASSERT_EQ(s.cull.entries().size(), 1u);
    EXPECT_TRUE(s.cull.entries()[0].node.is_empty());
    s.full_pass({0, 0, 0});  // visiting only the end entry does nothing
    // The share of one entry is (1 + 7) / 8 = 1, so each visit takes the end entry and the
    // position wraps back to 0.
    EXPECT_EQ(s.cull.next(), 0u);
}

TEST(DetailCull, VisitsAnEighthRoundedUpPerFrameSoAllAreSeenInEightFrames) {
    // 7 and 39 parts make lists of 8 and 40 with the end entry, which divide evenly by eight; 8
    // and 16 parts go one over and force the rounding up.
    for (int parts : {1, 6, 7, 8, 16, 20, 39}) {
        SCOPED_TRACE(parts);
        Scene s;
        std::vector<MeshInstance*> nodes;
        // All parts stand 100 m or more away, so a visited part is a hidden one and the number
        // hidden tells how far the walk has come.
        for (int i = 0; i < parts; ++i) nodes.push_back(s.part(*s.level, {0, 0, -100.0f - i}));
        s.cull.build(*s.root, s.level);
        const size_t n = s.cull.entries().size();
        ASSERT_EQ(n, static_cast<size_t>(parts) + 1);
        // With 8 parts the list has 9 entries and the share is 16 / 8 = 2, so 2, 4, 6 and then 8
        // parts are hidden after the first four frames.
        const size_t share = (n + 7) / 8;
        for (int frame = 1; frame <= 8; ++frame) {
            s.cull.visit({0, 0, 0});
            size_t hidden = 0;
            for (const MeshInstance* mi : nodes) hidden += mi->layers() == 0 ? 1 : 0;
            // The end entry takes up a place in the walk but hides nothing, hence the cap at the
            // number of parts.
            EXPECT_EQ(hidden, std::min(share * frame, nodes.size())) << "frame " << frame;
        }
    }
}

TEST(DetailCull, NearNodesGetTheirOwnLayersBackAndFarOnesNone) {
    struct Case {
        const char* what;
        bool chunk;
        float distance;
        bool shown;
    };
    // The distances lie 1 m on either side of each limit.
    const Case cases[] = {
        {"chunk near", true, 33.0f, true},   {"chunk beyond 34 m", true, 35.0f, false},
        {"part near", false, 37.0f, true},   {"part beyond 38 m", false, 39.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        MeshInstance* mi = s.part(*s.level, {0, 0, -c.distance}, glm::vec3(0.5f));
        // The chunk is also small enough for the size rule, yet it is hidden at 35 m, so the
        // group's shorter limit wins over the 38 m one.
        if (c.chunk) mi->add_to_group(Props::DECOR_DETAIL);
        // 5 is neither 0 nor the default mask, so getting it back shows that the stored layers
        // were restored.
        mi->set_layers(5);
        s.cull.build(*s.root, s.level);
        s.full_pass({0, 0, 0});
        EXPECT_EQ(mi->layers(), c.shown ? 5u : 0u);
        // From far away it goes; back near it gets its own layers again.
        s.full_pass({0, 0, 200});
        EXPECT_EQ(mi->layers(), 0u);
        s.full_pass({0, 0, -c.distance + 1.0f});
        EXPECT_EQ(mi->layers(), 5u);
    }
}

TEST(DetailCull, MeasuresFromTheBoxCentreInWorldSpace) {
    Scene s;
    // The node stands 50 m away, its mesh 20 m back toward the camera.
    MeshInstance* mi = s.part(*s.level, {0, 0, -50}, glm::vec3(1.0f), triangle_at({0, 0, 20}));
    s.cull.build(*s.root, s.level);
    ASSERT_TRUE(listed(s.cull, mi));
    // The box centre is at z = -50 + 20 = -30, so it is 30 m away and shown. Measured from the
    // node's origin, 50 m, it would be hidden.
    s.full_pass({0, 0, 0});
    EXPECT_EQ(mi->layers(), 1u);
    s.full_pass({0, 0, 10});  // 40 m from the box centre
    EXPECT_EQ(mi->layers(), 0u);
}

TEST(DetailCull, SkipsNodesThatAreGone) {
    Scene s;
    MeshInstance* a = s.part(*s.level, {0, 0, -100});
    MeshInstance* b = s.part(*s.level, {0, 0, -101});
    s.cull.build(*s.root, s.level);
    ASSERT_EQ(s.cull.entries().size(), 3u);
    // remove_child hands back ownership and reset destroys the node at once, so the list is left
    // with an entry whose node is gone.
    s.level->remove_child(a).reset();
    s.full_pass({0, 0, 0});
    EXPECT_EQ(b->layers(), 0u);
    // The emptied entry keeps its place in the list; visits pass over it and still reach the node
    // behind it.
    EXPECT_TRUE(s.cull.entries()[0].node.is_empty());
}

TEST(DetailCull, RacerDetailsShowOnlyWithinTheirDistance) {
    VisualStage s;
    LookDict look;
    look.set(LookKey::GL, 1);
    Racer* r = s.racer_with({0, 0, 0}, 3, look);
    RacerVisual* v = s.dress(*r);
    ASSERT_TRUE(v->is_built());
    ASSERT_FALSE(v->details.empty());
    std::vector<MeshInstance*> parts = {v->foot(0), v->foot(1), v->eyes()};
    for (const Pupil& p : v->pupils()) parts.push_back(p.node.get());
    // The cast gives null for a detail that is not a mesh, and the ASSERT_NE in the loop below
    // catches that.
    for (const auto& d : v->details) parts.push_back(dynamic_cast<MeshInstance*>(d.get()));
    const std::vector<Racer*> racers = {r};
    struct Case {
        float distance;
        uint32_t layers;
    };
    // The order makes each case change the state left by the one before: hidden, shown, hidden,
    // shown. The limit lies between 21 m and 23 m.
    for (const Case& c : {Case{30.0f, 0u}, Case{10.0f, 1u}, Case{23.0f, 0u}, Case{21.0f, 1u}}) {
        SCOPED_TRACE(c.distance);
        DetailCull::racer_details(racers, {0, 0, c.distance});
        for (const MeshInstance* mi : parts) {
            ASSERT_NE(mi, nullptr);
            EXPECT_EQ(mi->layers(), c.layers) << mi->name();
        }
        EXPECT_EQ(v->body()->layers(), 1u);  // the body always shows
    }
}

TEST(DetailCull, FindsTheCurrentCamera) {
    Scene s;
    auto* idle = s.root->make_child<Camera3D>("idle");
    // A camera that exists but is not current does not count, so the search gives null.
    EXPECT_EQ(DetailCull::find_camera(*s.root), nullptr);
    auto* holder = s.root->make_child<Node3D>("hud");
    // The current camera sits below another node, so looking at the root's direct children would
    // not find it.
    auto* cam = holder->make_child<Camera3D>("cam");
    cam->set_current(true);
    EXPECT_EQ(DetailCull::find_camera(*s.root), cam);
    idle->set_current(true);
    EXPECT_EQ(DetailCull::find_camera(*s.root), idle);
}

TEST(DetailCull, TheRoundCullsOnlyInLowQualityWhereFramesAreDrawn) {
    struct Case {
        const char* what;
        int gfx;  // 0: none, 1: low, 2: high
        bool drawn;
        bool culls;
    };
    const Case cases[] = {{"no graphics service", 0, true, true},
                          {"low quality", 1, true, true},
                          {"high quality", 2, true, false},
                          {"low quality, nothing drawn", 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        round_test::RoundHarness h;
        FakeGfx gfx(c.gfx == 2);
        RoundServices svc = h.services();
        // In case 0 the service stays unset, and the round then culls just as it does in low
        // quality.
        if (c.gfx) svc.gfx = &gfx;
        svc.draw_racers = c.drawn;
        auto made = std::make_unique<Main>(svc);
        // The tree takes ownership on the next line, so the raw pointer has to be read before the
        // move.
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
        h.main->make_child<Camera3D>("cam")->set_current(true);
        Node3D* far_box = h.level().box({0.0f, -300.0f}, 1.0f, glm::vec3(1.0f), {1, 0, 0, 1}, false);
        auto* far_part = static_cast<MeshInstance*>(far_box);
        // Eight frames are one full walk of the list, so the far box is reached wherever it stands
        // in it.
        for (int i = 0; i < 8; ++i) h.tree.frame_update(FRAME);
        EXPECT_EQ(h.main->detail_cull().is_built(), c.culls);
        EXPECT_EQ(far_part->layers(), c.culls ? 0u : 1u);
    }
}

TEST(DetailCull, TheRoundPassesOverRacerDetailsEveryFifteenHundredths) {
    round_test::RoundHarness h;
    RoundServices svc = h.services();
    svc.draw_racers = true;
    auto made = std::make_unique<Main>(svc);
    h.main = made.get();
    h.tree.root().add_child(std::move(made));
    auto* cam = h.main->make_child<Camera3D>("cam");
    cam->set_current(true);
    ASSERT_FALSE(h.main->racers().empty());
    RacerVisual* v = RacerVisual::of(*h.main->racers().front());
    ASSERT_NE(v, nullptr);
    MeshInstance* foot = v->foot(0);
    ASSERT_NE(foot, nullptr);
    h.tree.frame_update(FRAME);  // the first frame passes at once
    EXPECT_EQ(foot->layers(), 1u);
    cam->set_position({0, 0, 300});
    for (int i = 0; i < 8; ++i) h.tree.frame_update(FRAME);  // 0.133 s: not yet
    EXPECT_EQ(foot->layers(), 1u);
    // Ten frames after the first pass make 0.167 s, past the 0.15 s interval, so the foot is now
    // hidden from the camera 300 m away.
    for (int i = 0; i < 2; ++i) h.tree.frame_update(FRAME);
    EXPECT_EQ(foot->layers(), 0u);
}
