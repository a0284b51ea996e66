/*
 * Runs a floating cube that a racer takes for a randomly drawn power, and that comes back after a
 * delay. The physics step owns the state: it either counts down a taken cube or looks for one
 * taker, whose draw picks both the effect and the message. The taken flag is what crosses the
 * network, as 0 or 1, and net_set turns it back into visibility. The frame update only animates.
 */
#include "hazards/pickup.h"

#include <cmath>

#include "engine/core/random.h"
#include "engine/physics/area.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float CUBE_EDGE = 0.8f;
constexpr float FLOAT_Y = 1.0f;
constexpr glm::vec4 CUBE_COLOR{1.0f, 0.8f, 0.2f, 1.0f};
constexpr glm::vec4 LABEL_COLOR{0.3f, 0.15f, 0.5f, 1.0f};

// The hue h is in turns: 0.3 gives sector 1 with f = 0.8, so s = 0.6 and v = 1 yield (0.52, 1,
// 0.4). The modulo maps h = 1 back to sector 0, the same red as h = 0.
glm::vec4 hsv(float h, float s, float v) {
    const float i = std::floor(h * 6.0f);
    const float f = h * 6.0f - i;
    const float p = v * (1.0f - s), q = v * (1.0f - f * s), t = v * (1.0f - (1.0f - f) * s);
    switch (static_cast<int>(i) % 6) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

// The row the draw k picks; the last one for a draw past every bound.
const Pickup::PowerRow& row_for(double k) {
    for (const Pickup::PowerRow& row : Pickup::POWERS) {
        // The bounds are cumulative and strict, so the rows must stay in rising order: 0.45 itself
        // already falls to the second row, and 0.8 to the third.
        if (k < row.below) return row;
    }
    return Pickup::POWERS.back();
}

}  // namespace

void Pickup::setup(Main* p_main) {
    set_main(p_main);
    set_display_only(true);  // the frame update only spins and tints the cube
    Props p(Props::Options{.single = true});
    p.box(glm::vec3(0.0f), glm::vec3(CUBE_EDGE), glm::vec4(1.0f));
    if (MeshInstance* c = hazard_parts::commit_part(p, *this, CUBE_COLOR, true)) {
        c->set_position({0.0f, FLOAT_Y, 0.0f});
        cube = c;
    }
    auto* l = make_child<Label3D>("label");
    l->set_text("?");
    l->set_position({0.0f, FLOAT_Y, 0.0f});
    l->set_pixel_size(0.04f);
    l->set_color(LABEL_COLOR);
    l->set_billboard(true);
    // The label sits at the cube's centre and would be hidden inside it if depth were tested.
    l->set_depth_test(false);
    label = l;
    // These are half extents, so the sensor spans 0.1 to 1.7 in height, while the resting cube
    // spans only 0.6 to 1.4.
    area = add_area_box(*this, {0.7f, 0.8f, 0.7f}, {0.0f, 0.9f, 0.0f});
    if (Area* a = area.get()) hazard_parts::count_racers(*a, _racers_in);
}

Pickup::Power Pickup::power_for(double k) { return row_for(k).power; }

void Pickup::_show(bool on) {
    if (MeshInstance* c = cube.get()) c->set_visible(on);
    if (Label3D* l = label.get()) l->set_visible(on);
}

void Pickup::net_set(float v) {
    if (!std::isfinite(v)) return;
    _taken = v >= 0.5f;
    _show(!_taken);
}

void Pickup::physics_process(double delta) {
    if (_taken) {
        _left -= static_cast<float>(delta);
        if (_left <= 0.0f) {
            _left = 0.0f;
            _taken = false;
            _show(true);
        }
        // A cube that has just returned can be taken from the next step on.
        return;
    }
    if (_racers_in == 0) return;
    Area* a = area.get();
    if (!a) return;
    for (Node* body : a->overlapping_bodies()) {
        Racer* r = racer_of(body);
        // A racer already under an effect runs through without using up the cube.
        if (r && !r->finished && r->fx == Racer::FX_NONE) {
            _take(*r);
            return;  // one taker per step
        }
    }
}

void Pickup::_take(Racer& taker) {
    _taken = true;
    _left = RESPAWN;
    _show(false);
    // Without a random source the draw is 0, which picks the snowflake.
    const double k = env().rng ? env().rng->randf() : 0.0;
    const PowerRow& row = row_for(k);
    _apply(row.power, taker);
    // The effect applies to whichever racer took the cube; the sound and toast are for the player
    // alone.
    if (!taker.is_player) return;
    play("powerup", 0.0f, 1.0f);
    if (main()) main()->toast(main()->services().translator->t(row.message));
}

void Pickup::_apply(Power power, Racer& taker) {
    switch (power) {
        case Power::SNOWFLAKE: {
            if (!main()) return;
            const glm::vec3 at = taker.global_position();
            for (Racer* r : main()->racers()) {
                if (r && r != &taker && !r->out && glm::distance(r->global_position(), at) <= FREEZE_R)
                    r->effect(Racer::FX_ICE);
            }
            return;
        }
        case Power::FIRE_ROCKET: taker.effect(Racer::FX_FIRE); return;
        case Power::TRICK: taker.effect(Racer::FX_ICE, TRICK_TIME); return;
    }
}

void Pickup::process(double delta) {
    _display_t += delta;
    MeshInstance* c = cube.get();
    if (!c) return;
    const float t = static_cast<float>(_display_t);
    c->set_rotation({0.0f, 2.0f * t, 0.0f});
    c->set_position({0.0f, FLOAT_Y + 0.12f * std::sin(3.0f * t), 0.0f});
    // The hue goes round once in about 3.3 seconds.
    c->own_material().albedo = hsv(std::fmod(0.3f * t, 1.0f), 0.6f, 1.0f);
}
