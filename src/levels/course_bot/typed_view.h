#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/node_ref.h"

// A level's hazard list seen through one of the interfaces its nodes offer, cast once per node
// instead of every step: the cast cost more than the query it guarded.
template <class T>
class TypedView {
public:
    // The interface of entry i of `list`, or null for a freed node or one that offers none.
    [[nodiscard]] T* at(const std::vector<NodeRef<Node>>& list, size_t i) {
        if (_seen.size() != list.size()) _seen.assign(list.size(), Seen{});
        Node* node = list[i].get();
        Seen& s = _seen[i];
        if (node != s.node) s = {node, dynamic_cast<T*>(node)};
        return s.typed;
    }

private:
    struct Seen {
        const Node* node = nullptr;
        T* typed = nullptr;
    };
    std::vector<Seen> _seen;
};
