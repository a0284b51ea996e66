#include "levels/party/wave/level_wave.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/render/environment.h"
#include "engine/render/world_environment.h"
#include "hazards/block_wave.h"
#include "hazards/hazard_env.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/wave/wave_brain.h"
#include "round/controller/round_controller.h"
#include "round/services/sound_sink.h"

namespace {


}  // namespace

void LevelWave::build() {
    apply_row(ID);
    ArenaParts::sea(*this);
    box({0.0f, 0.0f}, 0.0f, {2.0f * HALF, 1.0f, 2.0f * HALF}, C_SAND);
    ArenaParts::spawn_circle(*this, 3.0f, 0.5f, 0.3f);
    _scenery();
}

void LevelWave::physics_process(double delta) {
    Main* m = main();
    if (!m || !m->running()) return;
    _t += delta;
    _next -= delta;
    if (_next <= 0.0) {
        const double k = ArenaParts::ramp(_t, round_time);
        _next = ArenaParts::lerp(4.0, 2.4, k);
        _new_wave();
    }
    // A wave past the far edge is gone even before the tree frees it.
    std::erase_if(waves, [](const NodeRef<BlockWave>& w) { return !w.get() || w.get()->is_queued_for_deletion(); });
}

std::vector<int> LevelWave::_lane_types(double k) {
    Random& rng = *context().rng;
    _n += 1;
    const double p_high = _n <= 2 ? 0.0 : ArenaParts::lerp(0.2, 0.5, k);
    std::vector<int> types(LANES);
    for (int& t : types) {
        const double x = rng.randf();
        t = x < p_high ? BlockWave::HIGH : x < p_high + 0.45 ? BlockWave::LOW : BlockWave::OPEN;
    }
    // At least two lanes stay free of high blocks.
    auto free_lanes = [&types] { return std::count_if(types.begin(), types.end(), [](int t) { return t != BlockWave::HIGH; }); };
    while (free_lanes() < 2) {
        int& t = types[rng.below(LANES)];
        if (t == BlockWave::HIGH) t = BlockWave::LOW;
    }
    return types;
}

void LevelWave::_new_wave() {
    Random& rng = *context().rng;
    const double k = ArenaParts::ramp(_t, round_time);
    const std::vector<int> types = _lane_types(k);
    const int d = static_cast<int>(rng.below(4));
    const float speed = static_cast<float>(ArenaParts::lerp(3.8, 6.0, k) * rng.randf_range(0.9, 1.1));
    make_wave(d, types, speed);
    Value::Array list;
    for (int t : types) list.emplace_back(t);
    net_emit({Value("wave"), Value(d), Value(std::move(list)), Value(speed)});
}

BlockWave* LevelWave::make_wave(int d, const std::vector<int>& types, float speed) {
    auto* w = make_child<BlockWave>(HazardEnv::from(context()));
    w->set_position(glm::vec3(0.0f));
    w->setup(DIRS[static_cast<size_t>(d)], types, HALF, speed);
    waves.emplace_back(w);
    _play("door", -10.0f, 0.7f);
    return w;
}

void LevelWave::_play(std::string_view name, float db, float pitch) const {
    Main* m = main();
    if (m && m->services().sound) m->services().sound->play(name, db, pitch);
}

std::string LevelWave::status_text() const {
    if (_t < 6.0) return tr("Sari peste blocurile joase!");
    if (_t > 14.0 && _t < 18.0) return tr("Pe cele inalte le ocolesti!");
    return {};
}

Value LevelWave::net_level() const { return Value(Value::Array{Value(_t)}); }

void LevelWave::net_level_set(const Value& v) {
    const std::vector<double> n = ArenaParts::numbers(v);
    if (n.empty() || n[0] < 0.0 || n[0] > ArenaParts::MAX_CLOCK) return;
    _t = n[0];
}

void LevelWave::net_event(const Value::Array& args) {
    const std::string* tag = ArenaParts::tag(args);
    if (!tag || *tag != "wave" || args.size() < 4) return;
    const auto d = args[1].as_int();
    const auto speed = args[3].as_real();
    if (!d || *d < 0 || *d > 3 || !speed || *speed < MIN_SPEED || *speed > MAX_SPEED) return;
    const std::vector<double> codes = ArenaParts::numbers(args[2]);
    if (codes.size() != LANES) return;
    std::vector<int> types;
    for (double c : codes) {
        if (c != std::floor(c) || c < BlockWave::OPEN || c > BlockWave::HIGH) return;
        types.push_back(static_cast<int>(c));
    }
    make_wave(static_cast<int>(*d), types, static_cast<float>(*speed));
}

std::unique_ptr<Brain> LevelWave::make_brain(Main& m, double skill) { return std::make_unique<WaveBrain>(m, skill); }

std::unique_ptr<LevelBase> make_level_wave() { return std::make_unique<LevelWave>(); }
