/*
 * Keeps ownership, parent links and tree membership of nodes in step with each other. Adding or
 * removing a child changes its parent link first, then reports the move, and last lets _set_tree
 * carry the new membership through the subtree. A node enters before its children and leaves after
 * them. The processing switches tell the tree when its lists may be out of date, and queue_free
 * leaves the destruction to the tree.
 */
#include "engine/core/node.h"

#include <algorithm>
#include <cassert>

#include "engine/core/scene_tree.h"

Node::Node(std::string name) : _name(std::move(name)), _anchor(std::make_shared<Node*>(this)) {}

// The anchor is cleared first, so weak holders already read null while the children are being
// destroyed. No exit_tree hook is called from here; the tree is only told to forget the node.
Node::~Node() {
    *_anchor = nullptr;
    // Children go first, last to first, while the parent link is still valid.
    while (!_children.empty()) _children.pop_back();
    if (_tree) _tree->_forget(this);
}

Node* Node::add_child(std::unique_ptr<Node> child, int index) {
    assert(child && child->_parent == nullptr);
    Node* raw = child.get();
    raw->_parent = this;
    // With three children, index 1 inserts before the second, while -1, 3 or 7 appends.
    if (index < 0 || static_cast<size_t>(index) >= _children.size()) {
        _children.push_back(std::move(child));
    } else {
        _children.insert(_children.begin() + index, std::move(child));
    }
    // Before entering: enter_tree hooks read world transforms.
    raw->world_moved();
    if (_tree) raw->_set_tree(_tree);
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(),
                           [child](const std::unique_ptr<Node>& c) { return c.get() == child; });
    // Only direct children are found; for any other node nothing changes and the result is null.
    if (it == _children.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    // The link goes before the tree does, so in its exit_tree hook the removed node has no parent
    // but can still reach the tree.
    owned->_parent = nullptr;
    owned->_dying_slot = NO_SLOT;  // taken back from frees under way: not theirs to destroy
    owned->world_moved();
    if (owned->_tree) owned->_set_tree(nullptr);
    return owned;
}

void Node::queue_free() {
    if (_queued_free) return;
    _queued_free = true;
    // Outside a tree only the flag is set; _set_tree queues the node once it enters one.
    if (_tree) {
        _tree->_queue_free(this);
    }
}

void Node::set_physics_processing(bool on) {
    if (_physics_on == on) return;
    _physics_on = on;
    // A node switched off stays listed and is passed over; one switched back on while still
    // listed is where the list would put it.
    if (_tree && on && !_tree->_in_physics_list(*this)) _tree->_list_changed(true);
}

void Node::set_processing(bool on) {
    if (_process_on == on) return;
    _process_on = on;
    if (_tree) _tree->_list_changed(false);
}

void Node::set_display_only(bool on) {
    if (_display_only == on) return;
    _display_only = on;
    if (_tree) _tree->_list_changed(false);
}

void Node::physics_process(double /*delta*/) {
    // Reached only when a class has no override, so the first call shows that the node has no step
    // work. An override that called this would mark its own node as empty.
    _physics_empty = true;
    if (_tree) _tree->_list_changed(true);
}

void Node::process(double /*delta*/) {
    _process_empty = true;
    if (_tree) _tree->_list_changed(false);
}

void Node::world_moved() {
    for (auto& c : _children) c->world_moved();
}

int Node::index_in_parent() const {
    if (!_parent) return -1;
    const auto& siblings = _parent->_children;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

Node* Node::find_child(std::string_view name, bool recursive) const {
    // All direct children are tried before any subtree, so a direct match wins over a deeper one
    // under an earlier sibling. After that, subtrees are searched whole, one sibling at a time.
    for (const auto& c : _children) {
        if (c->_name == name) return c.get();
    }
    if (recursive) {
        for (const auto& c : _children) {
            if (Node* found = c->find_child(name, true)) return found;
        }
    }
    return nullptr;
}

bool Node::is_ancestor_of(const Node* other) const {
    // The walk starts at the parent, so a node is not its own ancestor, and null gives false.
    for (const Node* p = other ? other->_parent : nullptr; p; p = p->_parent) {
        if (p == this) return true;
    }
    return false;
}

void Node::add_to_group(std::string_view group) {
    if (!is_in_group(group)) _groups.emplace_back(group);
}

void Node::remove_from_group(std::string_view group) {
    std::erase_if(_groups, [group](const std::string& g) { return g == group; });
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::for_each_preorder(const std::function<void(Node&)>& f) {
    f(*this);
    // Index loop: f may append children, which are then visited too.
    for (size_t i = 0; i < _children.size(); ++i) _children[i]->for_each_preorder(f);
}

void Node::_set_tree(SceneTree* tree) {
    if (_tree == tree) return;
    if (_tree) {
        for (auto& c : _children) c->_set_tree(nullptr);
        // _tree is still set here so that the hook can use it; it is cleared only after the tree
        // has forgotten the node.
        exit_tree();
        _tree->_forget(this);
        _tree = nullptr;
    }
    if (tree) {
        _tree = tree;
        if (_queued_free) _tree->_queue_free(this);
        enter_tree();
        _tree->_added(*this);
        // The size is read anew on each pass because enter_tree may add children. Those have
        // already entered through add_child, and their _set_tree returns at once, so their hook
        // does not run twice.
        for (size_t i = 0; i < _children.size(); ++i) _children[i]->_set_tree(tree);
    }
}
