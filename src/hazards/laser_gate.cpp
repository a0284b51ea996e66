/*
 * Draws a fence of blinking beams and knocks racers that are inside it while they are lit. The on
 * or off state is not stored: it is worked out from one clock together with the period, on_frac
 * and phase that setup fixes, so setup has to run first. physics_process moves the clock and does
 * the knocking, process turns the same clock into beam opacity, and danger asks the same question
 * about times ahead. Setting the clock through net_set is therefore enough to bring a peer into
 * step.
 */
#include "hazards/laser_gate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "round/racer/racer.h"

namespace {

constexpr glm::vec4 POST_COLOR{0.2f, 0.2f, 0.25f, 1.0f};
constexpr float BEAM_SECTION = 0.12f;
constexpr float MAX_WIDTH = 1000.0f;
constexpr float MIN_PERIOD = 0.1f;
constexpr float MAX_PERIOD = 1.0e4f;
constexpr float MAX_HEIGHT = 100.0f;
constexpr float AREA_HALF_H = 0.9f;
constexpr float AREA_HALF_D = 0.25f;

}  // namespace

void LaserGate::setup(float p_width, float p_period, float p_on_frac, float p_phase, glm::vec4 p_color,
                      std::span<const float> heights) {
    set_display_only(true);  // the frame update only blinks the beams
    const bool ok = std::isfinite(p_width) && p_width > 0.0f && p_width <= MAX_WIDTH && std::isfinite(p_period) &&
                    p_period >= MIN_PERIOD && p_period <= MAX_PERIOD && std::isfinite(p_on_frac) &&
                    p_on_frac >= 0.0f && p_on_frac <= 1.0f && std::isfinite(p_phase);
    if (!ok) zlog::warn("hazard", "laser gate: bad setup values replaced");
    // Each value is repaired by itself, so one bad argument leaves the others alone. Too large is
    // cut to the limit, while unusable gets the default: 5000 becomes 1000, but -3 becomes 12.
    width = std::isfinite(p_width) && p_width > 0.0f ? std::min(p_width, MAX_WIDTH) : 12.0f;
    // Must end up above zero, because _in_period divides by it. A period under the minimum takes
    // the default, so 0.05 gives 2.4 and not 0.1.
    period = std::isfinite(p_period) && p_period >= MIN_PERIOD ? std::min(p_period, MAX_PERIOD) : 2.4f;
    on_frac = std::isfinite(p_on_frac) ? std::clamp(p_on_frac, 0.0f, 1.0f) : 0.5f;
    phase = std::isfinite(p_phase) ? p_phase : 0.0f;
    color = p_color;
    // Made for this gate and not taken from the shared cache, since process keeps rewriting its
    // alpha. One material on all beams means one write blinks them together.
    beam_mat = std::make_shared<Material>();
    beam_mat->shading = Material::Shading::UNSHADED;
    beam_mat->transparent = true;
    beam_mat->casts_shadow = false;
    beam_mat->albedo = color;
    Props beam(Props::Options{.single = true});
    beam.box(glm::vec3(0.0f), {width, BEAM_SECTION, BEAM_SECTION}, glm::vec4(1.0f));
    const MeshPtr mesh = beam.mesh();
    if (heights.size() > static_cast<size_t>(MAX_BEAMS)) {
        zlog::warn("hazard", strf("laser gate: %zu beams asked, %d built", heights.size(), MAX_BEAMS));
        heights = heights.first(static_cast<size_t>(MAX_BEAMS));
    }
    for (const float h : heights) {
        if (!std::isfinite(h) || std::abs(h) > MAX_HEIGHT) {
            zlog::warn("hazard", "laser gate: a beam height is not a number, beam left out");
            continue;
        }
        auto* b = make_child<MeshInstance>(mesh, beam_mat, "beam");
        b->set_position({0.0f, h, 0.0f});
        b->set_casts_shadow(false);
        beams.emplace_back(b);
    }
    Props posts(Props::Options{.single = true});
    for (const float side : {-1.0f, 1.0f}) {
        // Half a post's thickness beyond the beam's end: at width 12 the centre is at 6.2 and the
        // inner face at 6.0, where the beam stops.
        posts.box({side * (width * 0.5f + 0.2f), 1.0f, 0.0f}, {0.4f, 2.0f, 0.4f}, glm::vec4(1.0f));
    }
    hazard_parts::commit_part(posts, *this, POST_COLOR);
    // The beams' heights do not matter: the box covers the racers' height either way.
    area = add_area_box(*this, {width * 0.5f, AREA_HALF_H, AREA_HALF_D}, {0.0f, AREA_HALF_H, 0.0f});
    if (Area* a = area.get()) hazard_parts::count_racers(*a, _racers_in);
    clock = 0.0;
    process(0.0);
}

double LaserGate::_in_period(double t) const {
    // A floored remainder, so a negative phase still cycles forward.
    const double u = t + phase;
    // With period 2.4, u = 5.0 gives 5.0 - 2 * 2.4 = 0.2, and u = -0.5 gives -0.5 + 2.4 = 1.9.
    return u - period * std::floor(u / period);
}

bool LaserGate::is_on(double t) const { return _in_period(t) < static_cast<double>(period) * on_frac; }

float LaserGate::beam_alpha(double t) const {
    if (is_on(t)) return ALPHA_ON;
    // At period 2.4 the warning shows from 2.0 on. An off time shorter than WARN_BEFORE is spent
    // wholly in the warning alpha.
    return period - _in_period(t) <= WARN_BEFORE ? ALPHA_WARN : ALPHA_OFF;
}

void LaserGate::net_set(float v) {
    if (auto t = hazard_parts::net_clock(v)) clock = *t;
}

void LaserGate::physics_process(double delta) {
    // Comes before the early returns, so the blink goes on while the gate is empty.
    clock += delta;
    if (_racers_in == 0) return;
    Area* a = area.get();
    if (!a || !is_on(clock)) return;
    for (Node* body : a->overlapping_bodies()) {
        Racer* r = racer_of(body);
        if (!r || r->stun > 0.0f) continue;
        r->knock({rand_range(-1.5f, 1.5f), KNOCK_UP, KNOCK_BACK});
    }
}

// Every peer, from the clock: on a client the last snapshot's clock keeps the blink going.
void LaserGate::process(double /*delta*/) {
    if (beam_mat) beam_mat->albedo.a = beam_alpha(clock);
}

bool LaserGate::danger(float /*x*/, float t0, float t1) const {
    // x is ignored because the beams span the full width. The times count from now, hence clock +
    // t; a window of 0 to 0.5 is tested at 11 points.
    return hazard_parts::any_sample(t0, t1, 0.05, [&](double t) { return is_on(clock + t); });
}
