#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class SceneTree;

// A named element of the scene tree. A parent owns its children, kept in order.
class Node {
public:
    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return _name; }
    void set_name(std::string name) { _name = std::move(name); }

    Node* parent() const { return _parent; }
    SceneTree* tree() const { return _tree; }
    bool is_inside_tree() const { return _tree != nullptr; }
    // A Node3D: asked on hot paths (the search for a 3D parent) instead of dynamic_cast.
    bool is_3d() const { return _is_3d; }

    // Takes ownership; index < 0 appends. Returns the child for setup.
    Node* add_child(std::unique_ptr<Node> child, int index = -1);
    template <class T>
    T* add(std::unique_ptr<T> child, int index = -1) {
        T* raw = child.get();
        add_child(std::move(child), index);
        return raw;
    }
    template <class T, class... Args>
    T* make_child(Args&&... args) {
        return add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Detaches at once and hands ownership back.
    std::unique_ptr<Node> remove_child(Node* child);
    // Removes and deletes this node at the end of the current frame.
    void queue_free();
    bool is_queued_for_deletion() const { return _queued_free; }

    size_t child_count() const { return _children.size(); }
    Node* child(size_t index) const { return index < _children.size() ? _children[index].get() : nullptr; }
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    int index_in_parent() const;
    Node* find_child(std::string_view name, bool recursive = false) const;
    bool is_ancestor_of(const Node* other) const;

    void add_to_group(std::string_view group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return _groups; }

    // Per-node switches for the fixed step and the frame update.
    void set_physics_processing(bool on);
    bool is_physics_processing() const { return _physics_on; }
    void set_processing(bool on);
    bool is_processing() const { return _process_on; }
    // The frame update only changes the picture: a tree that draws nothing skips it.
    void set_display_only(bool on);
    bool is_display_only() const { return _display_only; }

    // Calls f for this node and every descendant, each node before its children.
    void for_each_preorder(const std::function<void(Node&)>& f);

    // Weak reference cell: reads as null once the node is destroyed.
    std::weak_ptr<Node*> anchor() const { return _anchor; }

    // The defaults do nothing and take the node off the tree's lists for the step or the frame;
    // overrides never call them.
    virtual void physics_process(double delta);
    virtual void process(double delta);

protected:
    // Hooks when the node joins or leaves a tree (after its parent did).
    virtual void enter_tree() {}
    virtual void exit_tree() {}
    // The node's place in the world changed (new parent, or an ancestor moved): 3D nodes drop
    // their cached world transforms. The default passes it to the children.
    virtual void world_moved();

private:
    friend class Node3D;
    friend class SceneTree;
    static constexpr size_t NO_SLOT = static_cast<size_t>(-1);
    void _set_tree(SceneTree* tree);

    std::string _name;
    Node* _parent = nullptr;
    SceneTree* _tree = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<std::string> _groups;
    std::shared_ptr<Node*> _anchor;
    size_t _free_slot = NO_SLOT;  // index in the tree's list of frees while queued there
    size_t _walk_slot = NO_SLOT;  // index in the walk under way
    uint64_t _physics_listed = 0;  // the step list's making that listed it (0: none)
    bool _is_3d = false;
    bool _physics_on = true;
    bool _process_on = true;
    bool _physics_empty = false;  // physics_process is the default one
    bool _process_empty = false;
    bool _display_only = false;
    bool _queued_free = false;
    bool _has_dying = false;  // some children are to be destroyed by the frees under way
    size_t _dying_slot = NO_SLOT;  // detached by the frees under way: order of destruction
};
