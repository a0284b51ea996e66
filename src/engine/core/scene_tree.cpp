#include "engine/core/scene_tree.h"

#include <algorithm>

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) { _root->_set_tree(this); }

SceneTree::~SceneTree() {
    _walk.clear();
    if (_root) {
        _root->_set_tree(nullptr);
        _root.reset();
    }
}

void SceneTree::change_screen(ScreenFactory factory) {
    _pending_screen = std::move(factory);
}

void SceneTree::reload_screen() {
    if (_screen_factory) _pending_screen = _screen_factory;
}

void SceneTree::call_deferred(std::function<void()> f) { _deferred.push_back(std::move(f)); }

void SceneTree::create_timer(double seconds, std::function<void()> on_timeout) {
    _timers.push_back({seconds, std::move(on_timeout)});
}

std::vector<Node*> SceneTree::nodes_in_group(std::string_view group) {
    std::vector<Node*> out;
    _root->for_each_preorder([&](Node& n) {
        if (n.is_in_group(group) && !n.is_queued_for_deletion()) out.push_back(&n);
    });
    return out;
}

void SceneTree::_collect(Node& from, bool physics, std::vector<Node*>& out) {
    if (from._queued_free) return;
    const bool on = physics ? from._physics_on && !from._physics_empty
                            : from._process_on && !from._process_empty && !(_draws_nothing && from._display_only);
    if (on) {
        out.push_back(&from);
        if (physics) from._physics_listed = _physics_making;
    }
    for (const auto& c : from._children) _collect(*c, physics, out);
}

void SceneTree::_run_walk(bool physics, double delta) {
    std::vector<Node*>& list = physics ? _physics_list : _process_list;
    bool& stale = physics ? _physics_list_stale : _process_list_stale;
    if (stale) {
        // Numbered across every tree, so a node moved from another tree is never taken as listed.
        static uint64_t makings = 0;
        if (physics) _physics_making = ++makings;
        list.clear();
        _collect(*_root, physics, list);
        stale = false;
    }
    // A copy: the walk may change the tree, and with it the list for the next walk. Nodes
    // switched off since the list was made are not in it.
    _walk.clear();
    for (Node* n : list) {
        if (!physics || n->_physics_on) _walk.push_back(n);
    }
    for (size_t i = 0; i < _walk.size(); ++i) _walk[i]->_walk_slot = i;
    _walking = true;
    for (size_t i = 0; i < _walk.size(); ++i) {
        Node* n = _walk[i];
        // Nodes freed or switched off earlier in this walk are skipped.
        if (!n || n->is_queued_for_deletion()) continue;
        if (physics && n->is_physics_processing()) n->physics_process(delta);
        if (!physics && n->is_processing()) n->process(delta);
    }
    _walking = false;
    _walk.clear();
}

void SceneTree::physics_step(double delta) {
    _physics_delta = delta;
    _run_walk(true, delta);
    ++_physics_frames;
    _physics_time += delta;
}

void SceneTree::frame_update(double delta) {
    _run_walk(false, delta);
    // Timers added while firing wait for the next frame.
    std::vector<Timer> due;
    for (auto& t : _timers) t.left -= delta;
    auto split = std::stable_partition(_timers.begin(), _timers.end(), [](const Timer& t) { return t.left > 0.0; });
    std::move(split, _timers.end(), std::back_inserter(due));
    _timers.erase(split, _timers.end());
    for (auto& t : due) t.on_timeout();
    ++_frames;
    _frame_time += delta;
}

void SceneTree::_queue_free(Node* node) {
    if (node->_free_slot != Node::NO_SLOT) return;
    node->_free_slot = _to_free.size();
    _to_free.push_back(node);
    _lists_changed();
}

void SceneTree::_forget(Node* node) {
    // Slots instead of searches: forgetting a whole level stays linear.
    const size_t slot = node->_free_slot;
    if (slot < _to_free.size() && _to_free[slot] == node) _to_free[slot] = nullptr;
    node->_free_slot = Node::NO_SLOT;
    const size_t walk = node->_walk_slot;
    if (_walking && walk < _walk.size() && _walk[walk] == node) _walk[walk] = nullptr;
    if (_screen == node) _screen = nullptr;
    _lists_changed();
}

void SceneTree::_detach_queued(size_t from, std::vector<std::shared_ptr<Node*>>& parents, size_t& dying) {
    for (size_t i = from; i < _to_free.size(); ++i) {
        Node* n = _to_free[i];
        if (!n) continue;  // left the tree with an ancestor freed before it
        _to_free[i] = nullptr;
        n->_free_slot = Node::NO_SLOT;
        Node* parent = n->_parent;
        if (!parent) continue;
        // The node stays in its parent's list until every queued node is out of the tree, so
        // each parent's list is compacted once, not once per freed child.
        n->_dying_slot = dying++;
        if (!parent->_has_dying) {
            parent->_has_dying = true;
            parents.push_back(parent->_anchor);
        }
        n->_parent = nullptr;
        n->world_moved();
        n->_set_tree(nullptr);
    }
}

void SceneTree::_run_frees() {
    std::vector<std::shared_ptr<Node*>> parents;
    std::vector<std::unique_ptr<Node>> grave;
    size_t done = 0;
    // Exit hooks may queue more frees, destructors too: those go in the next round.
    while (done < _to_free.size()) {
        size_t dying = 0;
        parents.clear();
        _detach_queued(done, parents, dying);
        done = _to_free.size();
        grave.clear();
        grave.resize(dying);
        for (const auto& cell : parents) {
            Node* p = *cell;
            if (!p) continue;  // destroyed by an exit hook, with its children
            p->_has_dying = false;
            auto& kids = p->_children;
            size_t kept = 0;
            for (auto& c : kids) {
                if (c->_dying_slot == Node::NO_SLOT) {
                    if (&kids[kept] != &c) kids[kept] = std::move(c);
                    ++kept;
                    continue;
                }
                const size_t at = c->_dying_slot;
                c->_dying_slot = Node::NO_SLOT;
                grave[at] = std::move(c);
            }
            kids.resize(kept);
        }
        // Destroyed in the order they were queued.
        for (auto& owned : grave) owned.reset();
    }
    _to_free.clear();
}

void SceneTree::end_frame() {
    // Deferred calls may defer more; those run in this same pass.
    for (size_t i = 0; i < _deferred.size(); ++i) {
        auto f = std::move(_deferred[i]);
        f();
    }
    _deferred.clear();
    _run_frees();
    if (_pending_screen) {
        ScreenFactory factory = std::move(_pending_screen);
        _pending_screen = nullptr;
        if (_screen) {
            Node* old = _screen;
            _screen = nullptr;
            _root->remove_child(old);
        }
        _screen_factory = factory;
        std::unique_ptr<Node> next = factory();
        if (next) _screen = _root->add_child(std::move(next));
        _run_frees();
    }
}
