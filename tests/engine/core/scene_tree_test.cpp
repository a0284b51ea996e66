#include "engine/core/scene_tree.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/node3d.h"
#include "engine/core/node_ref.h"

namespace {

// Counts its destructions by id, and logs its steps.
struct Tally {
    std::vector<int> destroyed;  // times each id was destroyed
    std::vector<int> order;      // ids in order of destruction
    std::string steps;
};

class Counted : public Node3D {
public:
    Counted(int id, Tally* tally) : Node3D("n" + std::to_string(id)), _id(id), _tally(tally) {
        if (_tally->destroyed.size() <= static_cast<size_t>(id)) _tally->destroyed.resize(static_cast<size_t>(id) + 1);
    }
    ~Counted() override {
        ++_tally->destroyed[static_cast<size_t>(_id)];
        _tally->order.push_back(_id);
        if (on_destroy) on_destroy();
    }
    int id() const { return _id; }
    std::function<void()> on_destroy;

private:
    int _id;
    Tally* _tally;
};

class Stepper : public Node {
public:
    Stepper(std::string name, std::string* log) : Node(std::move(name)), _log(log) {}
    void physics_process(double) override { *_log += name() + " "; }

private:
    std::string* _log;
};

// Logs its steps as "name " and its frame updates as "name' ".
struct Both : Node {
    std::string* log;
    Both(std::string name, std::string* l) : Node(std::move(name)), log(l) {}
    void physics_process(double) override { *log += name() + " "; }
    void process(double) override { *log += name() + "' "; }
};

// One step and one frame update: the step's log, a bar, the frame's log.
std::string walk_both(SceneTree& tree, std::string& log) {
    log.clear();
    tree.physics_step(1.0 / 60);
    log += "| ";
    tree.frame_update(1.0 / 60);
    return log;
}

// Nodes "a" and "b" that log steps and frame updates, under the root of their own tree.
struct TwoBoth {
    SceneTree tree;
    std::string log;
    Both* a = tree.root().make_child<Both>("a", &log);
    Both* b = tree.root().make_child<Both>("b", &log);
    std::string walk() { return walk_both(tree, log); }
};

// A change of the tree, and what the walk gives after it.
struct Change {
    const char* what;
    std::function<void()> apply;
    const char* then;
};

// Each change in turn, with the walk after each.
void expect_walks(std::span<const Change> changes, const std::function<std::string()>& walk) {
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_EQ(walk(), c.then);
    }
}

constexpr int ROWS = 60;
constexpr int PER_ROW = 100;

int id_of(int row, int col) { return 1 + row * (PER_ROW + 1) + 1 + col; }
int row_id(int row) { return 1 + row * (PER_ROW + 1); }

}  // namespace

TEST(SceneTreeFrees, ABigTreeFreesExactlyWhatWasQueued) {
    Tally tally;
    SceneTree tree;
    auto* level = tree.root().add(std::make_unique<Counted>(0, &tally));
    std::vector<Counted*> rows;
    std::vector<std::vector<Counted*>> pieces(ROWS);
    std::vector<std::vector<NodeRef<Node>>> refs(ROWS);
    for (int r = 0; r < ROWS; ++r) {
        rows.push_back(level->add(std::make_unique<Counted>(row_id(r), &tally)));
        for (int c = 0; c < PER_ROW; ++c) {
            pieces[r].push_back(rows.back()->add(std::make_unique<Counted>(id_of(r, c), &tally)));
            refs[r].emplace_back(pieces[r].back());
        }
    }
    const size_t ids = tally.destroyed.size();

    // Rows 0-19: every other piece, one by one. Rows 20-29: the whole row. Rows 30-39: every
    // piece, then the row (pieces queued before their parent). Rows 40-49: the row, then every
    // piece (after their parent). Rows 50-59 stay.
    for (int r = 0; r < 20; ++r) {
        for (int c = 0; c < PER_ROW; c += 2) pieces[r][c]->queue_free();
    }
    for (int r = 20; r < 30; ++r) rows[r]->queue_free();
    for (int r = 30; r < 40; ++r) {
        for (Counted* p : pieces[r]) p->queue_free();
        rows[r]->queue_free();
    }
    for (int r = 40; r < 50; ++r) {
        rows[r]->queue_free();
        for (Counted* p : pieces[r]) p->queue_free();
    }
    EXPECT_EQ(level->child_count(), static_cast<size_t>(ROWS)) << "nothing goes before the frame ends";
    tree.end_frame();

    for (size_t id = 0; id < ids; ++id) ASSERT_LE(tally.destroyed[id], 1) << "id " << id << " destroyed twice";
    ASSERT_EQ(level->child_count(), 30u);
    for (int r = 0; r < 20; ++r) {
        SCOPED_TRACE(r);
        Node* row = level->child(static_cast<size_t>(r));
        ASSERT_EQ(row, rows[r]);
        ASSERT_EQ(row->child_count(), static_cast<size_t>(PER_ROW / 2));
        for (int c = 0; c < PER_ROW; ++c) {
            const bool kept = c % 2 == 1;
            EXPECT_EQ(tally.destroyed[id_of(r, c)], kept ? 0 : 1);
            EXPECT_EQ(refs[r][c].is_empty(), !kept);
        }
        // The survivors keep their order.
        for (size_t i = 0; i < row->child_count(); ++i) {
            EXPECT_EQ(static_cast<Counted*>(row->child(i))->id(), id_of(r, static_cast<int>(2 * i + 1)));
        }
    }
    for (int r = 20; r < 50; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(tally.destroyed[row_id(r)], 1);
        for (int c = 0; c < PER_ROW; ++c) {
            EXPECT_EQ(tally.destroyed[id_of(r, c)], 1);
            EXPECT_TRUE(refs[r][c].is_empty());
        }
    }
    for (int r = 50; r < ROWS; ++r) {
        EXPECT_EQ(level->child(static_cast<size_t>(r - 30)), rows[r]);
        EXPECT_EQ(rows[r]->child_count(), static_cast<size_t>(PER_ROW));
    }
    EXPECT_EQ(tally.destroyed[0], 0);

    // The rest at once, with the level.
    level->queue_free();
    tree.end_frame();
    for (size_t id = 0; id < ids; ++id) ASSERT_EQ(tally.destroyed[id], 1) << "id " << id;
    EXPECT_EQ(tree.root().child_count(), 0u);
}

TEST(SceneTreeFrees, NodesGoInTheOrderTheyWereQueued) {
    Tally tally;
    SceneTree tree;
    std::vector<Counted*> n;
    for (int i = 0; i < 6; ++i) n.push_back(tree.root().add(std::make_unique<Counted>(i, &tally)));
    for (int i : {4, 1, 5, 0}) n[static_cast<size_t>(i)]->queue_free();
    n[1]->queue_free();  // twice: still once
    tree.end_frame();
    EXPECT_EQ(tally.order, (std::vector<int>{4, 1, 5, 0}));
    ASSERT_EQ(tree.root().child_count(), 2u);
    EXPECT_EQ(tree.root().child(0), n[2]);
    EXPECT_EQ(tree.root().child(1), n[3]);
}

TEST(SceneTreeFrees, FreesQueuedWhileFreeingGoInTheSameFrame) {
    Tally tally;
    SceneTree tree;
    auto* a = tree.root().add(std::make_unique<Counted>(0, &tally));
    auto* b = tree.root().add(std::make_unique<Counted>(1, &tally));
    auto* c = tree.root().add(std::make_unique<Counted>(2, &tally));
    // a's destructor queues b, whose destructor queues c.
    a->on_destroy = [b] { b->queue_free(); };
    b->on_destroy = [c] { c->queue_free(); };
    a->queue_free();
    tree.end_frame();
    EXPECT_EQ(tally.order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(tree.root().child_count(), 0u);
}

TEST(SceneTreeFrees, ANodeTakenOutBeforeTheFrameEndsIsNotFreed) {
    Tally tally;
    SceneTree tree;
    auto* a = tree.root().add(std::make_unique<Counted>(0, &tally));
    a->queue_free();
    std::unique_ptr<Node> kept = tree.root().remove_child(a);
    tree.end_frame();
    EXPECT_EQ(tally.destroyed[0], 0);
    kept.reset();
    EXPECT_EQ(tally.destroyed[0], 1);
}

TEST(SceneTreeSteps, TheStepListFollowsEveryChangeOfTheTree) {
    SceneTree tree;
    std::string log;
    auto step = [&] {
        log.clear();
        tree.physics_step(1.0 / 60);
        return log;
    };
    auto* a = tree.root().make_child<Stepper>("a", &log);
    auto* b = tree.root().make_child<Stepper>("b", &log);
    tree.root().make_child<Node3D>("plain");  // no step of its own
    EXPECT_EQ(step(), "a b ");

    Node* inner = nullptr;
    std::unique_ptr<Node> held;
    const Change changes[] = {
        {"child added under a", [&] { inner = a->make_child<Stepper>("a1", &log); }, "a a1 b "},
        {"added in front", [&] { tree.root().add_child(std::make_unique<Stepper>("z", &log), 0); }, "z a a1 b "},
        {"switched off", [&] { a->set_physics_processing(false); }, "z a1 b "},
        {"switched on", [&] { a->set_physics_processing(true); }, "z a a1 b "},
        {"off and on again", [&] {
             a->set_physics_processing(false);
             a->set_physics_processing(true);
         }, "z a a1 b "},
        {"off while the list is made anew", [&] {
             a->set_physics_processing(false);
             tree.root().make_child<Node>("plain2");
         }, "z a1 b "},
        {"on after that", [&] { a->set_physics_processing(true); }, "z a a1 b "},
        {"taken out", [&] { held = a->remove_child(inner); }, "z a b "},
        {"put back under b", [&] { b->add_child(std::move(held)); }, "z a b a1 "},
        {"queued", [&] { b->queue_free(); }, "z a "},
        {"freed", [&] { tree.end_frame(); }, "z a "},
    };
    expect_walks(changes, step);
}

namespace {

// What one step of the tree logs.
std::string step_log(SceneTree& tree, std::string& log) {
    log.clear();
    tree.physics_step(1.0 / 60);
    return log;
}

}  // namespace

TEST(SceneTreeSteps, SwitchesDuringAStepTakeEffectAsTheyWouldBetweenSteps) {
    // The first node switches the second off and the third on: the second is passed over at
    // once, the third (off when the step began) runs from the next step.
    SceneTree tree;
    std::string log;
    struct Switcher : Node {
        std::string* log;
        Node* off = nullptr;
        Node* on = nullptr;
        explicit Switcher(std::string* l) : Node("s"), log(l) {}
        void physics_process(double) override {
            *log += "s ";
            if (off) off->set_physics_processing(false);
            if (on) on->set_physics_processing(true);
        }
    };
    auto* s = tree.root().make_child<Switcher>(&log);
    auto* b = tree.root().make_child<Stepper>("b", &log);
    auto* c = tree.root().make_child<Stepper>("c", &log);
    c->set_physics_processing(false);
    EXPECT_EQ(step_log(tree, log), "s b ");
    s->off = b;
    s->on = c;
    EXPECT_EQ(step_log(tree, log), "s ");
    EXPECT_EQ(step_log(tree, log), "s c ");
}

TEST(SceneTreeSteps, ANodeSwitchedOffInOneTreeRunsOnceSwitchedOnInAnother) {
    std::string log;
    SceneTree first, second;
    first.root().add_child(std::make_unique<Stepper>("x", &log));
    second.root().make_child<Stepper>("y", &log);
    // The first tree makes its list twice, the second once before x comes and once after: had
    // each tree counted its own makings, x's would match the second's.
    EXPECT_EQ(step_log(first, log), "x ");
    first.root().make_child<Node>("plain");
    EXPECT_EQ(step_log(first, log), "x ");
    EXPECT_EQ(step_log(second, log), "y ");
    Node* x = first.root().child(0);
    x->set_physics_processing(false);
    second.root().add_child(first.root().remove_child(x));
    EXPECT_EQ(step_log(second, log), "y ");
    x->set_physics_processing(true);
    EXPECT_EQ(step_log(second, log), "y x ");
}

TEST(SceneTreeSteps, NodesAddedDuringAStepRunFromTheNextOne) {
    SceneTree tree;
    std::string log;
    struct Spawner : Node {
        std::string* log;
        bool done = false;
        explicit Spawner(std::string* l) : Node("s"), log(l) {}
        void physics_process(double) override {
            *log += "s ";
            if (!done) parent()->add_child(std::make_unique<Stepper>("new", log), 0);
            done = true;
        }
    };
    tree.root().make_child<Spawner>(&log);
    tree.physics_step(1.0 / 60);
    EXPECT_EQ(log, "s ");
    log.clear();
    tree.physics_step(1.0 / 60);
    EXPECT_EQ(log, "new s ");
}

TEST(SceneTreeSteps, StepAndFrameListsEachFollowTheirOwnSwitches) {
    TwoBoth t;
    EXPECT_EQ(t.walk(), "a b | a' b' ");

    const Change changes[] = {
        {"frame off", [&] { t.a->set_processing(false); }, "a b | b' "},
        {"step off", [&] { t.b->set_physics_processing(false); }, "a | b' "},
        {"frame on", [&] { t.a->set_processing(true); }, "a | a' b' "},
        {"child added", [&] { t.b->make_child<Both>("c", &t.log); }, "a c | a' b' c' "},
        {"step on", [&] { t.b->set_physics_processing(true); }, "a b c | a' b' c' "},
        {"queued", [&] { t.a->queue_free(); }, "b c | b' c' "},
        {"plain child added", [&] { t.b->make_child<Node>("plain"); }, "b c | b' c' "},
    };
    expect_walks(changes, [&] { return t.walk(); });
}

TEST(SceneTreeSteps, ATreeThatDrawsNothingSkipsOnlyDisplayOnlyFrameUpdates) {
    TwoBoth t;
    t.b->set_display_only(true);
    EXPECT_EQ(t.walk(), "a b | a' b' ");

    const Change changes[] = {
        {"draws nothing", [&] { t.tree.set_draws_nothing(true); }, "a b | a' "},
        {"child of a display-only node", [&] { t.b->make_child<Both>("c", &t.log); }, "a b c | a' c' "},
        {"a display-only too", [&] { t.a->set_display_only(true); }, "a b c | c' "},
        {"b not any more", [&] { t.b->set_display_only(false); }, "a b c | b' c' "},
        {"draws again", [&] { t.tree.set_draws_nothing(false); }, "a b c | a' b' c' "},
    };
    expect_walks(changes, [&] { return t.walk(); });
}
