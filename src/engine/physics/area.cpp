#include "engine/physics/area.h"

#include <algorithm>

#include "engine/physics/collision_body.h"
#include "engine/physics/physics_local.h"

namespace {

// Collects the registered bodies on the mask's layers that overlap the area's shape.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    OverlapCollector(uint32_t mask, std::vector<CollisionBody*>& out) : mask(mask), out(out) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((filter_group(proxy) & mask) == 0) return false;
        // A body already found inside (through another of the area's shapes) is inside: its
        // contacts would add nothing.
        const CollisionBody* body = body_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return body != nullptr && std::find(out.begin(), out.end(), body) == out.end();
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (cp.getDistance() >= 0.0f) return 0.0f;
        const btCollisionObject* other = a->getCollisionObject() == self ? b->getCollisionObject()
                                                                         : a->getCollisionObject();
        CollisionBody* body = body_of(other);
        if (body && std::find(out.begin(), out.end(), body) == out.end()) out.push_back(body);
        return 0.0f;
    }

    uint32_t mask;
    std::vector<CollisionBody*>& out;
    const btCollisionObject* self = nullptr;
};

}  // namespace

Area::Area(PhysicsWorld& world, std::string name) : Node3D(std::move(name)), _world(&world) {}

Area::~Area() {
    if (_registered) _unregister();
}

void Area::add_shape(const ShapeDesc& shape) {
    _slots.push_back(make_slot(shape, btCollisionObject::CF_NO_CONTACT_RESPONSE, global_transform()));
}

void Area::add_box(glm::vec3 half_extents, const glm::mat4& local) { add_shape(box_shape(half_extents, local)); }

void Area::add_cylinder(float radius, float height, const glm::mat4& local) {
    add_shape(cylinder_shape(radius, height, local));
}

bool Area::overlaps(const Node* body) const {
    return body && std::find(_inside.begin(), _inside.end(), body) != _inside.end();
}

void Area::enter_tree() {
    if (_world && !_registered) _register();
}

void Area::exit_tree() {
    if (_registered) _unregister();
}

void Area::_register() {
    PhysicsWorld::Local& l = _world->local();
    _registered = true;
    _serial = l.next_serial++;
    l.add_area(this);
    _place();
}

void Area::_unregister() {
    _world->local().remove_area(this);
    _registered = false;
    _inside.clear();
}

void Area::_place() {
    if (_slots.empty()) return;
    // Most areas never move: placing them again would give the same transforms.
    const uint64_t stamp = global_stamp();
    if (stamp == _placed_stamp) return;
    _placed_stamp = stamp;
    const glm::mat4 g = global_transform();
    for (auto& s : _slots) place_slot(*s, g);
}

void Area::_refresh() {
    _place();
    PhysicsWorld::Local& l = _world->local();
    _scratch.clear();
    OverlapCollector collect(_mask, _scratch);
    const PhysicsWorld::Local::Candidates* few = l.few_candidates(_mask);
    for (auto& s : _slots) {
        collect.self = &s->object;
        if (few) {
            l.contact_each(*s, *few, collect);
        } else {
            l.world.contactTest(&s->object, collect);
        }
    }
    std::sort(_scratch.begin(), _scratch.end(),
              [](const CollisionBody* a, const CollisionBody* b) { return a->serial() < b->serial(); });
    for (CollisionBody* body : _scratch) {
        if (overlaps(body)) continue;
        l.events.push_back({NodeRef<Node>(this), NodeRef<Node>(body), true});
        l.link(this, body);
    }
    for (Node* body : _inside) {
        const bool still = std::find(_scratch.begin(), _scratch.end(), body) != _scratch.end();
        if (still) continue;
        l.events.push_back({NodeRef<Node>(this), NodeRef<Node>(body), false});
        l.unlink(this, static_cast<CollisionBody*>(body));
    }
    _inside.assign(_scratch.begin(), _scratch.end());
}
