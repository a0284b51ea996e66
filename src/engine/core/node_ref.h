#pragma once

#include <memory>

#include "engine/core/node.h"

// A weak handle to a node: empty once the node is freed. Resolve it at each use.
template <class T = Node>
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(const T* node) : _cell(node ? node->anchor() : std::weak_ptr<Node*>()) {}

    T* get() const {
        auto cell = _cell.lock();
        return cell && *cell ? static_cast<T*>(*cell) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool is_empty() const { return get() == nullptr; }
    void reset() { _cell.reset(); }
    bool operator==(const NodeRef& other) const { return get() == other.get(); }

private:
    std::weak_ptr<Node*> _cell;
};
