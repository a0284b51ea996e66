#include "engine/physics/physics_world.h"

#include <algorithm>

#include "engine/physics/area.h"
#include "engine/physics/character_body.h"
#include "engine/physics/collision_body.h"
#include "engine/physics/physics_local.h"
#include "engine/physics/static_body.h"
#include "engine/physics/sure_hit.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace {

// The default cast lands up to about 1 cm before a face: a hit on another body only this much
// nearer than the exact one does not replace it.
constexpr float ROUGH_SLACK = 0.02f;  // m, about twice its worst miss

// Closest hit among bodies on the mask's layers, skipping the excluded nodes. With
// `any_order`, the boxes may come in any order (see NearestHit).
struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, uint32_t mask,
              std::span<const Node* const> exclude, bool gjk, bool any_order)
        : ClosestRayResultCallback(from, to), mask(mask), exclude(exclude), any_order(any_order) {
        // The default simplex cast lands millimetres off flat faces; the GJK cast is exact but
        // misses thin boxes hit square in the middle, so ray() asks both.
        if (gjk) m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((filter_group(proxy) & mask) == 0) return false;
        const Node* node = body_of(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return std::find(exclude.begin(), exclude.end(), node) == exclude.end();
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world) override {
        if (!any_order) return ClosestRayResultCallback::addSingleResult(result, normal_in_world);
        if (nearest.offer(result.m_hitFraction)) ClosestRayResultCallback::addSingleResult(result, normal_in_world);
        m_closestHitFraction = 1.0f;
        return result.m_hitFraction;
    }

    // After the query: the nearest hit's fraction, as the ordered walk leaves it.
    void settle() {
        if (any_order && nearest.best < 1.0f) m_closestHitFraction = nearest.best;
    }

    uint32_t mask;
    std::span<const Node* const> exclude;
    bool any_order;
    NearestHit nearest;
};

// The closest hit on the segment: the quick walk, and the tree's order when two hits tie.
void closest_ray(PhysicsWorld::Local& l, RayFilter& quick, RayFilter& ordered) {
    {
        UnorderedScope any_order(l.broadphase, quick.mask);
        l.world.rayTest(quick.m_rayFromWorld, quick.m_rayToWorld, quick);
    }
    quick.settle();
    if (!quick.nearest.tied) return;
    l.broadphase.count_retry();
    l.world.rayTest(ordered.m_rayFromWorld, ordered.m_rayToWorld, ordered);
}

// Stops at the first body on the mask's layers. With `sure`, a box the segment from `from` to
// `to` surely passes through counts as hit without its cast: either cast would meet it, and
// whether anything is hit is all that is asked.
struct AnyHit : btCollisionWorld::RayResultCallback {
    AnyHit(uint32_t mask, std::span<const Node* const> exclude, bool gjk) : mask(mask), exclude(exclude) {
        if (gjk) m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if ((filter_group(proxy) & mask) == 0) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const Node* node = body_of(object);
        if (std::find(exclude.begin(), exclude.end(), node) != exclude.end()) return false;
        if (!sure || !sure_hit(from, to, *object)) return true;
        // Taken as the cast's hit; the walk stops at a zero fraction.
        auto* self = const_cast<AnyHit*>(this);
        self->m_collisionObject = object;
        self->m_closestHitFraction = 0.0f;
        ++*sure_count;
        return false;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool /*normal_in_world*/) override {
        m_collisionObject = result.m_collisionObject;
        m_closestHitFraction = 0.0f;  // nothing further can be nearer: the search ends
        return 0.0f;
    }

    // Boxes the segment surely passes through are hit without a cast, counted in `count`.
    void take_sure_hits(const btVector3& start, const btVector3& end, uint64_t& count) {
        sure = true;
        from = start;
        to = end;
        sure_count = &count;
    }

    uint32_t mask;
    std::span<const Node* const> exclude;
    bool sure = false;
    btVector3 from{0, 0, 0};
    btVector3 to{0, 0, 0};
    uint64_t* sure_count = nullptr;
};

}  // namespace

PhysicsWorld::Local::Local()
    : dispatcher(&config), broadphase(&pair_cache), world(&dispatcher, &broadphase, &config) {
    // No pairs are kept, so a moved box need not look for the boxes it now overlaps.
    broadphase.m_deferedcollide = true;
}

PhysicsWorld::Local::~Local() = default;

void PhysicsWorld::Local::add_body(CollisionBody* body) {
    ++filter_version;
    const uint64_t serial = body->serial();
    bodies.add(serial, body);
    fresh.add(serial, body);
    if (auto* c = dynamic_cast<CharacterBody*>(body)) characters.add(serial, c);
    if (auto* s = dynamic_cast<StaticBody*>(body); s && s->is_moving()) moving.add(serial, s);
}

void PhysicsWorld::Local::remove_body(CollisionBody* body) {
    ++filter_version;
    const uint64_t serial = body->serial();
    bodies.remove(serial);
    fresh.remove(serial);
    characters.remove(serial);
    moving.remove(serial);
    std::erase_if(deferred, [body](const Switch& s) { return s.body == body; });
    // Only the areas that list it, not every area.
    for (Area* area : body->_in_areas) std::erase(area->_inside, static_cast<Node*>(body));
    body->_in_areas.clear();
}

void PhysicsWorld::Local::add_area(Area* area) { areas.add(area->_serial, area); }

void PhysicsWorld::Local::remove_area(Area* area) {
    areas.remove(area->_serial);
    for (Node* n : area->_inside) unlink(area, static_cast<CollisionBody*>(n));
}

void PhysicsWorld::Local::link(Area* area, CollisionBody* body) { body->_in_areas.push_back(area); }

void PhysicsWorld::Local::unlink(Area* area, CollisionBody* body) { std::erase(body->_in_areas, area); }

const PhysicsWorld::Local::Candidates* PhysicsWorld::Local::few_candidates(uint32_t mask) {
    // Areas mostly share one mask: the last one asked for, read this round, comes back as it is.
    if (last_candidates < candidates.size()) {
        const Candidates& last = candidates[last_candidates];
        if (last.mask == mask && last.version == filter_version && last.round == refresh_round && last.few) return &last;
    }
    auto it = std::find_if(candidates.begin(), candidates.end(), [mask](const Candidates& c) { return c.mask == mask; });
    last_candidates = static_cast<size_t>(it - candidates.begin());
    if (it == candidates.end()) {
        it = candidates.emplace(candidates.end());
        it->mask = mask;
    }
    Candidates& c = *it;
    if (c.version != filter_version) {
        c.version = filter_version;
        c.round = 0;
        c.bodies.clear();
        size_t slots = 0;
        bodies.for_each([&](CollisionBody* b) {
            if (slots > FEW_SLOTS || (static_cast<uint32_t>(b->_filter_group()) & mask) == 0) return;
            c.bodies.push_back(b);
            slots += b->_slots.size();
        });
        c.few = slots <= FEW_SLOTS;
    }
    if (!c.few) return nullptr;
    if (c.round != refresh_round) {
        // Bodies stand still while the areas refresh: their boxes are read once per round.
        c.round = refresh_round;
        c.boxes.clear();
        for (CollisionBody* b : c.bodies) {
            for (const auto& slot : b->_slots) {
                btBroadphaseProxy* proxy = slot->in_world ? slot->object.getBroadphaseHandle() : nullptr;
                if (!proxy) continue;
                if (c.boxes.empty()) {
                    c.lo = proxy->m_aabbMin;
                    c.hi = proxy->m_aabbMax;
                } else {
                    c.lo.setMin(proxy->m_aabbMin);
                    c.hi.setMax(proxy->m_aabbMax);
                }
                c.boxes.push_back({proxy->m_aabbMin, proxy->m_aabbMax, proxy, &slot->object, slot.get()});
            }
        }
    }
    return &c;
}

void PhysicsWorld::Local::apply_deferred() {
    for (const Switch& s : deferred) s.body->set_collision_enabled(s.on);
    deferred.clear();
}

void PhysicsWorld::Local::refresh_fresh() {
    fresh.for_each([](CollisionBody* b) { b->update_transform(); });
    fresh.clear();
}

void PhysicsWorld::Local::refresh_before_query() {
    // A body placed just after it joined (make_child, then set_position) is found here.
    refresh_fresh();
    if (!moving_stale) return;
    moving_stale = false;
    moving.for_each([](StaticBody* s) { s->update_transform(); });
}

void PhysicsWorld::Local::list_still_areas() {
    still_stale = false;
    for (AreaIndex& index : still_areas) index.clear();
    areas.for_each([this](Area* area) {
        area->_indexed = false;
        area->_parked = false;
        if (area->_still < Area::STILL_REFRESHES) return;
        auto it = std::find_if(still_areas.begin(), still_areas.end(),
                               [area](const AreaIndex& i) { return i.mask() == area->_mask; });
        if (it == still_areas.end()) it = still_areas.emplace(still_areas.end(), area->_mask);
        area->_indexed = it->add(area->_slots, area);
        area->_index_mask = area->_mask;
    });
    areas.unpark_all();
    std::erase_if(still_areas, [](const AreaIndex& i) { return i.size() == 0; });
    for (AreaIndex& index : still_areas) index.build();
}

void PhysicsWorld::Local::mark_near_areas() {
    if (still_stale) list_still_areas();
    for (const AreaIndex& index : still_areas) {
        near_areas.clear();
        const Candidates* few = few_candidates(index.mask());
        // A search per candidate costs more than testing a handful of areas one by one.
        if (!few || index.size() < few->boxes.size()) {
            index.all(near_areas);
        } else {
            for (const Box& box : few->boxes) index.find(box.lo, box.hi, near_areas);
        }
        for (Area* area : near_areas) {
            area->_near_round = refresh_round;
            if (area->_parked) area->_wake();
        }
    }
}

bool PhysicsWorld::Local::is_parked(const Area& area) const { return areas.parked(area._serial); }

void PhysicsWorld::Local::wake_areas() {
    if (areas.parked_count() == 0) return;
    areas.for_each([](Area* area) { area->_parked = false; });
    areas.unpark_all();
}

void PhysicsWorld::Local::refresh_areas() {
    ++refresh_round;
    if (!pass_over || !park) wake_areas();
    if (pass_over) mark_near_areas();
    const size_t skipped = areas.for_each_awake([this](Area* area) {
        if (!area->_refresh() || !park) return false;
        area->_parked = true;
        return true;
    });
    passed_over += skipped;
    parked_skips += skipped;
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
    for (CollisionBody* body : _local->bodies.members()) {
        body->_unregister();
        body->_forget_world();
    }
    for (Area* area : _local->areas.members()) {
        area->_unregister();
        area->_forget_world();
    }
}

void PhysicsWorld::sync() {
    Local& l = *_local;
    l.moved.new_step();
    l.apply_deferred();
    // Holes left by bodies that went since the last step.
    l.bodies.tidy();
    l.moving.tidy();
    l.characters.tidy();
    l.areas.tidy();
    l.refresh_fresh();
    l.moving.for_each([](StaticBody* s) { s->update_transform(); });
    l.characters.for_each([](CharacterBody* c) { c->update_transform(); });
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
    RayFilter exact_quick(to_bt(from), to_bt(to), mask, exclude, true, true);
    RayFilter exact_ordered(to_bt(from), to_bt(to), mask, exclude, true, false);
    closest_ray(*_local, exact_quick, exact_ordered);
    const RayFilter& exact = exact_quick.nearest.tied ? exact_ordered : exact_quick;
    // A thin box the exact cast missed may lie in front of what it hit: the default cast looks
    // again up to that hit, and a different body found clearly nearer wins.
    const float reach = exact.hasHit() ? exact.m_closestHitFraction : 1.0f;
    const glm::vec3 rough_to = from + (to - from) * reach;
    const RayFilter* found = &exact;
    RayFilter rough_quick(to_bt(from), to_bt(rough_to), mask, exclude, false, true);
    RayFilter rough_ordered(to_bt(from), to_bt(rough_to), mask, exclude, false, false);
    if (!exact.hasHit() || reach * length > ROUGH_SLACK) {
        closest_ray(*_local, rough_quick, rough_ordered);
        const RayFilter& rough = rough_quick.nearest.tied ? rough_ordered : rough_quick;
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

bool PhysicsWorld::ray_blocked(glm::vec3 from, glm::vec3 to, uint32_t mask,
                               std::span<const Node* const> exclude) const {
    if (!is_finite(from) || !is_finite(to) || glm::length(to - from) < 1e-6f) return false;
    _local->refresh_before_query();
    // Each cast misses what the other may find (see ray()): the cheap one first.
    // Whether anything is hit does not depend on the order the boxes come in.
    UnorderedScope any_order(_local->broadphase, mask);
    AnyHit rough(mask, exclude, false);
    if (_local->sure_hits) rough.take_sure_hits(to_bt(from), to_bt(to), _local->sure_hit_count);
    _local->world.rayTest(to_bt(from), to_bt(to), rough);
    if (rough.hasHit()) return true;
    AnyHit exact(mask, exclude, true);
    _local->world.rayTest(to_bt(from), to_bt(to), exact);
    return exact.hasHit();
}

size_t PhysicsWorld::body_count() const { return _local->bodies.size(); }

size_t PhysicsWorld::area_count() const { return _local->areas.size(); }
