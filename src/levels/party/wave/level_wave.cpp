/*
 * Launches block waves on a clock at shrinking intervals and announces each one over the net.
 * _new_wave draws the side, lanes and speed, builds the wave with make_wave and emits the same
 * values. A received event passes the range table in net_event and reaches make_wave through
 * _on_wave, so the receiver repeats the wave without drawing anything.
 */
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
    if (!ArenaParts::run_clock(*this, _t, delta)) return;
    if (ArenaParts::due(_next, delta)) {
        const double k = ArenaParts::ramp(_t, round_time);
        // The gap shrinks with the ramp: 4 seconds at 0, 3.2 at 0.5 and 2.4 at 1.
        _next = ArenaParts::lerp(4.0, 2.4, k);
        _new_wave();
    }
    // A wave past the far edge is gone even before the tree frees it.
    std::erase_if(waves, [](const NodeRef<BlockWave>& w) { return !w.get() || w.get()->is_queued_for_deletion(); });
}

std::vector<int> LevelWave::_lane_types(double k) {
    Random& rng = *context().rng;
    _n += 1;
    // The first two waves have no high blocks, so _n must be raised before this test. At k 0.5 the
    // high share is 0.35: a draw of 0.6 gives a low block and 0.9 an open lane.
    const double p_high = _n <= 2 ? 0.0 : ArenaParts::lerp(0.2, 0.5, k);
    std::vector<int> types(LANES);
    for (int& t : types) {
        const double x = rng.randf();
        t = x < p_high ? BlockWave::HIGH : x < p_high + 0.45 ? BlockWave::LOW : BlockWave::OPEN;
    }
    // At least two lanes stay free of high blocks.
    auto free_lanes = [&types] { return std::count_if(types.begin(), types.end(), [](int t) { return t != BlockWave::HIGH; }); };
    // A pick that lands on a lane already free changes nothing and the loop draws again; it can
    // end only because LANES is at least 2.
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
    // Drawn speeds run from 3.42 to 6.6, inside the MIN_SPEED to MAX_SPEED range that net_event
    // accepts. Raising them past it would break the announced wave.
    const float speed = static_cast<float>(ArenaParts::lerp(3.8, 6.0, k) * rng.randf_range(0.9, 1.1));
    make_wave(d, types, speed);
    Value::Array list;
    for (int t : types) list.emplace_back(t);
    net_emit({Value("wave"), Value(d), Value(std::move(list)), Value(speed)});
}

// d indexes DIRS unchecked, so it must be 0 to 3; the draw and the event table both keep to that.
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
    static constexpr EventArg LEVEL[] = {ArenaParts::CLOCK};
    // A value that does not pass leaves the clock as it was. Only _t is carried, not _n or _next.
    if (const auto n = level_events::numbers(v, LEVEL)) _t = (*n)[0];
}

void LevelWave::net_event(const Value::Array& args) {
    static const LevelEvents<LevelWave> EVENTS(
        ID, {{"wave",
              {{.min = 0.0, .max = 3.0, .whole = true},
               {.min = BlockWave::OPEN, .max = BlockWave::HIGH, .whole = true, .list = LANES},
               {.min = MIN_SPEED, .max = MAX_SPEED}},
              &LevelWave::_on_wave}});
    EVENTS.dispatch(*this, args);
}

void LevelWave::_on_wave(const EventValues& e) { make_wave(e.whole(0), e.wholes(1), e.num(2)); }

std::unique_ptr<Brain> LevelWave::make_brain(Main& m, double skill) {
    return std::make_unique<WaveBrain>(m, *this, skill);
}

std::unique_ptr<LevelBase> make_level_wave() { return std::make_unique<LevelWave>(); }
