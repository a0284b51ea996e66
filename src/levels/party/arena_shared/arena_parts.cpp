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
        const float b = TAU * static_cast<float>(i) / 8.0f + phase;
        level.spawn_points.push_back({std::sin(b) * radius, y, std::cos(b) * radius});
    }
    level.cp(0.0f, {0.0f, 1.5f, 0.0f});
}

double ArenaParts::ramp(double t, double round_time) {
    if (!(round_time > 0.0)) return 0.0;
    return std::clamp(t / round_time, 0.0, 1.0);
}

std::vector<Racer*> ArenaParts::still_in(const Main& main) { return main._alive(); }

std::vector<double> ArenaParts::numbers(const Value& v) {
    std::vector<double> out;
    if (const Value::Floats* f = v.as_floats()) {
        for (float x : *f) {
            if (!std::isfinite(x)) return {};
            out.push_back(x);
        }
        return out;
    }
    const Value::Array* a = v.as_array();
    if (!a) return {};
    for (const Value& e : *a) {
        const std::optional<double> x = e.as_real();
        if (!x || !std::isfinite(*x)) return {};
        out.push_back(*x);
    }
    return out;
}

std::optional<std::vector<double>> ArenaParts::event_numbers(const Value::Array& args, size_t from, size_t count) {
    if (args.size() < from + count) return std::nullopt;
    std::vector<double> out;
    for (size_t i = from; i < from + count; ++i) {
        const std::optional<double> x = args[i].as_real();
        if (!x || !std::isfinite(*x)) return std::nullopt;
        out.push_back(*x);
    }
    return out;
}

const std::string* ArenaParts::tag(const Value::Array& args) { return args.empty() ? nullptr : args.front().as_text(); }
