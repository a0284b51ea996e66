#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node3d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"

struct ShapeSlot;

// An overlap sensor on no layer: lists the bodies inside whose layer meets its mask. It
// follows its node; the list is refreshed once per step in PhysicsWorld::sync().
class Area : public Node3D {
public:
    explicit Area(PhysicsWorld& world, std::string name = {});
    ~Area() override;

    void add_shape(const ShapeDesc& shape);
    void add_box(glm::vec3 half_extents, const glm::mat4& local = glm::mat4(1.0f));
    void add_cylinder(float radius, float height, const glm::mat4& local = glm::mat4(1.0f));
    size_t shape_count() const { return _slots.size(); }

    uint32_t collision_mask() const { return _mask; }
    void set_collision_mask(uint32_t mask) {
        _mask = mask;
        if (_parked) _wake();
    }

    // Bodies inside at the last refresh, in the order they joined the world.
    std::span<Node* const> overlapping_bodies() const { return _inside; }
    bool overlaps(const Node* body) const;

    // Fired once per entry and once per exit, during PhysicsWorld::sync().
    std::function<void(Node&)> on_body_entered;
    std::function<void(Node&)> on_body_exited;
    // When set, asked at each refresh: while it says no, the area is not tested and lists
    // nothing (its bodies leave); when it says yes again, they are found afresh.
    std::function<bool()> monitoring;

    bool is_registered() const { return _registered; }

    // Whether a shape's test against a body slot is taken from the last refresh when neither
    // has moved or changed shape since (the result is the same).
    void set_reuse_tests(bool on) { _reuse_tests = on; }
    // Tests taken from the last refresh since the area was made.
    uint64_t reused_tests() const { return _reused_tests; }
    // Whether a capsule's test against a box or cylinder shape is answered from the shapes'
    // distance when that is clear of the edge (the result is the same).
    void set_quick_tests(bool on) { _quick_tests = on; }
    // Tests so answered since the area was made.
    uint64_t quick_answers() const { return _quick_answers; }

protected:
    void enter_tree() override;
    void exit_tree() override;
    void world_moved() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Local;
    void _register();
    void _unregister();
    void _place();
    // Whether it was passed over as still and apart: until one of the inputs of that choice
    // changes it would be again, so the areas' walk may park it (and pass it over untouched).
    bool _refresh();
    // Back into the areas' walk: something its last refresh read may have changed.
    void _wake();
    void _leave_all();
    void _forget_world() { _world = nullptr; _registered = false; _inside.clear(); }
    // Taken out of the still areas' index (it moved, changed shape or left).
    void _unindex();

    // Refreshes in a row without moving after which an area is listed among the still ones.
    static constexpr uint32_t STILL_REFRESHES = 30;
    // Refreshes after a moved area was found near a candidate before it is asked again.
    static constexpr uint32_t MOVED_WAIT = 4;

    PhysicsWorld* _world;
    std::vector<std::unique_ptr<ShapeSlot>> _slots;
    std::vector<Node*> _inside;
    std::vector<CollisionBody*> _scratch;
    uint32_t _mask = LAYER_RACERS;
    uint64_t _serial = 0;        // join order, shared with the bodies
    uint64_t _placed_stamp = 0;  // the node's global stamp when the shapes were last placed
    uint64_t _reused_tests = 0;
    uint64_t _quick_answers = 0;
    uint64_t _near_round = 0;  // the last refresh round that found it near a candidate
    uint32_t _still = 0;       // refreshes in a row without moving, up to STILL_REFRESHES
    uint32_t _index_mask = 0;  // its mask when listed in the index
    uint32_t _moved_wait = 0;  // refreshes before moved_apart() is asked again
    bool _indexed = false;     // listed, with the box its slots have now
    bool _found_apart = true;  // at its last full refresh: empty and apart, its memos clear
    bool _parked = false;      // passed over untouched by the areas' walk until woken
    bool _registered = false;
    bool _reuse_tests = true;
    bool _quick_tests = true;
};
