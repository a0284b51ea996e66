/*
 * Builds a sticky patch as one slab with flattened blobs on top and, under physics, an area that
 * counts the racers on it. The count lets each physics step return at once while the patch is
 * empty; otherwise the step refreshes the sticky time of the racers the area overlaps.
 */
#include "hazards/gum.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "kit/props.h"
#include "round/racer/racer.h"

namespace {

constexpr int BLOBS = 3;
constexpr float BLOB_R = 0.22f;
constexpr float BLOB_H = 0.3f;
constexpr float AREA_INSET = 0.2f;
constexpr float MIN_HALF = 0.05f;

}  // namespace

void Gum::setup(glm::vec2 p_size, glm::vec4 c) {
    const bool ok = std::isfinite(p_size.x) && std::isfinite(p_size.y) && p_size.x > 0.0f && p_size.y > 0.0f;
    if (!ok) zlog::warn("hazard", "gum: bad size replaced");
    // A zero, negative or non-finite side replaces both sides, so the meshes and the area below
    // get a usable size.
    size = ok ? p_size : glm::vec2(3.0f);
    Props p(Props::Options{.single = true});
    p.box({0.0f, 0.03f, 0.0f}, {size.x, 0.06f, size.y}, glm::vec4(1.0f));
    // Six build-time draws in blob order, x before z: every peer places the same blobs.
    for (int i = 0; i < BLOBS; ++i) {
        const float x = rand_range(-0.4f * size.x, 0.4f * size.x);
        const float z = rand_range(-0.4f * size.y, 0.4f * size.y);
        p.sphere({x, 0.05f, z}, BLOB_R, glm::vec4(1.0f), 8, 3, {1.0f, BLOB_H / (2.0f * BLOB_R), 1.0f});
    }
    hazard_parts::commit_part(p, *this, c);
    // The area is inset so that touching the rim does not count: a 3 m side gives a half extent of
    // 1.5 - 0.2 = 1.3. A 0.4 m side would give 0, hence the floor of 0.05.
    const glm::vec3 half(std::max(MIN_HALF, size.x * 0.5f - AREA_INSET), 0.4f,
                         std::max(MIN_HALF, size.y * 0.5f - AREA_INSET));
    area = add_area_box(*this, half, {0.0f, 0.4f, 0.0f});
    if (Area* a = area.get()) hazard_parts::count_racers(*a, _racers_in);
}

void Gum::physics_process(double /*delta*/) {
    if (_racers_in == 0) return;
    Area* a = area.get();
    if (!a) return;
    for (Node* body : a->overlapping_bodies()) {
        // The time is set, not added, so a long stay does not pile it up.
        if (Racer* r = racer_of(body)) r->sticky = STICKY_TIME;
    }
}
