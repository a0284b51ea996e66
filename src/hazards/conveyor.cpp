/*
 * Carries racers standing on a belt along z and moves its bars at the same speed. setup() checks
 * the dimensions, lays out the bars and creates the area that counts racers. Each physics step
 * shifts the bars, even on an empty belt, then hands the belt's speed to the racers on the floor
 * inside the area.
 */
#include "hazards/conveyor.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "round/racer/racer.h"

namespace {

constexpr glm::vec4 BASE_COLOR{0.32f, 0.32f, 0.4f, 1.0f};
constexpr glm::vec4 FAST_COLOR{1.0f, 0.85f, 0.25f, 1.0f};
constexpr glm::vec4 SLOW_COLOR{0.85f, 0.85f, 0.9f, 1.0f};
constexpr float MAX_EXTENT = 1000.0f;

float checked_extent(float v, float fallback) {
    // Zero, negative and non-finite extents take the fallback; oversized ones are cut to the
    // maximum.
    return std::isfinite(v) && v > 0.0f ? std::min(v, MAX_EXTENT) : fallback;
}

}  // namespace

void Conveyor::setup(float p_width, float p_length, float p_speed) {
    width = checked_extent(p_width, 5.0f);
    length = checked_extent(p_length, 16.0f);
    speed = std::isfinite(p_speed) ? p_speed : 3.0f;
    // NaN compares unequal to everything, so this also catches a NaN argument.
    if (width != p_width || length != p_length || speed != p_speed)
        zlog::warn("hazard", "conveyor: bad setup values replaced");
    Props base(Props::Options{.single = true});
    base.box({0.0f, 0.03f, 0.0f}, {width, 0.06f, length}, glm::vec4(1.0f));
    hazard_parts::commit_part(base, *this, BASE_COLOR);
    // One bar per two units of length, rounded down: 16 gives eight bars from -7 to 7. A belt
    // shorter than 2 gets none, and the check below also avoids dividing by zero.
    const int n = static_cast<int>(length / 2.0f);
    if (n > 0) {
        Props bar(Props::Options{.single = true});
        bar.box(glm::vec3(0.0f), {0.9f * width, 0.04f, 0.35f}, glm::vec4(1.0f));
        auto mat = std::make_shared<Material>();
        mat->albedo = speed > FAST ? FAST_COLOR : SLOW_COLOR;
        const MeshPtr mesh = bar.mesh();
        bars.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            auto* b = make_child<MeshInstance>(mesh, mat, "bar");
            const float z = -length * 0.5f + (static_cast<float>(i) + 0.5f) * length / static_cast<float>(n);
            b->set_position({0.0f, 0.07f, z});
            bars.emplace_back(b);
        }
    }
    area = add_area_box(*this, {width * 0.5f, 0.6f, length * 0.5f}, {0.0f, 0.6f, 0.0f});
    if (Area* a = area.get()) hazard_parts::count_racers(*a, _racers_in);
}

void Conveyor::physics_process(double delta) {
    const float step = speed * static_cast<float>(delta);
    for (const NodeRef<MeshInstance>& ref : bars) {
        MeshInstance* b = ref.get();
        if (!b) continue;
        glm::vec3 p = b->position();
        // Wrapping moves a bar by the full length and so keeps the spacing: on a belt of 16, 8.1
        // becomes -7.9. One wrap is enough while a step is shorter than the belt.
        p.z += step;
        // Bars leaving either end come back at the other, for belts running either way.
        if (p.z > length * 0.5f) p.z -= length;
        if (p.z < -length * 0.5f) p.z += length;
        b->set_position(p);
    }
    if (_racers_in == 0) return;
    Area* a = area.get();
    if (!a) return;
    for (Node* body : a->overlapping_bodies()) {
        Racer* r = racer_of(body);
        // Set anew on each step, not accumulated, so the carry stays at the belt's speed; racers
        // in the air are left alone.
        if (r && r->is_on_floor()) r->ext_vel = {0.0f, 0.0f, speed};
    }
}
