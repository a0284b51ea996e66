// The log spawner, the "log" event and the two bot queries of the log-slope family.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "hazards/hazard_env.h"
#include "hazards/rolling_log.h"
#include "kit/prop_catalogue.h"
#include "levels/courses/logs/level_logs.h"
#include "round/level/level_events.h"

namespace {

// The racer's own climb toward a log, m/s.
constexpr float CLIMB = 6.0f;
// Widens a log's half length sideways in log_jump, and is also taken off the distance there so
// that the jump comes a little early.
constexpr float JUMP_MARGIN = 0.4f;
constexpr float JUMP_BEHIND = -0.3f;
constexpr float JUMP_AHEAD = 6.0f;
constexpr float BIG_MARGIN = 0.6f;
constexpr float BIG_BEHIND = -0.5f;
constexpr float BIG_AHEAD = 14.0f;
// Bounds for event values; far beyond anything a family member draws.
constexpr float MAX_X = 50.0f;
// The radius and half length must also be above zero, while a speed of zero passes.
constexpr float MAX_R = 5.0f;
constexpr float MAX_HALF = 20.0f;
constexpr float MAX_SPEED = 60.0f;

// The reference can go null, and a log queued for deletion can still be reachable, so both cases
// count as gone.
bool live(const NodeRef<RollingLog>& ref) {
    const RollingLog* log = ref.get();
    return log && !log->is_queued_for_deletion();
}

}  // namespace

// Counts each slope's timer down and starts at most one log per slope and step. The timer is then
// set afresh, not carried over: with `every` at 2 the next log follows after 1.5 to 2.5 seconds.
void LevelLogs::physics_process(double delta) {
    const float dt = static_cast<float>(delta);
    for (size_t i = 0; i < slopes.size(); ++i) {
        Slope& s = slopes[i];
        s.t -= dt;
        if (s.t > 0.0f) continue;
        s.t = s.every * _rand(0.75f, 1.25f);
        _spawn_log(static_cast<int>(i));
    }
    std::erase_if(logs, [](const NodeRef<RollingLog>& ref) { return !live(ref); });
}

// One draw k picks among three kinds. With `big` at 0.3, k below 0.3 gives a big half-width log, k
// from 0.3 to 0.7 a small half-width one, and the rest a small log across the track. A half-width
// log at x 3.5 with half length 3.2 covers 0.3 to 6.7, so the other lane stays open.
void LevelLogs::_spawn_log(int si) {
    const Slope& s = slopes[static_cast<size_t>(si)];
    const float k = _rand(0.0f, 1.0f);
    float r = SMALL_R;
    float half = WIDTH * 0.5f - 0.3f;
    float x = 0.0f;
    if (k < s.big + 0.4f) {
        r = k < s.big ? BIG_R : SMALL_R;
        half = WIDTH * 0.25f - 0.3f;
        x = _rand(0.0f, 1.0f) < 0.5f ? 3.5f : -3.5f;
    }
    const float speed = s.speed * _rand(0.9f, 1.1f);
    _make_log(si, x, r, half, speed);
    // Sends the values already drawn, so that a client repeats this log without drawing. Their
    // order must match LOG_ARGS and _on_log.
    net_emit({Value("log"), Value(si), Value(x), Value(r), Value(half), Value(speed)});
}

// A true result is what allows _make_log to index `slopes` with si.
bool LevelLogs::_log_values_ok(int si, float x, float r, float half, float speed) const {
    const auto finite = [](float v) { return std::isfinite(v); };
    return si >= 0 && static_cast<size_t>(si) < slopes.size() && finite(x) && finite(r) && finite(half) &&
           finite(speed) && std::abs(x) <= MAX_X && r > 0.0f && r <= MAX_R && half > 0.0f && half <= MAX_HALF &&
           speed >= 0.0f && speed <= MAX_SPEED;
}

void LevelLogs::_track(RollingLog* log) {
    if (log) logs.emplace_back(log);
}

// Both the host's spawner and the clients' event end here, so a log is built the same way on each
// side.
void LevelLogs::_make_log(int si, float x, float r, float half, float speed) {
    if (!_log_values_ok(si, x, r, half, speed)) {
        zlog::warn("level", "log: values out of range dropped");
        return;
    }
    const Slope& s = slopes[static_cast<size_t>(si)];
    auto* log = make_child<RollingLog>(HazardEnv::from(context()));
    // Lifting the centre by r along the slope's normal rests the log's surface on the upper edge
    // instead of sinking its axis into it.
    log->set_position(glm::vec3(x, s.y1, s.z1) + r * s.n);
    log->setup(r, half, speed, s.down, s.len, r > BIG_FROM ? prop_kit::darkened(C_LOG, 0.15f) : C_LOG);
    _track(log);
}

void LevelLogs::net_event(const Value::Array& args) {
    static const LevelEvents<LevelLogs> EVENTS(
        ID, {{"log", std::vector<EventArg>(std::begin(LOG_ARGS), std::end(LOG_ARGS)), &LevelLogs::_on_log}});
    EVENTS.dispatch(*this, args);
}

void LevelLogs::_on_log(const EventValues& e) { _make_log(e.whole(0), e.num(1), e.num(2), e.num(3), e.num(4)); }

// Racers climb toward negative z, so a positive dz means the log is still ahead.
bool LevelLogs::log_jump(glm::vec3 pos, float lookahead) const {
    for (const NodeRef<RollingLog>& ref : logs) {
        const RollingLog* log = ref.get();
        if (!log || log->radius > BIG_FROM || log->travel <= 0.0f) continue;
        const glm::vec3 at = log->global_position();
        if (std::abs(at.x - pos.x) > log->half_len + JUMP_MARGIN) continue;
        const float dz = pos.z - at.z;
        if (dz < JUMP_BEHIND || dz > JUMP_AHEAD) continue;
        // Time until contact from the closing speed. A log 4 m ahead with radius 0.45 and speed 5
        // gives (4 - 0.45 - 0.4) / 11, about 0.29 s. A log already touching gives a negative time,
        // which also passes for a positive lookahead.
        const float t = (dz - log->radius - JUMP_MARGIN) / (log->speed + CLIMB);
        if (t < lookahead) return true;
    }
    return false;
}

// Returns the x of the first match in list order, which need not be the nearest log.
std::optional<float> LevelLogs::big_log_ahead(glm::vec3 pos) const {
    for (const NodeRef<RollingLog>& ref : logs) {
        const RollingLog* log = ref.get();
        if (!log || log->radius < BIG_FROM || log->travel <= 0.0f) continue;
        const glm::vec3 at = log->global_position();
        if (std::abs(at.x - pos.x) > log->half_len + BIG_MARGIN) continue;
        const float dz = pos.z - at.z;
        if (dz > BIG_BEHIND && dz < BIG_AHEAD) return at.x;
    }
    return std::nullopt;
}

std::vector<LevelLogs::SpanRow> LevelLogs::_logs_spans() const {
    std::vector<SpanRow> out;
    // This floor and the last one are fixed numbers, so they do not follow a change to the slopes
    // between them.
    out.push_back({4.0f, -18.0f, 0.0f, 0.0f});
    for (size_t i = 0; i < slopes.size(); ++i) {
        const Slope& s = slopes[i];
        out.push_back({s.z0, s.z1, s.y0, s.y1});
        // Each slope but the last ends on a flat floor of ten metres.
        if (i + 1 < slopes.size()) out.push_back({s.z1, s.z1 - 10.0f, s.y1, s.y1});
    }
    out.push_back({-292.0f, -318.0f, 40.0f, 40.0f});
    return out;
}
