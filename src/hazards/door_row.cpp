/*
 * Finds a node's door-row interface by a run-time cast across the class tree, since DoorRow itself
 * is no Node.
 */
#include "hazards/door_row.h"

#include "engine/core/node.h"

DoorRow* DoorRow::of(Node* node) { return dynamic_cast<DoorRow*>(node); }
