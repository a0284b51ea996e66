#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/node3d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

class Area;
struct ShapeSlot;

// Base of every solid body: layer and mask bits, the scripted tag, the on/off switch, and
// membership of the world while the node is inside the scene tree.
class CollisionBody : public Node3D {
public:
    ~CollisionBody() override;

    PhysicsWorld* world() const { return _world; }

    uint32_t collision_layer() const { return _layer; }
    void set_collision_layer(uint32_t layer);
    uint32_t collision_mask() const { return _mask; }
    void set_collision_mask(uint32_t mask) { _mask = mask; }

    // A body that is itself an object with behaviour (a falling tile, a lift), as opposed to
    // plain geometry. Rays report it.
    bool is_scripted() const { return _scripted; }
    void set_scripted(bool on) { _scripted = on; }

    bool is_collision_enabled() const { return _enabled; }
    void set_collision_enabled(bool on);
    // Takes effect at the end of the physics step (PhysicsWorld::end_step).
    void set_collision_enabled_deferred(bool on);

    bool is_registered() const { return _registered; }
    // Position in the world's join order; orders area lists. 0 while not registered.
    uint64_t serial() const { return _serial; }

    // Re-reads the node's global transform now.
    virtual void update_transform() = 0;

protected:
    CollisionBody(PhysicsWorld& world, std::string name, uint32_t layer, uint32_t mask);

    void enter_tree() override;
    void exit_tree() override;

    // Slots whose objects are in the broadphase while registered.
    std::vector<std::unique_ptr<ShapeSlot>>& slots() { return _slots; }
    const std::vector<std::unique_ptr<ShapeSlot>>& slots() const { return _slots; }
    // Placed by the caller; joins the broadphase at once when the body is registered.
    void add_slot(std::unique_ptr<ShapeSlot> slot);
    void clear_slots();
    // Derived destructors call it while their own parts still exist.
    void leave_world();
    // After a slot's transform changed: its bounds in the broadphase.
    void refresh_bounds(ShapeSlot& slot);

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Local;
    void _register();
    void _unregister();
    void _apply_filter();
    // The broadphase group: a switched-off body is on no layer.
    int _filter_group() const { return static_cast<int>(_enabled ? _layer : 0u); }
    void _forget_world() {
        _world = nullptr;
        _registered = false;
        _in_areas.clear();
    }

    PhysicsWorld* _world;
    std::vector<std::unique_ptr<ShapeSlot>> _slots;
    std::vector<Area*> _in_areas;  // the areas whose lists hold this body
    uint32_t _layer;
    uint32_t _mask;
    uint64_t _serial = 0;
    bool _scripted = false;
    bool _enabled = true;
    bool _registered = false;
};
