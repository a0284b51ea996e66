#pragma once

#include <memory>

#include "engine/core/node.h"

// A weak handle to a node: empty once the node is freed. Resolve it at each use.
template <class T = Node>
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(const T* node) : _cell(node ? node->anchor() : std::weak_ptr<Node*>()), _at(_cell.lock().get()) {}

    // The scene lives on one thread: while the node's cell is alive it can be read in place,
    // without the locked count a weak handle's lock() costs (read on every hazard and event).
    T* get() const { return _at && !_cell.expired() ? static_cast<T*>(*_at) : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    bool is_empty() const { return get() == nullptr; }
    void reset() {
        _cell.reset();
        _at = nullptr;
    }
    bool operator==(const NodeRef& other) const { return get() == other.get(); }

private:
    std::weak_ptr<Node*> _cell;
    Node* const* _at = nullptr;  // the node in its cell; read only while the cell lives
};
