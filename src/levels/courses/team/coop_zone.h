#pragma once

#include <string_view>
#include <vector>

#include "engine/core/node_ref.h"

class DrawBridge;
class Lift;
class Plate;
class PlateDoor;

enum class CoopKind { DOOR, LIFT, BRIDGE };

// A stepping pillar of a bridge's long way: its top's centre and radius.
struct CoopPillar {
    float x = 0.0f;
    float z = 0.0f;
    float r = 0.0f;
};

// One co-op obstacle of the workshop as its bot reads it: the stretch of course it covers, the
// plates that work it, the mechanism, and the two ways past it.
struct CoopZone {
    CoopKind kind = CoopKind::DOOR;
    float z0 = 0.0f;  // near end
    float z1 = 0.0f;  // far end, z1 < z0
    float y0 = 0.0f;  // floor height (the cliff top for a bridge)
    float plate_z = 0.0f;
    float long_x = 0.0f;  // the way round that needs nobody
    float short_x = 0.0f;  // gate and bridge: the mechanism's lane
    std::vector<NodeRef<Plate>> plates{};  // gate
    NodeRef<Plate> plate{};              // lift and bridge
    NodeRef<PlateDoor> door{};
    float door_z = 0.0f;
    float wall_z = 0.0f;  // where the wall between the gate's lane and the long lane begins
    NodeRef<Lift> lift{};
    float top_z = 0.0f;   // where to walk from the top of the lift
    float ramp_z = 0.0f;  // the foot of the ramp
    NodeRef<DrawBridge> bridge{};
    float bank_z = 0.0f;  // the near bank of the chasm
    float far_z = 0.0f;   // where the far bank begins
    std::vector<CoopPillar> pillars{};  // in course order

    [[nodiscard]] bool holds(float z) const { return z1 <= z && z <= z0; }
    [[nodiscard]] std::string_view kind_name() const {
        return kind == CoopKind::DOOR ? "door" : (kind == CoopKind::LIFT ? "lift" : "bridge");
    }
};
