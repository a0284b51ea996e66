#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/random.h"

// The running tree: a root that holds the long-lived services and one screen, the fixed step
// and the frame update over it, and the work deferred to the end of a frame.
class SceneTree {
public:
    using ScreenFactory = std::function<std::unique_ptr<Node>()>;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node& root() { return *_root; }
    Node* screen() const { return _screen; }

    // The switch happens after the current frame: the old screen is destroyed whole, then the
    // new one is built and added.
    void change_screen(ScreenFactory factory);
    void reload_screen();
    bool is_screen_change_pending() const { return static_cast<bool>(_pending_screen); }

    // Runs f at the end of the current frame, in the order of the calls.
    void call_deferred(std::function<void()> f);
    // A one-shot timer on the frame clock; it fires during the frame update.
    void create_timer(double seconds, std::function<void()> on_timeout);

    std::vector<Node*> nodes_in_group(std::string_view group);

    // Told of every node that joins the tree, after its enter_tree (services that adjust nodes
    // as they appear, such as interface centring).
    void set_node_added_hook(std::function<void(Node&)> hook) { _node_added = std::move(hook); }

    // One fixed step over every node with its physics switch on, in pre-order.
    void physics_step(double delta);
    // One frame update over every node with its frame switch on, in pre-order, then the timers.
    void frame_update(double delta);
    // End of frame: deferred calls, deferred frees, a pending screen switch.
    void end_frame();

    // A room server draws nothing: the frame updates of display-only nodes are skipped.
    void set_draws_nothing(bool on) {
        if (on != _draws_nothing) _list_changed(false);
        _draws_nothing = on;
    }
    bool draws_nothing() const { return _draws_nothing; }

    // The game's global generator (seeded from the clock offline, from the level seed online).
    Random& rng() { return _rng; }

    uint64_t physics_frames() const { return _physics_frames; }
    uint64_t frames() const { return _frames; }
    double physics_time() const { return _physics_time; }
    double frame_time() const { return _frame_time; }
    // Inside a physics step, the step's delta; else the last one.
    double physics_delta() const { return _physics_delta; }

    // Ends the loop after the current frame with the process exit status.
    void quit(int status = 0) {
        _quit = true;
        _exit_status = status;
    }
    bool is_quitting() const { return _quit; }
    int exit_status() const { return _exit_status; }

private:
    friend class Node;
    void _queue_free(Node* node);
    void _forget(Node* node);
    // The lists of nodes for the step and the frame are made again before their next use.
    void _lists_changed() {
        _physics_list_stale = true;
        _process_list_stale = true;
    }
    // A switch or a default hook touches only its own list.
    void _list_changed(bool physics) { (physics ? _physics_list_stale : _process_list_stale) = true; }
    void _collect(Node& from, bool physics, std::vector<Node*>& out);
    // Whether the step list, as it stands, holds the node.
    bool _in_physics_list(const Node& node) const {
        return !_physics_list_stale && node._physics_listed == _physics_making;
    }
    // One pass of physics_process (or process) over the listed nodes, in pre-order.
    void _run_walk(bool physics, double delta);
    void _run_frees();
    // Takes the queued nodes from `from` on out of the tree, in queue order (frees queued by
    // their exit hooks too), and lists their parents.
    void _detach_queued(size_t from, std::vector<std::shared_ptr<Node*>>& parents, size_t& dying);
    void _added(Node& node) {
        _lists_changed();
        if (_node_added) _node_added(node);
    }

    struct Timer {
        double left;
        std::function<void()> on_timeout;
    };

    std::unique_ptr<Node> _root;
    Node* _screen = nullptr;
    ScreenFactory _screen_factory;
    ScreenFactory _pending_screen;
    std::vector<std::function<void()>> _deferred;
    std::vector<Node*> _to_free;  // a node that left the tree since it was queued reads null
    std::vector<Node*> _walk;     // the nodes of the step under way; a destroyed one reads null
    bool _walking = false;
    // In pre-order: the nodes whose step (frame update) is switched on and not the default.
    std::vector<Node*> _physics_list;
    std::vector<Node*> _process_list;
    bool _physics_list_stale = true;
    uint64_t _physics_making = 0;  // the step list's making, unique across trees
    bool _process_list_stale = true;
    std::vector<Timer> _timers;
    std::function<void(Node&)> _node_added;
    Random _rng;
    uint64_t _physics_frames = 0;
    uint64_t _frames = 0;
    double _physics_time = 0.0;
    double _frame_time = 0.0;
    double _physics_delta = 1.0 / 60.0;
    bool _quit = false;
    bool _draws_nothing = false;
    int _exit_status = 0;
};
