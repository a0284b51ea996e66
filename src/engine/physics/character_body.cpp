#include "engine/physics/character_body.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/physics/move_repeat.h"
#include "engine/physics/physics_local.h"
#include "engine/physics/sweep_filter.h"
#include "engine/physics/upright_box.h"

namespace {

constexpr glm::vec3 UP{0.0f, 1.0f, 0.0f};
constexpr float MIN_MOTION = 1e-6f;
constexpr float FLOOR_TOLERANCE = 0.01f;   // rad, so a 50 degree face still counts as floor
constexpr float STRAIGHT_DOWN = 0.01f;     // horizontal share of a motion that is "straight down"
constexpr float DEPENETRATION_EXTRA = 0.0005f;
constexpr int DEPENETRATION_PASSES = 4;
constexpr float MAX_STEP_MOTION = 1000.0f;  // m per move: longer motions are cut to it

const float FLOOR_MIN_Y = std::cos(CharacterBody::FLOOR_MAX_ANGLE + FLOOR_TOLERANCE);

// Finite inputs can still overflow in a product or a length: such motions are dropped, and
// long ones cut to MAX_STEP_MOTION.
glm::vec3 cut_motion(glm::vec3 motion) {
    if (!is_finite(motion)) return glm::vec3(0.0f);
    const float biggest = std::max({std::abs(motion.x), std::abs(motion.y), std::abs(motion.z)});
    return biggest > MAX_STEP_MOTION ? motion * (MAX_STEP_MOTION / biggest) : motion;
}

enum class Surface : uint8_t { FLOOR, WALL, CEILING };

Surface classify(glm::vec3 n) {
    if (n.y >= FLOOR_MIN_Y) return Surface::FLOOR;
    if (n.y <= -FLOOR_MIN_Y) return Surface::CEILING;
    return Surface::WALL;
}

btTransform at(glm::vec3 p) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(to_bt(p));
    return t;
}

glm::vec3 remove_into(glm::vec3 v, glm::vec3 n) {
    const float into = glm::dot(v, n);
    return into < 0.0f ? v - n * into : v;
}

// Slides v along a surface. A steep face that looks upward is met as an upright wall by
// horizontal motion, so running at it never climbs it; falling still slides down it.
glm::vec3 slide(glm::vec3 v, glm::vec3 n, Surface surface) {
    if (surface != Surface::WALL || n.y <= 0.0f) return remove_into(v, n);
    glm::vec3 nh(n.x, 0.0f, n.z);
    const float nh_len = glm::length(nh);
    if (nh_len < 1e-6f) return remove_into(v, n);
    nh /= nh_len;
    const glm::vec3 h = remove_into(glm::vec3(v.x, 0.0f, v.z), nh);
    const glm::vec3 vertical = remove_into(glm::vec3(0.0f, v.y, 0.0f), n);
    return h + vertical;
}


}  // namespace

struct CharacterBody::Local {
    Local(const CapsuleSpec& standing, const CapsuleSpec& crouched)
        : standing(standing.radius, standing.middle),
          crouched(crouched.radius, crouched.middle),
          standing_box(this->standing),
          crouched_box(this->crouched) {}

    // The deepest contact with each body the capsule is inside.
    struct Contact {
        const btCollisionObject* object;
        glm::vec3 normal;
        float depth;
    };

    struct ContactCollector : btCollisionWorld::ContactResultCallback {
        // With `skips`, boxes surely clear of the capsule are left out and counted there.
        ContactCollector(const btCollisionObject* self, uint32_t mask, std::vector<Contact>& out, uint64_t* skips)
            : self(self), mask(mask), out(out), skips(skips) {}

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if ((filter_group(proxy) & mask) == 0 || proxy->m_clientObject == self) return false;
            // Only depths are kept: a box surely clear of the capsule gives none.
            if (!skips || !sure_apart(*static_cast<const btConvexShape*>(self->getCollisionShape()),
                                      self->getWorldTransform(), btVector3(0, 0, 0),
                                      *static_cast<const btCollisionObject*>(proxy->m_clientObject), 0.0)) {
                return true;
            }
            ++*skips;
            return false;
        }

        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            const float depth = -cp.getDistance();
            if (depth <= 0.0f) return 0.0f;
            // The normal points from b toward a.
            const bool self_first = a->getCollisionObject() == self;
            const btCollisionObject* other = self_first ? b->getCollisionObject() : a->getCollisionObject();
            const glm::vec3 n = to_glm(cp.m_normalWorldOnB) * (self_first ? 1.0f : -1.0f);
            for (Contact& c : out) {
                if (c.object != other) continue;
                if (depth > c.depth) c = {other, n, depth};
                return 0.0f;
            }
            out.push_back({other, n, depth});
            return 0.0f;
        }

        const btCollisionObject* self;
        uint32_t mask;
        std::vector<Contact>& out;
        uint64_t* skips;
    };

    struct Hit {
        float distance;
        glm::vec3 normal;
    };

    btCapsuleShape standing;
    btCapsuleShape crouched;
    UprightBox standing_box;
    UprightBox crouched_box;
    // Where the capsule stood, with its present shape, when its broadphase box was last read.
    glm::vec3 boxed_at{0.0f};
    bool boxed = false;
    std::vector<Contact> contacts;
    MoveRepeat repeat;
};

CharacterBody::CharacterBody(PhysicsWorld& world, CapsuleSpec standing, CapsuleSpec crouched,
                             std::string name)
    : CollisionBody(world, std::move(name), LAYER_RACERS, LAYER_WORLD),
      _local(std::make_unique<Local>(standing, crouched)),
      _standing_spec(standing),
      _crouched_spec(crouched) {
    auto slot = std::make_unique<ShapeSlot>();
    slot->desc = capsule_shape(standing.radius, standing.middle);
    slot->object.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
    slot->object.setCollisionShape(&_local->standing);
    slot->object.setWorldTransform(at(UP * standing.center_y));
    add_slot(std::move(slot));
}

CharacterBody::~CharacterBody() { leave_world(); }

void CharacterBody::set_crouched(bool on) {
    if (on == _crouched) return;
    _crouched = on;
    slots()[0]->object.setCollisionShape(on ? &_local->crouched : &_local->standing);
    _local->boxed = false;
    update_transform();
}

void CharacterBody::set_repeat_moves(bool on) {
    _repeat_moves = on;
    if (!on) _local->repeat.forget();
}

void CharacterBody::update_transform() { _put(global_position() + UP * capsule().center_y); }

void CharacterBody::_put(glm::vec3 center) {
    ShapeSlot& s = *slots()[0];
    s.object.setWorldTransform(at(center));
    // The broadphase box is a function of the place and the shape: the same capsule at the
    // same place, bit for bit, has the box it has.
    Local& l = *_local;
    if (l.boxed && s.in_world && std::memcmp(&l.boxed_at, &center, sizeof center) == 0) return;
    refresh_bounds(s);
    l.boxed = s.in_world;
    l.boxed_at = center;
}

bool CharacterBody::test_move(glm::vec3 motion) const {
    if (!world() || !is_registered() || !is_finite(motion)) return false;
    const float len = glm::length(motion);
    if (len < MIN_MOTION) return false;
    world()->local().refresh_before_query();
    const ShapeSlot& s = *slots()[0];
    const glm::vec3 from = global_position() + UP * capsule().center_y;
    SweepFilter filter(&s.object, collision_mask());
    auto* shape = static_cast<const btConvexShape*>(s.object.getCollisionShape());
    PhysicsWorld::Local& wl = world()->local();
    if (wl.sure_miss) filter.skip_sure_misses(shape, at(from), at(from + motion), wl.sure_skips);
    // Whether anything is hit does not depend on the order the boxes come in.
    UnorderedScope any_order(world()->local().broadphase, collision_mask());
    world()->local().world.convexSweepTest(shape, at(from), at(from + motion), filter);
    return filter.hasHit();
}

namespace {

using Hit = CharacterBody::Local::Hit;
using Contact = CharacterBody::Local::Contact;

// Where the move's queries test the broadphase: each query's box is told to the repeat.
struct Looks {
    MoveRepeat& repeat;
    const UprightBox& box;  // the capsule's present shape

    void operator()(glm::vec3 center) const {
        btVector3 lo, hi;
        box.at(to_bt(center), lo, hi);
        repeat.look(lo, hi);
    }
};

std::optional<Hit> sweep(PhysicsWorld::Local& wl, const btCollisionObject& self, uint32_t mask,
                         glm::vec3 center, glm::vec3 dir, float length, const Looks& look) {
    auto* shape = static_cast<const btConvexShape*>(self.getCollisionShape());
    const glm::vec3 to = center + dir * length;
    look(center);
    look(to);
    SweepFilter quick(&self, mask, true);
    if (wl.sure_miss) quick.skip_sure_misses(shape, at(center), at(to), wl.sure_skips);
    {
        UnorderedScope any_order(wl.broadphase, mask);
        wl.world.convexSweepTest(shape, at(center), at(to), quick);
    }
    quick.settle();
    // Two hits equally near: the tree's order decides, as the ordered walk would (rare).
    std::optional<SweepFilter> ordered;
    if (quick.nearest.tied) {
        wl.broadphase.count_retry();
        ordered.emplace(&self, mask);
        if (wl.sure_miss) ordered->skip_sure_misses(shape, at(center), at(to), wl.sure_skips);
        wl.world.convexSweepTest(shape, at(center), at(to), *ordered);
    }
    const SweepFilter& filter = ordered ? *ordered : quick;
    if (!filter.hasHit()) return std::nullopt;
    glm::vec3 n = to_glm(filter.m_hitNormalWorld);
    const float n_len = glm::length(n);
    n = n_len > 1e-6f ? n / n_len : -dir;
    return Hit{filter.m_closestHitFraction * length, n};
}

// Moves the capsule out of what it is inside: a few passes along the contact normals.
glm::vec3 depenetrate(PhysicsWorld::Local& wl, btCollisionObject& self, uint32_t mask, glm::vec3 center,
                      std::vector<Contact>& contacts, const Looks& look) {
    CharacterBody::Local::ContactCollector collect(&self, mask, contacts, wl.sure_miss ? &wl.sure_skips : nullptr);
    for (int pass = 0; pass < DEPENETRATION_PASSES; ++pass) {
        self.setWorldTransform(at(center));
        look(center);
        contacts.clear();
        {
            UnorderedScope any_order(wl.broadphase, mask);
            wl.world.contactTest(&self, collect);
        }
        // Two pushes add up the same either way round; three or more in the tree's order.
        if (contacts.size() > 2) {
            wl.broadphase.count_retry();
            contacts.clear();
            wl.world.contactTest(&self, collect);
        }
        if (contacts.empty()) break;
        glm::vec3 push(0.0f);
        for (const Contact& c : contacts) push += c.normal * (c.depth + DEPENETRATION_EXTRA);
        if (!is_finite(push)) break;
        center += push;
    }
    return center;
}

}  // namespace

glm::vec3 CharacterBody::move_and_slide(glm::vec3 velocity, float delta, glm::vec3 snap) {
    if (!is_finite(velocity)) velocity = glm::vec3(0.0f);
    if (!std::isfinite(delta) || delta < 0.0f) delta = 0.0f;
    snap = cut_motion(snap);
    glm::vec3 motion = cut_motion(velocity * delta);
    _on_floor = _on_wall = _on_ceiling = false;
    _floor_normal = glm::vec3(0.0f);
    const glm::vec3 lift = UP * capsule().center_y;
    if (!world() || !is_registered()) {
        set_global_position(global_position() + motion);
        return velocity;
    }
    PhysicsWorld::Local& wl = world()->local();
    wl.refresh_before_query();
    btCollisionObject& self = slots()[0]->object;
    const uint32_t mask = collision_mask();
    const MoveRepeat::Key key{velocity, snap, global_position(), delta, mask, _crouched ? 1u : 0u};
    MoveRepeat& repeat = _local->repeat;
    const MoveRepeat::Outcome* same = _repeat_moves ? repeat.recall(key, wl.moved, &self) : nullptr;
    if (same) {
        ++_repeated_moves;
        _on_floor = same->on_floor;
        _on_wall = same->on_wall;
        _on_ceiling = same->on_ceiling;
        _floor_normal = same->floor_normal;
        _place_center(same->center, lift);
        // Nothing near changed up to here: later checks start from now.
        repeat.renew(wl.moved.mark());
        return same->velocity;
    }
    repeat.begin();
    const Looks look{repeat, _crouched ? _local->crouched_box : _local->standing_box};

    glm::vec3 center = depenetrate(wl, self, mask, key.start + lift, _local->contacts, look);
    for (int i = 0; i < MAX_SLIDES; ++i) {
        const float len = glm::length(motion);
        if (len < MIN_MOTION) break;
        const glm::vec3 dir = motion / len;
        const std::optional<Hit> hit = sweep(wl, self, mask, center, dir, len + SAFE_MARGIN, look);
        if (!hit) {
            center += motion;
            break;
        }
        const float travel = std::clamp(hit->distance - SAFE_MARGIN, 0.0f, len);
        center += dir * travel;
        const glm::vec3 n = hit->normal;
        const Surface surface = classify(n);
        if (surface == Surface::FLOOR) {
            _on_floor = true;
            _floor_normal = n;
            // Standing on a slope: motion straight down stops instead of sliding off.
            if (glm::length(glm::vec2(dir.x, dir.z)) < STRAIGHT_DOWN) {
                velocity = glm::vec3(0.0f);
                break;
            }
        } else if (surface == Surface::CEILING) {
            _on_ceiling = true;
        } else {
            _on_wall = true;
        }
        // Keep the gap when the sweep came in at a grazing angle.
        const float gap = (hit->distance - travel) * std::max(0.0f, -glm::dot(dir, n));
        if (gap < SAFE_MARGIN * 0.5f) {
            const float push = SAFE_MARGIN - gap;
            center += surface == Surface::FLOOR ? UP * (push / std::max(n.y, 0.1f)) : n * push;
        }
        motion = slide(motion - dir * travel, n, surface);
        velocity = slide(velocity, n, surface);
    }

    const float snap_len = glm::length(snap);
    if (!_on_floor && snap_len > MIN_MOTION) {
        const glm::vec3 dir = snap / snap_len;
        const std::optional<Hit> hit = sweep(wl, self, mask, center, dir, snap_len + SAFE_MARGIN, look);
        if (hit && classify(hit->normal) == Surface::FLOOR) {
            // A mostly sideways motion misses a floor that sits within the kept gap and
            // ends closer than the gap; the snap moves back out to it, up to the gap itself.
            const float travel = std::clamp(hit->distance - SAFE_MARGIN, -SAFE_MARGIN, snap_len);
            center += UP * glm::dot(dir * travel, UP);
            _on_floor = true;
            _floor_normal = hit->normal;
        }
    }

    _place_center(center, lift);
    repeat.keep(key, {center, velocity, _floor_normal, _on_floor, _on_wall, _on_ceiling}, wl.moved.mark());
    return velocity;
}

void CharacterBody::_place_center(glm::vec3 center, glm::vec3 lift) {
    set_global_position(center - lift);
    _put(center);
}
