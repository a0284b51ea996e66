#include "levels/courses/bear/bear_brain.h"

#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "levels/courses/bear/level_bear.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr double lerp(double a, double b, double s) { return a + (b - a) * s; }

// The stump crossing of the creek, where a bot that set off from standing would walk off an edge.
constexpr float CREEK_NEAR = -62.5f;
constexpr float CREEK_FAR = -76.5f;
constexpr float EDGE_AHEAD = 0.25f;
// A bot rarely reaches full speed on a stump; at this share a hop from an edge clears the 2 m gap
// and stays on the 2 m stump beyond.
constexpr float HOP_STICK = 0.72f;
constexpr float PROBE_UP = 0.6f;
constexpr float PROBE_DOWN = 3.0f;

}  // namespace

void BearBrain::update(Racer& racer, double delta) {
    BotBrain::update(racer, delta);
    const auto* bear = dynamic_cast<const LevelBear*>(main.level());
    if (!bear) return;
    Random& g = *main.services().rng;
    if (bear->state != _last_state) {
        if (bear->state == LevelBear::TURN) {
            _stop_in = lerp(0.55, 0.12, skill) + g.randf_range(0.0, 0.2);
            _greedy = g.randf() < lerp(0.35, 0.05, skill);
            if (_greedy) _stop_in += g.randf_range(0.2, 0.5);
        } else if (bear->state == LevelBear::SING) {
            _go_in = g.randf_range(0.05, 0.35);
        }
        _last_state = bear->state;
    }
    bool stop = false;
    if (bear->state == LevelBear::SING) {
        if (_go_in > 0.0) {
            stop = true;
            _go_in -= delta;
        }
    } else {
        _stop_in -= delta;
        stop = _stop_in <= 0.0;
    }
    if (!stop && !racer.finished) _stump_jump(racer, *bear);
    if (!stop || racer.finished) return;
    racer.move_input = glm::vec2(0.0f);
    racer.want_jump = false;
    racer.want_dive = false;
}

void BearBrain::_stump_jump(Racer& racer, const LevelBear& bear) {
    PhysicsWorld* world = main.services().physics;
    const glm::vec3 pos = racer.global_position();
    if (bear._cross != 2 || !world || pos.z > CREEK_NEAR || pos.z < CREEK_FAR) return;
    const float n = glm::length(racer.move_input);
    if (n > HOP_STICK) racer.move_input *= HOP_STICK / n;
    if (!racer.is_on_floor()) return;
    const glm::vec3 ahead = pos + glm::vec3(0.0f, 0.0f, -EDGE_AHEAD);
    const Node* self[] = {&racer};
    if (world->ray_blocked(ahead + glm::vec3(0.0f, PROBE_UP, 0.0f), ahead - glm::vec3(0.0f, PROBE_DOWN, 0.0f),
                           LAYER_WORLD, self))
        return;
    racer.want_jump = true;
}
