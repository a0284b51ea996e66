#include "engine/physics/area.h"

#include <algorithm>
#include <cstring>

#include "engine/physics/collision_body.h"
#include "engine/physics/moved_apart.h"
#include "engine/physics/physics_local.h"
#include "engine/physics/quick_overlap.h"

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

// Bit for bit: a zero's sign or a NaN counts as a change.
bool same_transform(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof(btTransform)) == 0; }

// The counts of an area's refresh: tests taken from the memo, and answered by quick_overlap.
struct TestCounts {
    uint64_t reused = 0;
    uint64_t quick = 0;
};

// One pair's test: quick_overlap's answer when it has one, else the contact test.
bool test_pair(PhysicsWorld::Local& l, ShapeSlot& slot, const PhysicsWorld::Local::Box& box,
               OverlapCollector& collect, bool quick, TestCounts& counts) {
    if (quick) {
        const QuickOverlap q = quick_overlap(slot.object, *box.object);
        if (q != QuickOverlap::UNSURE) {
            ++counts.quick;
            // needsCollision() has seen that the body is not listed yet.
            if (q == QuickOverlap::INSIDE) collect.out.push_back(body_of(box.object));
            return q == QuickOverlap::INSIDE;
        }
    }
    const size_t before = collect.out.size();
    l.world.contactPairTest(&slot.object, box.object, collect);
    return collect.out.size() > before;
}

// The pairs the broadphase would test, less those whose boxes are apart (and so cannot touch).
// With `reuse`, each pair's result is taken from the slot's memo when neither side moved or
// changed shape since.
void test_each(PhysicsWorld::Local& l, ShapeSlot& slot, const PhysicsWorld::Local::Candidates& among,
               OverlapCollector& collect, bool reuse, bool quick, TestCounts& counts) {
    if (!reuse) slot.memo.clear();
    if (among.boxes.empty() || !TestAabbAgainstAabb2(slot.box_lo, slot.box_hi, among.lo, among.hi)) {
        slot.memo.clear();
        return;
    }
    const btTransform& at = slot.object.getWorldTransform();
    // Read only when there is something to take from the memo.
    const bool still = !slot.memo.empty() && slot.memo_uid == slot.uid &&
                       slot.memo_shape == slot.object.getCollisionShape() && same_transform(at, slot.memo_at);
    std::vector<PairMemo>& next = slot.memo_next;
    next.clear();
    for (const auto& box : among.boxes) {
        if (!TestAabbAgainstAabb2(slot.box_lo, slot.box_hi, box.lo, box.hi) || !collect.needsCollision(box.proxy)) {
            continue;
        }
        const uint64_t uid = box.slot->uid;
        const btCollisionShape* shape = box.object->getCollisionShape();
        const btTransform& body_at = box.object->getWorldTransform();
        const PairMemo* old = nullptr;
        if (still) {
            for (const PairMemo& o : slot.memo) {
                if (o.uid == uid && o.shape == shape && same_transform(o.at, body_at)) old = &o;
            }
        }
        bool inside = false;
        if (old) {
            inside = old->inside;
            if (inside) collect.out.push_back(body_of(box.object));
            ++counts.reused;
        } else {
            inside = test_pair(l, slot, box, collect, quick, counts);
        }
        if (reuse) next.push_back({uid, shape, body_at, inside});
    }
    if (!reuse) return;
    slot.memo.swap(next);
    slot.memo_uid = slot.uid;
    slot.memo_shape = slot.object.getCollisionShape();
    slot.memo_at = at;
}

// Whether no slot's box meets any candidate's box (the box around them all first: racers spread
// over a course make that box large).
bool apart(const std::vector<std::unique_ptr<ShapeSlot>>& slots, const PhysicsWorld::Local::Candidates& among) {
    if (among.boxes.empty()) return true;
    for (const auto& s : slots) {
        if (!TestAabbAgainstAabb2(s->box_lo, s->box_hi, among.lo, among.hi)) continue;
        for (const auto& box : among.boxes) {
            if (TestAabbAgainstAabb2(s->box_lo, s->box_hi, box.lo, box.hi)) return false;
        }
    }
    return true;
}

}  // namespace

Area::Area(PhysicsWorld& world, std::string name) : Node3D(std::move(name)), _world(&world) {}

Area::~Area() {
    if (_registered) _unregister();
}

void Area::add_shape(const ShapeDesc& shape) {
    _slots.push_back(make_slot(shape, btCollisionObject::CF_NO_CONTACT_RESPONSE, global_transform()));
    _unindex();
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

void Area::world_moved() {
    // A parked area is current (its stamp was read as placed), so the first mark reaches here.
    if (_parked) _wake();
    Node3D::world_moved();
}

void Area::_wake() {
    _parked = false;
    if (_world && _registered) _world->local().areas.unpark(_serial);
}

void Area::_register() {
    PhysicsWorld::Local& l = _world->local();
    _registered = true;
    _serial = l.next_serial++;
    l.add_area(this);
    _place();
}

void Area::_unregister() {
    _unindex();
    _world->local().remove_area(this);
    _registered = false;
    _inside.clear();
}

void Area::_unindex() {
    if (_parked) _wake();
    _still = 0;
    if (!_indexed) return;
    _indexed = false;
    if (_world) _world->local().still_stale = true;
}

void Area::_place() {
    if (_slots.empty()) return;
    // Most areas never move: placing them again would give the same transforms.
    const uint64_t stamp = global_stamp();
    if (stamp == _placed_stamp) {
        if (_still < STILL_REFRESHES && ++_still == STILL_REFRESHES) _world->local().still_stale = true;
        return;
    }
    _placed_stamp = stamp;
    _unindex();
    const glm::mat4 g = global_transform();
    for (auto& s : _slots) place_slot(*s, g);
}

void Area::_leave_all() {
    PhysicsWorld::Local& l = _world->local();
    for (Node* body : _inside) {
        l.events.push_back({NodeRef<Node>(this), NodeRef<Node>(body), false});
        l.unlink(this, static_cast<CollisionBody*>(body));
    }
    _inside.clear();
}

bool Area::_refresh() {
    PhysicsWorld::Local& l = _world->local();
    // Listed as still, near no candidate this round, and found apart last time: what follows
    // would find it apart again, clear memos already clear and leave it empty. Asked before
    // `monitoring`, which would leave it empty too: the hook's owner is not touched.
    if (_indexed && l.pass_over && _near_round != l.refresh_round && _inside.empty() && _found_apart &&
        _mask == _index_mask && global_stamp() == _placed_stamp) {
        ++l.passed_over;
        return true;
    }
    if (monitoring && !monitoring()) {
        _leave_all();
        return false;
    }
    if (_indexed && _mask != _index_mask) _unindex();
    const PhysicsWorld::Local::Candidates* few = l.few_candidates(_mask);
    // Moved since its transform was last worked out, and surely still apart wherever it turned:
    // placing it would change nothing that shows.
    if (!is_global_current() && few && l.pass_over && _inside.empty() && _found_apart) {
        if (_moved_wait == 0 && moved_apart(*this, _slots, *few)) {
            ++l.passed_over;
            return false;
        }
        // Near a candidate now, most likely still so at the next few refreshes: not asked again
        // before then.
        _moved_wait = _moved_wait == 0 ? MOVED_WAIT : _moved_wait - 1;
    }
    _place();
    // Empty and away from every body it could meet (most areas, most steps): it stays empty.
    if (few && _inside.empty() && apart(_slots, *few)) {
        for (auto& s : _slots) s->memo.clear();
        _found_apart = true;
        return false;
    }
    _found_apart = false;
    _scratch.clear();
    OverlapCollector collect(_mask, _scratch);
    TestCounts counts;
    for (auto& s : _slots) {
        collect.self = &s->object;
        if (few) {
            test_each(l, *s, *few, collect, _reuse_tests, _quick_tests, counts);
        } else {
            s->memo.clear();
            l.world.contactTest(&s->object, collect);
        }
    }
    _reused_tests += counts.reused;
    _quick_answers += counts.quick;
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
    return false;
}
