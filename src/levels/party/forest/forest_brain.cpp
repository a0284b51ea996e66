/*
 * Steers a racer by writing its move_input and, at times, want_dive. Each update runs down the
 * timers, checks whether the hawk is after this racer, picks a goal (home or a hiding spot) and
 * lets snake avoidance replace that goal unless a tree is chosen. The tree and the dive attempt
 * are remembered for one hunt, the snake draws for one notice period.
 */
#include "levels/party/forest/forest_brain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "hazards/hawk.h"
#include "hazards/snake.h"
#include "levels/party/arena_bot/bot_ground.h"
#include "levels/party/forest/forest_arena.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

using bot_ground::flat;
using bot_ground::unit;

constexpr double TAU = 2.0 * std::numbers::pi;
// A tree nearer than this to the racer gives no side to stand on.
constexpr float ON_TRUNK = 0.1f;
constexpr float FLEE_MIN = 0.01f;
constexpr float STICK_MIN = 0.3f;
constexpr float FULL_BEYOND = 2.0f;
constexpr float SLOW = 0.5f;
constexpr float HEAD_AWAY = 0.5f;

}  // namespace

double ForestBrain::_draw(double a, double b) const { return bot_ground::draw(main.services().rng, a, b); }

void ForestBrain::_pick_home() {
    const double a = _draw(0.0, TAU);
    const double d = _draw(1.0, static_cast<double>(arena.island_r()) - 3.0);
    home = glm::vec3(static_cast<float>(std::sin(a)), 0.0f, static_cast<float>(std::cos(a))) * static_cast<float>(d);
    _home_t = _draw(HOME_MIN, HOME_MAX);
}

bool ForestBrain::_hunted(const Racer& racer) const {
    const Hawk* h = arena.hawk_view();
    if (!h || h->target.get() != &racer) return false;
    return h->state == Hawk::State::MARK || h->state == Hawk::State::LOCK;
}

glm::vec3 ForestBrain::_hiding_spot(glm::vec3 tree, glm::vec3 pos) const {
    const glm::vec3 side = flat(pos - tree);
    const float l = glm::length(side);
    // On the trunk's axis the direction would be a division by almost zero, so +x stands in.
    const glm::vec3 dir = l < ON_TRUNK ? glm::vec3(1.0f, 0.0f, 0.0f) : side / l;
    return flat(tree) + dir * HIDE_OFF;
}

void ForestBrain::_choose_tree(glm::vec3 pos) {
    // Skill 0.8 gives a chance of 0.86. A failed draw leaves _hide empty, so update() asks again
    // on its next call: low skill delays the choice more than it prevents it.
    if (!_chance(std::lerp(0.5, 0.95, skill))) return;
    const glm::vec3 ground = flat(pos);
    const glm::vec3* best = nullptr;
    float best_d = 0.0f;
    for (const glm::vec3& t : arena.tree_spots()) {
        const float d = glm::length(flat(t) - ground);
        if (!best || d < best_d) {
            best = &t;
            best_d = d;
        }
    }
    if (best && best_d <= TREE_FAR) _hide = *best;
}

glm::vec3 ForestBrain::_flee(const Racer& racer) {
    const glm::vec3 pos = racer.global_position();
    glm::vec3 f(0.0f);
    const size_t n = std::min(arena.snake_count(), SNAKES);
    for (size_t i = 0; i < n; ++i) {
        const Snake* s = arena.snake_at(i);
        if (!s || !s->active) continue;
        const glm::vec3 to_me = flat(pos - s->head_pos());
        if (glm::length(to_me) >= SNAKE_NEAR) continue;
        if (!_asked[i]) {
            // One draw per snake and period. Drawing on every update would make even a poor bot
            // notice almost at once.
            _asked[i] = true;
            _notice[i] = _chance(std::lerp(0.5, 0.95, skill));
        }
        if (!_notice[i]) continue;
        const glm::vec3 fw = s->forward();
        glm::vec3 side(-fw.z, 0.0f, fw.x);
        // Takes the side of the snake's path the racer is already on, so it never crosses in
        // front. With the snake at the origin facing +z and the racer at (1, 2), side flips from
        // -x to +x.
        if (glm::dot(side, to_me) < 0.0f) side = -side;
        f += side + HEAD_AWAY * unit(to_me);
    }
    return f;
}

void ForestBrain::update(Racer& racer, double delta) {
    _home_t -= delta;
    if (_home_t <= 0.0) _pick_home();
    _notice_t -= delta;
    if (_notice_t <= 0.0) {
        _notice_t = NOTICE_EVERY;
        _notice.fill(false);
        _asked.fill(false);
    }

    const glm::vec3 pos = racer.global_position();
    const bool hunted = _hunted(racer);
    if (!hunted) {
        // Clears both memories so that the next hunt starts afresh.
        _hide.reset();
        _dodged = false;
    } else if (!_hide) {
        _choose_tree(pos);
    }

    glm::vec3 goal = home;
    if (_hide) {
        goal = _hiding_spot(*_hide, pos);
    } else if (hunted && !_dodged && racer.is_on_floor()) {
        const Hawk* h = arena.hawk_view();
        if (h && h->state == Hawk::State::LOCK) {
            // Set before the draw, so a hunt gets a single chance to dive whether or not it
            // succeeds.
            _dodged = true;
            if (_chance(std::lerp(0.3, 0.8, skill))) racer.want_dive = true;
        }
    }

    const glm::vec3 flee = _flee(racer);
    glm::vec3 to = flat(goal - pos);
    const bool fleeing = glm::length(flee) > FLEE_MIN && !_hide;
    if (fleeing) {
        to = flee;
        const glm::vec3 me = flat(pos);
        // The pull of 1.2 outweighs the unit flight. Past 7.5 m, fleeing straight outward leaves
        // 0.2 inward, which is under STICK_MIN, so the bot stops instead of running into the lake.
        if (glm::length(me) > arena.island_r() - SHORE_IN) to = unit(to) - SHORE_PULL * unit(me);
    }
    const float l = glm::length(to);
    if (l <= STICK_MIN) {
        racer.move_input = glm::vec2(0.0f);
        return;
    }
    const float strength = (fleeing || _hide || l > FULL_BEYOND) ? 1.0f : SLOW;
    // Dividing by l leaves only the direction; the stick's y runs opposite to world z.
    racer.move_input = glm::vec2(to.x, -to.z) / l * strength;
}
