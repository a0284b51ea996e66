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

void SceneTree::_collect(Node& from, bool physics) {
    if (from.is_queued_for_deletion()) return;
    if (physics ? from.is_physics_processing() : from.is_processing()) _walk.push_back(&from);
    for (const auto& c : from.children()) _collect(*c, physics);
}

void SceneTree::_run_walk(bool physics, double delta) {
    _walk.clear();
    _collect(*_root, physics);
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
    if (std::find(_to_free.begin(), _to_free.end(), node) == _to_free.end()) _to_free.push_back(node);
}

void SceneTree::_forget(Node* node) {
    std::erase(_to_free, node);
    if (_walking) std::replace(_walk.begin(), _walk.end(), node, static_cast<Node*>(nullptr));
    if (_screen == node) _screen = nullptr;
}

void SceneTree::_run_frees() {
    while (!_to_free.empty()) {
        Node* n = _to_free.front();
        _to_free.erase(_to_free.begin());
        if (Node* parent = n->parent()) {
            parent->remove_child(n);  // the returned owner goes out of scope here
        }
    }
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
