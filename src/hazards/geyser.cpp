/*
 * Drives a row of vents that idle, warn and erupt, each on its own period and offset. `vent_phase`
 * works the state out from the time alone, and knocks, visuals and the bots' look-ahead all ask it
 * with the same `clock`, so they agree. Setting that clock from a snapshot is therefore enough to
 * bring the whole row into step.
 */
#include "hazards/geyser.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "round/racer/racer.h"

namespace {

constexpr float PLUME_H = 3.6f;
constexpr float AREA_H = 3.0f;
constexpr float MIN_PERIOD = 0.1f;
constexpr float STEAM_ALPHA = 0.75f;
constexpr glm::vec3 KNOCK{0.0f, 10.0f, 2.5f};

glm::vec4 mix4(glm::vec4 a, glm::vec4 b, float t) { return a + (b - a) * t; }

}  // namespace

void Geyser::setup(std::span<const float> xs, std::span<const float> periods, std::span<const float> phases,
                   bool p_steam, const glm::vec4* p_hot) {
    set_display_only(true);  // the frame update only shows the plumes and tints the discs
    steam = p_steam;
    if (p_hot) hot = *p_hot;
    // The shortest list sets the number of vents, so no index runs past any of the three.
    const size_t n = std::min({xs.size(), periods.size(), phases.size()});
    if (n != xs.size() || n != periods.size() || n != phases.size())
        zlog::warn("hazard", "geyser: vent lists differ in length, extra entries dropped");
    vents.reserve(n);
    for (size_t i = 0; i < n; ++i) _add_vent(xs[i], periods[i], phases[i]);
}

void Geyser::_add_vent(float x, float period, float phase) {
    Vent v;
    const bool ok = std::isfinite(x) && std::isfinite(period) && period >= MIN_PERIOD && std::isfinite(phase);
    if (!ok) zlog::warn("hazard", "geyser: bad vent values replaced");
    v.x = std::isfinite(x) ? x : 0.0f;
    // Values are replaced one by one. The minimum keeps `vent_phase` from dividing by zero; a
    // period below WARN + ERUPT = 2 s is accepted but leaves no idle time.
    v.period = std::isfinite(period) && period >= MIN_PERIOD ? period : 4.0f;
    v.phase = std::isfinite(phase) ? phase : 0.0f;
    Props disc(Props::Options{.single = true});
    disc.cyl({v.x, 0.0f, 0.0f}, R, R, 0.06f, glm::vec4(1.0f), 12);
    v.disc = hazard_parts::commit_part(disc, *this, _base_color());
    Props plume(Props::Options{.single = true});
    // Built around its own origin and then moved to the vent, so that the flicker scaling in
    // `process` widens it in place instead of shifting it sideways. The disc is never scaled and
    // can carry its x in the mesh.
    plume.cyl({0.0f, -PLUME_H * 0.5f, 0.0f}, R, 0.35f, PLUME_H, glm::vec4(1.0f), 10);
    glm::vec4 plume_color = hot;
    if (steam) plume_color.a = STEAM_ALPHA;
    if (MeshInstance* p = hazard_parts::commit_part(plume, *this, plume_color, true)) {
        p->own_material().transparent = steam;
        p->set_position({v.x, PLUME_H * 0.5f, 0.0f});
        p->hide();
        v.plume = p;
    }
    v.area = add_area_cylinder(*this, R, AREA_H, {v.x, AREA_H * 0.5f, 0.0f});
    vents.push_back(std::move(v));
}

glm::vec4 Geyser::_base_color() const {
    if (!steam) return DISC_COLOR;
    return {hot.r * 0.55f, hot.g * 0.55f, hot.b * 0.55f, hot.a};
}

Geyser::Phase Geyser::vent_phase(const Vent& v, double t) const {
    // A floored remainder, so a negative phase still cycles forward.
    const double u = t + v.phase;
    // For a period of 4 s the vent idles up to 2 s, warns up to 2.9 s and erupts until 4 s. With
    // phase -1 at t = 0, u = -1 and the floor is -1, so s = 3: erupting.
    const double s = u - v.period * std::floor(u / v.period);
    if (s >= v.period - ERUPT) return Phase::ERUPTING;
    if (s >= v.period - ERUPT - WARN) return Phase::WARNING;
    return Phase::IDLE;
}

void Geyser::net_set(float v) {
    if (auto t = hazard_parts::net_clock(v)) clock = *t;
}

void Geyser::physics_process(double delta) {
    clock += delta;
    for (const Vent& v : vents) {
        Area* a = v.area.get();
        if (!a || vent_phase(v, clock) != Phase::ERUPTING) continue;
        for (Node* body : a->overlapping_bodies()) {
            Racer* r = racer_of(body);
            // An eruption lasts many steps; leaving stunned racers out keeps it from launching the
            // same one on each of them.
            if (!r || r->stun > 0.0f) continue;
            // Up and back towards +z, with a random sideways push of up to 2 either way.
            r->knock({rand_range(-2.0f, 2.0f), KNOCK.y, KNOCK.z});
            if (!steam) r->effect(Racer::FX_FIRE);
        }
    }
}

void Geyser::process(double delta) {
    _display_t += delta;
    // Flicker and blinking run on display time, while the phase comes from `clock`, so a clock set
    // by a snapshot doesn't make them jump.
    const double tau = _display_t;
    for (const Vent& v : vents) {
        const Phase ph = vent_phase(v, clock);
        if (MeshInstance* p = v.plume.get()) {
            p->set_visible(ph == Phase::ERUPTING);
            // The width swings between 0.65 and 1.05 of full size. Adding x puts neighbouring
            // plumes out of step.
            const float f = 0.85f + 0.2f * static_cast<float>(std::sin(25.0 * tau + v.x));
            p->set_scale({f, 1.0f, f});
        }
        MeshInstance* d = v.disc.get();
        if (!d) continue;
        glm::vec4 c = _base_color();
        // The sine is mapped to 0 to 1, so the disc blinks between its base colour and the hot
        // one.
        if (ph == Phase::WARNING) c = mix4(c, hot, 0.5f + 0.5f * static_cast<float>(std::sin(30.0 * tau)));
        if (ph == Phase::ERUPTING) c = hot;
        d->own_material().albedo = c;
    }
}

bool Geyser::danger(float x, float t0, float t1) const {
    const float ox = global_position().x;
    for (const Vent& v : vents) {
        if (std::abs(ox + v.x - x) > DANGER_REACH) continue;
        // Warning counts as danger too, which makes the unsafe stretch 2 s long, far wider than
        // the 0.1 s sampling step.
        const bool hit = hazard_parts::any_sample(t0, t1, 0.1,
                                                  [&](double t) { return vent_phase(v, clock + t) != Phase::IDLE; });
        // A quiet vent doesn't settle the answer, since a neighbour within reach may still erupt.
        if (hit) return true;
    }
    return false;
}
