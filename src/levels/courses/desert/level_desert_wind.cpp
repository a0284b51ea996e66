// The sandstorm: the wind clock, its direction test with the toast, the push on the host, the
// client's clock between snapshots and the flags that follow the wind on every peer.
#include <cmath>
#include <numbers>

#include "engine/core/node3d.h"
#include "levels/courses/desert/level_desert.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TOAST_PAD = 2.0f;

}  // namespace

int LevelDesert::wind_now(double t) { return std::sin(WIND_RATE * t) >= 0.0 ? 1 : -1; }

int LevelDesert::_wind_zone(float z, float pad) {
    for (size_t i = 0; i < WIND_Z.size(); ++i) {
        if (z < WIND_Z[i].z0 + 2.0f * pad && z > WIND_Z[i].z1 - pad) return static_cast<int>(i);
    }
    return -1;
}

void LevelDesert::net_client() {
    LevelBase::net_client();
    _client = true;
}

Value LevelDesert::net_level() const { return Value(Value::Array{Value(_t)}); }

void LevelDesert::net_level_set(const Value& v) {
    const Value::Array* a = v.as_array();
    if (!a || a->empty()) return;
    const std::optional<double> t = (*a)[0].as_real();
    if (!t || !std::isfinite(*t) || *t < 0.0 || *t > NET_T_MAX) return;
    // A late snapshot would turn the wind back and forth again: the clock waits at the change.
    if (*t < _t && wind_now(*t) != wind_now(_t)) return;
    _t = *t;
}

void LevelDesert::physics_process(double delta) {
    Main* m = main();
    if (!m || !m->running() || !std::isfinite(delta) || delta < 0.0) return;
    _t = std::min(_t + delta, NET_T_MAX);
    wind_test();
    push_racers();
}

void LevelDesert::process(double delta) {
    if (!std::isfinite(delta) || delta < 0.0) return;
    if (_client) {
        _t = std::min(_t + delta, NET_T_MAX);
        const Main* m = main();
        if (m && m->running()) wind_test();
    }
    turn_flags(delta);
}

void LevelDesert::wind_test() {
    const int now = wind_now(_t);
    if (now == _wind_dir) return;
    _wind_dir = now;
    Main* m = main();
    const Racer* p = m ? m->player() : nullptr;
    if (!p || _wind_zone(p->global_position().z, TOAST_PAD) < 0) return;
    std::string text = tr("Furtuna de nisip: vant spre %s!");
    const std::string side = tr(now > 0 ? "dreapta" : "stanga");
    // A translation without the mark keeps its own wording.
    if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, side);
    m->toast(text);
}

void LevelDesert::push_racers() {
    const Main* m = main();
    if (!m) return;
    const float dir = static_cast<float>(wind_now(_t));
    for (Racer* r : m->racers()) {
        if (!r || r->out || r->finished || !r->is_on_floor()) continue;
        const int zone = _wind_zone(r->global_position().z, 0.0f);
        if (zone < 0) continue;
        r->ext_vel.x += dir * WIND[static_cast<size_t>(zone)];
    }
}

void LevelDesert::turn_flags(double delta) {
    const float target = wind_now(_t) > 0 ? 0.0f : PI;
    const float share = std::min(1.0f, FLAG_TURN * static_cast<float>(delta));
    for (const NodeRef<Node3D>& ref : flags) {
        Node3D* f = ref.get();
        if (!f) continue;
        glm::vec3 r = f->rotation();
        r.y += std::remainder(target - r.y, 2.0f * PI) * share;
        f->set_rotation(r);
    }
}
