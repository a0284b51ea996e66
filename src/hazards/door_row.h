#pragma once

#include <cstddef>

class Node;

// A row of doors or panes across the course among which bots choose one (a level's `door_walls`).
// Indices run from 0, left (-x) to right (+x); out-of-range indices answer false or 0.
class DoorRow {
public:
    virtual ~DoorRow() = default;

    // The row's node: what door rows hand to `on_fake_door`, and where it stands.
    [[nodiscard]] virtual Node& row_node() = 0;
    // The world z of the line the row stands on.
    [[nodiscard]] virtual float row_z() const = 0;
    [[nodiscard]] virtual size_t door_count() const = 0;
    // World x of the centre of door i.
    [[nodiscard]] virtual float door_x(int i) const = 0;
    // The door has opened (a door wall) or the pane has been shown to be real (a glass row).
    [[nodiscard]] virtual bool is_open(int i) const = 0;
    [[nodiscard]] virtual bool is_real(int i) const = 0;
    // Only rows whose doors can vanish offer `is_gone`; the others answer false to both.
    [[nodiscard]] virtual bool offers_is_gone() const { return false; }
    [[nodiscard]] virtual bool is_gone(int /*i*/) const { return false; }

    // The row of a level's `door_walls` entry, or null for a node that is none.
    [[nodiscard]] static DoorRow* of(Node* node);
};
