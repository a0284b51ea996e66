// Snowballs and candy-cane logs on the slopes, and the gift boxes of the drop zones: chosen on the
// host, made on every peer from the "log" and "gift" events.
#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bomb.h"
#include "hazards/boulder.h"
#include "hazards/hazard_env.h"
#include "hazards/hazard_parts.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/xmas/level_xmas.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float RING_EVERY = 0.7f;
constexpr float RING_WIDTH = 0.24f;
constexpr float RING_GROW = 1.03f;
constexpr float AIM_AHEAD = 3.0f;
// The second drop zone's floor starts where the first lap ends.
constexpr float LAP_END = -134.0f;
constexpr float MAX_GIFT_X = 6.0f;  // the drop floor is 12 m wide
constexpr float MAX_GIFT_DELAY = 5.0f;

}  // namespace

void LevelXmas::physics_process(double delta) {
    _drop_gifts(static_cast<float>(delta));
    LevelLogs::physics_process(delta);
}

void LevelXmas::net_client() {
    LevelLogs::net_client();
    _client = true;
}

void LevelXmas::_spawn_log(int si) {
    const Slope& s = slopes[static_cast<size_t>(si)];
    const float speed = s.speed * _rand(0.9f, 1.1f);
    if (_rand(0.0f, 1.0f) < s.big) {
        const float r = _rand(0.85f, 1.05f);
        const float x = _rand(-5.5f, 5.5f);
        _make_log(si, x, r, 0.8f * r, speed);
        net_emit({Value("log"), Value(si), Value(x), Value(r), Value(0.8f * r), Value(speed)});
        return;
    }
    float half = WIDTH * 0.5f - 0.3f;
    float x = 0.0f;
    if (_rand(0.0f, 1.0f) < 0.5f) {
        half = WIDTH * 0.25f - 0.3f;
        x = _rand(0.0f, 1.0f) < 0.5f ? 3.5f : -3.5f;
    }
    _make_log(si, x, CANE_R, half, speed);
    net_emit({Value("log"), Value(si), Value(x), Value(CANE_R), Value(half), Value(speed)});
}

void LevelXmas::_make_log(int si, float x, float r, float half, float speed) {
    if (!_log_values_ok(si, x, r, half, speed)) {
        zlog::warn("level", "snowball: values out of range dropped");
        return;
    }
    const Slope& s = slopes[static_cast<size_t>(si)];
    const HazardEnv env = HazardEnv::from(context());
    const glm::vec3 at = glm::vec3(x, s.y1, s.z1) + r * s.n;
    if (r > BIG_FROM) {
        auto* b = make_child<Boulder>(env);
        b->set_position(at);
        b->setup(r, half, speed, s.down, s.len, C_SNOW);
        // A snowball has no darker band: the boulder's spot is its roll's last part.
        if (Node3D* roll = b->roll.get(); roll && !roll->children().empty()) {
            if (auto* spot = dynamic_cast<Node3D*>(roll->children().back().get())) spot->set_visible(false);
        }
        _track(b);
        return;
    }
    auto* log = make_child<RollingLog>(env);
    log->set_position(at);
    log->setup(r, half, speed, s.down, s.len, C_RED);
    _add_rings(*log, half, r);
    _track(log);
}

void LevelXmas::_add_rings(RollingLog& log, float half, float r) {
    Node3D* roll = log.roll.get();
    if (!roll) return;
    const HazardEnv env = HazardEnv::from(context());
    MeshPtr mesh;
    if (context().decor_off) {
        mesh = std::make_shared<const Mesh>();
    } else {
        // One mesh per shape for the whole run: a slope starts a log about once a second.
        mesh = hazard_parts::cached_mesh(env, strf("cane_%.2f_%.2f", half, r), [&] {
            Props p(Props::Options{.single = true});
            const int n = static_cast<int>(std::floor(2.0f * half / RING_EVERY));
            const float step = n > 0 ? 2.0f * half / static_cast<float>(n) : 0.0f;
            for (int k = 0; k < n; ++k) {
                const float cx = -half + (static_cast<float>(k) + 0.5f) * step;
                // The cylinder's axis turned from up onto +x, its foot half a width before the centre.
                p.cyl({cx - RING_WIDTH * 0.5f, 0.0f, 0.0f}, RING_GROW * r, RING_GROW * r, RING_WIDTH, WHITE, 10,
                      {0.0f, 0.0f, -0.5f * prop_kit::PI});
            }
            MeshPtr m = p.mesh();
            return m ? m : std::make_shared<const Mesh>();
        });
    }
    roll->make_child<MeshInstance>(mesh, hazard_parts::shared_mat(env, WHITE), "rings");
}

float LevelXmas::gift_base(float z) { return z > LAP_END ? 5.0f : 10.0f; }

void LevelXmas::_drop_gifts(float dt) {
    Main* m = main();
    if (!m || !m->running()) return;
    _drop_t -= dt;
    if (_drop_t > 0.0f) return;
    _drop_t = _rand(0.35f, 0.6f);
    Random* rng = context().rng;
    for (size_t zone = 0; zone < DROP_Z.size(); ++zone) {
        const float upper = DROP_Z[zone][0];
        const float lower = DROP_Z[zone][1];
        if (zone == 0 && _rand(0.0f, 1.0f) < 0.35f) continue;
        float x = _rand(-4.5f, 4.5f);
        float z = _rand(lower + 1.0f, upper - 1.0f);
        const std::vector<Racer*>& racers = m->racers();
        if (_rand(0.0f, 1.0f) < 0.3f && !racers.empty()) {
            const uint32_t i = rng ? rng->below(static_cast<uint32_t>(racers.size())) : 0u;
            const Racer* r = racers[i];
            const glm::vec3 at = r ? r->global_position() : glm::vec3(0.0f);
            if (r && at.z > lower && at.z < upper) {
                x = std::clamp(at.x, -MAX_GIFT_X, MAX_GIFT_X);
                // Aimed ahead of the racer but kept on this zone's floor: past its end the gift
                // would come down in the air over the next slope.
                z = std::max(at.z - AIM_AHEAD, lower + 1.0f);
            }
        }
        const int c = rng ? static_cast<int>(rng->randi_range(0, static_cast<int64_t>(GIFTS.size()) - 1)) : 0;
        const float delay = _rand(1.1f, 1.5f);
        _gift(x, z, delay, c);
        net_emit({Value("gift"), Value(x), Value(z), Value(delay), Value(c)});
    }
}

void LevelXmas::_gift(float x, float z, float delay, int c) {
    const auto in_zone = [z](const std::array<float, 2>& d) { return z <= d[0] && z >= d[1]; };
    const bool ok = std::isfinite(x) && std::abs(x) <= MAX_GIFT_X && std::isfinite(z) &&
                    std::any_of(DROP_Z.begin(), DROP_Z.end(), in_zone) && std::isfinite(delay) && delay >= 0.0f &&
                    delay <= MAX_GIFT_DELAY && c >= 0 && static_cast<size_t>(c) < GIFTS.size();
    if (!ok) {
        zlog::warn("level", "gift: values out of range dropped");
        return;
    }
    auto* b = make_child<Bomb>(HazardEnv::from(context()));
    b->set_position({x, gift_base(z), z});
    // On a client the gift is a picture: only the host flattens.
    b->setup(delay, !_client, false, GIFTS[static_cast<size_t>(c)]);
}

void LevelXmas::net_event(const Value::Array& args) {
    static constexpr EventArg GIFT[] = {{}, {}, {}, {.min = 0.0, .max = GIFTS.size() - 1.0, .whole = true}};
    static const LevelEvents<LevelXmas> EVENTS(
        ID, {{"gift", std::vector<EventArg>(std::begin(GIFT), std::end(GIFT)), &LevelXmas::_on_gift},
             {"log", std::vector<EventArg>(std::begin(LOG_ARGS), std::end(LOG_ARGS)), &LevelXmas::_on_log}});
    EVENTS.dispatch(*this, args);
}

void LevelXmas::_on_gift(const EventValues& e) { _gift(e.num(0), e.num(1), e.num(2), e.whole(3)); }
