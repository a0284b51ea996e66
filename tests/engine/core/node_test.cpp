#include "engine/core/node.h"

#include <gtest/gtest.h>

#include "engine/core/node_ref.h"
#include "engine/core/scene_tree.h"

namespace {

std::string names(Node& root) {
    std::string out;
    root.for_each_preorder([&](Node& n) { out += n.name() + " "; });
    return out;
}

// Records the order in which nodes run their steps.
class Recorder : public Node {
public:
    Recorder(std::string name, std::string* log) : Node(std::move(name)), _log(log) {}
    void physics_process(double) override { *_log += name() + " "; }
    std::function<void(Recorder&)> on_step;

private:
    std::string* _log;
};

}  // namespace

TEST(Node, PreorderFollowsInsertOrderAndIndices) {
    Node root("r");
    Node* a = root.make_child<Node>("a");
    root.make_child<Node>("c");
    root.add_child(std::make_unique<Node>("b"), 1);
    a->make_child<Node>("a1");
    a->add_child(std::make_unique<Node>("a0"), 0);
    EXPECT_EQ(names(root), "r a a0 a1 b c ");
    root.remove_child(root.find_child("b"));
    EXPECT_EQ(names(root), "r a a0 a1 c ");
    EXPECT_EQ(root.find_child("c")->index_in_parent(), 1);
    EXPECT_EQ(root.find_child("a1", true)->parent(), a);
}

TEST(Node, WeakRefEmptiesWhenNodeIsFreed) {
    SceneTree tree;
    Node* n = tree.root().make_child<Node>("n");
    Node* kid = n->make_child<Node>("kid");
    NodeRef<Node> ref(n);
    NodeRef<Node> kid_ref(kid);
    ASSERT_EQ(ref.get(), n);
    n->queue_free();
    EXPECT_EQ(ref.get(), n) << "a queued node lives until the end of the frame";
    tree.end_frame();
    EXPECT_TRUE(ref.is_empty());
    EXPECT_TRUE(kid_ref.is_empty());
    EXPECT_EQ(tree.root().child_count(), 0u);
}

TEST(Node, WeakRefCopiesMovesAndResetsKeepTheirOwnView) {
    auto n = std::make_unique<Node>("n");
    NodeRef<Node> ref(n.get());
    NodeRef<Node> copy = ref;
    NodeRef<Node> moved = std::move(copy);
    EXPECT_EQ(moved.get(), n.get());
    EXPECT_TRUE(copy.is_empty()) << "a moved-from handle holds nothing";
    NodeRef<Node> cleared = ref;
    cleared.reset();
    EXPECT_TRUE(cleared.is_empty());
    EXPECT_EQ(ref.get(), n.get());
    n.reset();
    EXPECT_TRUE(ref.is_empty());
    EXPECT_TRUE(moved.is_empty());
    EXPECT_TRUE(NodeRef<Node>(nullptr).is_empty());
}

TEST(SceneTree, RemovalDuringStepIsDeferredAndSafe) {
    SceneTree tree;
    std::string log;
    auto* a = tree.root().make_child<Recorder>("a", &log);
    auto* b = tree.root().make_child<Recorder>("b", &log);
    tree.root().make_child<Recorder>("c", &log);

    // a frees b during the step: b is skipped at once, freed at the frame's end.
    struct Killer : Node {
        Node* victim;
        explicit Killer(Node* v) : Node("k"), victim(v) {}
        void physics_process(double) override { victim->queue_free(); }
    };
    a->add_child(std::make_unique<Killer>(b));
    tree.physics_step(1.0 / 60);
    EXPECT_EQ(log, "a c ");
    EXPECT_EQ(tree.root().child_count(), 3u);
    tree.end_frame();
    EXPECT_EQ(tree.root().child_count(), 2u);
}

TEST(SceneTree, NodeDestroyedMidStepIsNotCalled) {
    SceneTree tree;
    std::string log;
    struct Dropper : Node {
        Node* victim;
        explicit Dropper(Node* v) : Node("d"), victim(v) {}
        void physics_process(double) override { victim->parent()->remove_child(victim); }
    };
    auto* holder = tree.root().make_child<Node>("h");
    auto* victim = holder->make_child<Recorder>("v", &log);
    tree.root().add_child(std::make_unique<Dropper>(victim), 0);
    tree.physics_step(1.0 / 60);
    EXPECT_EQ(log, "");
}

TEST(SceneTree, ProcessingSwitchesAndGroups) {
    SceneTree tree;
    std::string log;
    auto* a = tree.root().make_child<Recorder>("a", &log);
    auto* b = tree.root().make_child<Recorder>("b", &log);
    b->set_physics_processing(false);
    a->add_to_group("decor");
    b->add_to_group("decor");
    b->add_to_group("decor");
    tree.physics_step(1.0 / 60);
    EXPECT_EQ(log, "a ");
    EXPECT_EQ(tree.nodes_in_group("decor").size(), 2u);
    b->remove_from_group("decor");
    EXPECT_EQ(tree.nodes_in_group("decor"), std::vector<Node*>{a});
}

TEST(SceneTree, ScreenSwitchHappensAfterTheFrame) {
    SceneTree tree;
    int built = 0;
    NodeRef<Node> first;
    tree.change_screen([&] {
        ++built;
        return std::make_unique<Node>("screen" + std::to_string(built));
    });
    EXPECT_EQ(tree.screen(), nullptr);
    tree.end_frame();
    ASSERT_NE(tree.screen(), nullptr);
    EXPECT_EQ(tree.screen()->name(), "screen1");
    first = NodeRef<Node>(tree.screen());
    tree.reload_screen();
    EXPECT_EQ(first.get(), tree.screen()) << "the old screen stays until the frame ends";
    tree.end_frame();
    EXPECT_TRUE(first.is_empty());
    EXPECT_EQ(tree.screen()->name(), "screen2");
    EXPECT_EQ(tree.root().child_count(), 1u);
}

TEST(SceneTree, DeferredCallsAndTimers) {
    SceneTree tree;
    std::vector<int> order;
    tree.call_deferred([&] {
        order.push_back(1);
        tree.call_deferred([&] { order.push_back(3); });
    });
    tree.call_deferred([&] { order.push_back(2); });
    tree.end_frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    int fired = 0;
    tree.create_timer(0.5, [&] { ++fired; });
    for (int i = 0; i < 29; ++i) tree.frame_update(1.0 / 60);
    EXPECT_EQ(fired, 0);
    tree.frame_update(1.0 / 60);
    tree.frame_update(1.0 / 60);
    EXPECT_EQ(fired, 1);
    for (int i = 0; i < 60; ++i) tree.frame_update(1.0 / 60);
    EXPECT_EQ(fired, 1) << "one-shot";
}

TEST(SceneTree, NodeAddedHookSeesEveryJoiningNode) {
    SceneTree tree;
    std::vector<std::string> seen;
    tree.set_node_added_hook([&](Node& n) { seen.push_back(n.name()); });
    auto branch = std::make_unique<Node>("b");
    branch->make_child<Node>("b1");
    tree.root().add_child(std::move(branch));
    Node loose("loose");
    loose.make_child<Node>("x");
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "b1"})) << "nodes outside the tree are not reported";
}
