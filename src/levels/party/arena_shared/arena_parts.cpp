/*
 * Stateless helpers for arena levels: each works on the level or the timer handed in, so clocks
 * and countdowns stay with the caller.
 */
#include "levels/party/arena_shared/arena_parts.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_instance.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

void ArenaParts::sea(LevelBase& level) {
    Node3D* holder = level.box({0.0f, 0.0f}, SEA_TOP, {SEA_SIZE, 1.0f, SEA_SIZE}, C_SEA, false);
    // The sea shows flat, whatever the light.
    if (auto* mesh = dynamic_cast<MeshInstance*>(holder->child(0))) mesh->set_material(level.glow(C_SEA));
}

void ArenaParts::spawn_circle(LevelBase& level, float radius, float y, float phase) {
    constexpr float TAU = 6.2831853f;
    for (int i = 0; i < 8; ++i) {
        // Points lie 45° apart, and bearing 0 is on +z, since sin feeds x and cos feeds z.
        const float b = TAU * static_cast<float>(i) / 8.0f + phase;
        level.spawn_points.push_back({std::sin(b) * radius, y, std::cos(b) * radius});
    }
    level.cp(0.0f, {0.0f, 1.5f, 0.0f});
}

bool ArenaParts::running(const LevelBase& level) {
    const Main* m = level.main();
    return m && m->running();
}

bool ArenaParts::run_clock(const LevelBase& level, double& t, double delta) {
    if (!running(level)) return false;
    t += delta;
    return true;
}

bool ArenaParts::due(double& left, double delta) {
    // left goes on below zero and stays due until the caller sets it anew.
    left -= delta;
    return left <= 0.0;
}

double ArenaParts::ramp(double t, double round_time) {
    // Written as a negation so that a NaN length, like zero or a negative one, gives 0 instead of
    // reaching the division.
    if (!(round_time > 0.0)) return 0.0;
    return std::clamp(t / round_time, 0.0, 1.0);
}

std::vector<Racer*> ArenaParts::still_in(const Main& main) { return main._alive(); }

