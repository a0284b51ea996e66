#pragma once

#include <string_view>

class Node;
class Racer;

// Brains that want to hear when their racer runs into a fake door of a door row.
class DoorAware {
public:
    virtual ~DoorAware() = default;
    virtual void on_fake_door(Node& row, int i) = 0;
};

// What drives a racer: once per physics step it reads the racer and the round and writes the
// racer's controls (`move_input`, `want_jump`, `want_dive`, `want_push`, `want_crouch`).
class Brain {
public:
    virtual ~Brain() = default;
    // Called by the racer at the start of its own physics step (never while it is carried).
    virtual void update(Racer& racer, double delta) = 0;
    // After a respawn at a checkpoint, or a revive; brains without waypoints ignore it.
    virtual void reset_waypoint(Racer& /*racer*/) {}
    // Offered by brains that react to fake doors; null otherwise.
    virtual DoorAware* door_aware() { return nullptr; }
    // The brain's kind, by which levels tell bots apart (empty for brains no level asks about).
    [[nodiscard]] virtual std::string_view kind() const { return {}; }
    // The network peer whose input drives the racer; 0 for every brain but a remote player's.
    [[nodiscard]] virtual int remote_peer() const { return 0; }
};
