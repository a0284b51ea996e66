#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/area.h"
#include "engine/physics/character_body.h"
#include "engine/physics/collision_body.h"
#include "engine/physics/physics_local.h"
#include "engine/physics/static_body.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace {

// The default cast lands up to about 1 cm before a face: a hit on another body only this much
// nearer than the exact one does not replace it.
constexpr float ROUGH_SLACK = 0.02f;  // m, about twice its worst miss

// Closest hit among bodies on the mask's layers, skipping the excluded nodes.
struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, uint32_t mask,
              std::span<const Node* const> exclude, bool gjk)
        : ClosestRayResultCallback(from, to), mask(mask), exclude(exclude) {
        // The default simplex cast lands millimetres off flat faces; the GJK cast is exact but
        // misses thin boxes hit square in the middle, so ray() asks both.
        if (gjk) m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((filter_group(proxy) & mask) == 0) return false;
        const Node* node = body_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return std::find(exclude.begin(), exclude.end(), node) == exclude.end();
    }

    uint32_t mask;
    std::span<const Node* const> exclude;
};

}  // namespace

PhysicsWorld::Local::Local()
    : dispatcher(&config), broadphase(&pair_cache), world(&dispatcher, &broadphase, &config) {}

PhysicsWorld::Local::~Local() = default;

void PhysicsWorld::Local::add_body(CollisionBody* body) {
    bodies.push_back(body);
    fresh.push_back(body);
    if (auto* c = dynamic_cast<CharacterBody*>(body)) characters.push_back(c);
    if (auto* s = dynamic_cast<StaticBody*>(body); s && s->is_moving()) moving.push_back(s);
}

void PhysicsWorld::Local::remove_body(CollisionBody* body) {
    std::erase(bodies, body);
    std::erase(fresh, body);
    std::erase_if(characters, [body](CharacterBody* c) { return c == body; });
    std::erase_if(moving, [body](StaticBody* s) { return s == body; });
    std::erase_if(deferred, [body](const Switch& s) { return s.body == body; });
    for (Area* area : areas) {
        std::erase(area->_inside, static_cast<Node*>(body));
    }
}

void PhysicsWorld::Local::apply_deferred() {
    for (const Switch& s : deferred) s.body->set_collision_enabled(s.on);
    deferred.clear();
}

void PhysicsWorld::Local::refresh_before_query() {
    // A body placed just after it joined (make_child, then set_position) is found here.
    for (CollisionBody* b : fresh) b->update_transform();
    fresh.clear();
    if (!moving_stale) return;
    moving_stale = false;
    for (StaticBody* s : moving) s->update_transform();
}

void PhysicsWorld::Local::refresh_areas() {
    for (Area* area : areas) area->_refresh();
}

void PhysicsWorld::Local::fire_events() {
    for (size_t i = 0; i < events.size(); ++i) {
        Event e = events[i];
        auto* area = static_cast<Area*>(e.area.get());
        Node* body = e.body.get();
        if (!area || !body) continue;
        auto& f = e.entered ? area->on_body_entered : area->on_body_exited;
        if (f) f(*body);
    }
    events.clear();
}

PhysicsWorld::PhysicsWorld() : _local(std::make_unique<Local>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Bodies that outlive the world forget it rather than touching it later.
    for (CollisionBody* body : std::vector<CollisionBody*>(_local->bodies)) {
        body->_unregister();
        body->_forget_world();
    }
    for (Area* area : std::vector<Area*>(_local->areas)) {
        area->_unregister();
        area->_forget_world();
    }
}

void PhysicsWorld::sync() {
    Local& l = *_local;
    l.apply_deferred();
    for (CollisionBody* b : l.fresh) b->update_transform();
    l.fresh.clear();
    for (StaticBody* s : l.moving) s->update_transform();
    for (CharacterBody* c : l.characters) c->update_transform();
    l.moving_stale = true;
    l.refresh_areas();
    l.fire_events();
}

void PhysicsWorld::end_step() { _local->apply_deferred(); }

std::optional<RayHit> PhysicsWorld::ray(glm::vec3 from, glm::vec3 to, uint32_t mask,
                                        std::span<const Node* const> exclude) const {
    if (!is_finite(from) || !is_finite(to)) return std::nullopt;
    const float length = glm::length(to - from);
    if (length < 1e-6f) return std::nullopt;
    _local->refresh_before_query();
    RayFilter exact(to_bt(from), to_bt(to), mask, exclude, true);
    _local->world.rayTest(exact.m_rayFromWorld, exact.m_rayToWorld, exact);
    // A thin box the exact cast missed may lie in front of what it hit: the default cast looks
    // again up to that hit, and a different body found clearly nearer wins.
    const float reach = exact.hasHit() ? exact.m_closestHitFraction : 1.0f;
    const glm::vec3 rough_to = from + (to - from) * reach;
    const RayFilter* found = &exact;
    RayFilter rough(to_bt(from), to_bt(rough_to), mask, exclude, false);
    if (!exact.hasHit() || reach * length > ROUGH_SLACK) {
        _local->world.rayTest(rough.m_rayFromWorld, rough.m_rayToWorld, rough);
        const float ahead = (1.0f - rough.m_closestHitFraction) * reach * length;
        const bool other = rough.m_collisionObject != exact.m_collisionObject;
        if (rough.hasHit() && (!exact.hasHit() || (other && ahead > ROUGH_SLACK))) found = &rough;
    }
    const RayFilter& filter = *found;
    if (!filter.hasHit() || !filter.m_collisionObject) return std::nullopt;
    RayHit hit;
    hit.point = to_glm(filter.m_hitPointWorld);
    hit.normal = glm::normalize(to_glm(filter.m_hitNormalWorld));
    hit.body = body_of(filter.m_collisionObject);
    hit.node = hit.body;
    hit.scripted = hit.body && hit.body->is_scripted();
    return hit;
}

size_t PhysicsWorld::body_count() const { return _local->bodies.size(); }

size_t PhysicsWorld::area_count() const { return _local->areas.size(); }
