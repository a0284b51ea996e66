/*
 * Keeps a body's shape slots, its entry in the world's lists and the log of moved boxes in step.
 * Entering the tree registers the body and leaving it, or destruction, undoes that. While
 * registered, changes to bounds, filter or slots are noted in the log that characters consult
 * before repeating a move.
 */
#include "engine/physics/collision_body.h"

#include "engine/physics/physics_local.h"

CollisionBody::CollisionBody(PhysicsWorld& world, std::string name, uint32_t layer, uint32_t mask)
    : Node3D(std::move(name)), _world(&world), _layer(layer), _mask(mask) {}

// Does nothing when a derived destructor has already left the world, since _registered is then
// false.
CollisionBody::~CollisionBody() { leave_world(); }

void CollisionBody::leave_world() {
    if (_registered) _unregister();
}

void CollisionBody::set_collision_layer(uint32_t layer) {
    _layer = layer;
    _apply_filter();
}

void CollisionBody::set_collision_enabled(bool on) {
    _enabled = on;
    _apply_filter();
}

void CollisionBody::set_collision_enabled_deferred(bool on) {
    if (!_registered) {
        set_collision_enabled(on);
        return;
    }
    _world->local().deferred.push_back({this, on});
}

void CollisionBody::enter_tree() {
    if (_world && !_registered) _register();
}

void CollisionBody::exit_tree() {
    if (_registered) _unregister();
}

void CollisionBody::add_slot(std::unique_ptr<ShapeSlot> slot) {
    slot->object.setUserPointer(this);
    ShapeSlot& s = *slot;
    _slots.push_back(std::move(slot));
    if (_registered) {
        ++_world->local().filter_version;
        _world->local().world.addCollisionObject(&s.object, _filter_group(), -1);
        s.in_world = true;
        _world->local().moved.note(s.object);
    }
}

void CollisionBody::clear_slots() {
    if (_registered) ++_world->local().filter_version;
    for (auto& s : _slots) {
        if (!s->in_world) continue;
        _world->local().moved.note(s->object);
        _world->local().world.removeCollisionObject(&s->object);
    }
    _slots.clear();
}

void CollisionBody::refresh_bounds(ShapeSlot& slot) {
    if (!slot.in_world) return;
    PhysicsWorld::Local& l = _world->local();
    // Noted on both sides of the update, so a kept move that looked near either the old or the new
    // box is not repeated.
    l.moved.note(slot.object);
    l.world.updateSingleAabb(&slot.object);
    l.moved.note(slot.object);
}

void CollisionBody::_register() {
    PhysicsWorld::Local& l = _world->local();
    _registered = true;
    _serial = l.next_serial++;
    // Placed before joining, so the broadphase computes its first boxes from the current
    // transform.
    update_transform();
    const int group = _filter_group();
    for (auto& s : _slots) {
        l.world.addCollisionObject(&s->object, group, -1);
        s->in_world = true;
        l.moved.note(s->object);
    }
    l.add_body(this);
}

void CollisionBody::_unregister() {
    PhysicsWorld::Local& l = _world->local();
    for (auto& s : _slots) {
        if (s->in_world) {
            // Must precede the removal: the note reads the box from the broadphase proxy.
            l.moved.note(s->object);
            l.world.removeCollisionObject(&s->object);
        }
        s->in_world = false;
    }
    l.remove_body(this);
    _registered = false;
    _serial = 0;
}

void CollisionBody::_apply_filter() {
    if (_registered) ++_world->local().filter_version;
    const int group = _filter_group();
    for (auto& s : _slots) {
        btBroadphaseProxy* proxy = s->object.getBroadphaseHandle();
        if (!proxy) continue;
        // The log stores the group too: switching off a body on layer 2 notes group 2, which masks
        // holding that bit catch, then group 0, which no mask matches.
        _world->local().moved.note(s->object);
        proxy->m_collisionFilterGroup = group;
        _world->local().moved.note(s->object);
    }
}
