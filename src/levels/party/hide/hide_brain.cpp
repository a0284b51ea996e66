/*
 * Drives one hide-and-seek bot by writing its stick and its crouch, jump and dive wishes at every
 * update. update() asks the arena who the seeker is and hands the racer to the hider or the seeker
 * routine, and both steer through walk_to(). Between updates a hider's goal lives on as a bush
 * index, a seeker's as a last seen point with a timer. Bots read each other's bush index too,
 * which spreads the hiders out.
 */
#include "levels/party/hide/hide_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "levels/party/arena_bot/bot_ground.h"
#include "levels/party/hide/hide_arena.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

using bot_ground::flat;
using bot_ground::unit;

// `k` is not clamped; a skill of 0.8 turns the range 4 to 8 into 7.2.
float lerpf(double a, double b, double k) { return static_cast<float>(a + (b - a) * k); }

}  // namespace

// Altruism is drawn once here, and a draw above 0.45 lets the bot go for the button. Both
// references are kept, so the round and the arena must outlive the brain.
HideBrain::HideBrain(Main& p_main, const HideArena& p_arena, double p_skill)
    : main(p_main), arena(p_arena), skill(p_skill) {
    altruism = _uniform(0.0, 1.0);
}

HideBrain* HideBrain::of(const Racer& r) {
    if (r.is_player || !r.brain || r.brain->kind() != KIND) return nullptr;
    // The kind tag is this class's alone.
    return static_cast<HideBrain*>(r.brain);
}

// Without a generator the lower bound comes back: altruism is then 0, and a chance test such as 0
// < 0.5 * skill passes for any positive skill.
double HideBrain::_uniform(double a, double b) const {
    Random* rng = main.services().rng;
    return rng ? rng->randf_range(a, b) : a;
}

double HideBrain::_now() const {
    const Clock* clock = main.services().clock;
    return clock ? clock->now() : 0.0;
}

void HideBrain::update(Racer& r, double delta) {
    const Racer* dino = arena.seeker();
    // Written before the early return, so a crouch left from earlier is cleared when there is no
    // seeker.
    r.want_crouch = dino && !arena.is_dino(r) && arena.in_bush(r);
    _jump_cd -= delta;
    if (!dino) {
        r.move_input = glm::vec2(0.0f);
        return;
    }
    if (arena.is_dino(r)) {
        _seeker(r, delta);
    } else {
        _hider(r, *dino, delta);
    }
}

bool HideBrain::walk_to(Racer& r, glm::vec3 p) const {
    const glm::vec3 me = flat(r.global_position());
    const glm::vec3 to = flat(p) - me;
    const float d = glm::length(to);
    if (d < ARRIVED) {
        r.move_input = glm::vec2(0.0f);
        return true;
    }
    glm::vec3 dir = to / d;
    for (const HideRock& rock : arena.rock_list()) {
        const glm::vec3 t = flat(rock.pos) - me;
        const float od = glm::length(t);
        // A rock counts when its centre is nearer than its radius plus 1.5 m and less than about
        // 73 degrees off the heading, so a 1.4 m rock matters from 2.9 m. The 0.01 test also keeps
        // `t / od` from dividing by zero.
        if (od >= rock.radius + ROCK_MARGIN || od <= 0.01f || glm::dot(dir, t / od) <= 0.3f) continue;
        glm::vec3 side = glm::vec3(-t.z, 0.0f, t.x) / od;
        // Of the two perpendiculars, the one leaning with the heading wins, so the bot is not
        // turned back. The next rock is tested against the heading already bent.
        if (glm::dot(side, dir) < 0.0f) side = -side;
        dir = unit(dir + 1.4f * side);
    }
    float s = lerpf(0.85, 1.0, skill);
    // Slows over the last metre, but not below 0.35 of the pace: at skill 0.8 and 0.5 m to go,
    // 0.97 * 0.5 = 0.485.
    if (d < 1.0f) s *= std::clamp(d, 0.35f, 1.0f);
    r.move_input = glm::vec2(dir.x, -dir.z) * s;
    return false;
}

void HideBrain::_hider(Racer& r, const Racer& dino, double delta) {
    if (arena.is_caught(r)) {
        r.move_input = glm::vec2(0.0f);
        return;
    }
    const glm::vec3 me = r.global_position();
    const float dd = glm::length(dino.global_position() - me);
    _flee_t -= delta;
    const bool hunt = arena.hunt_phase() == 1;
    // The timer holds a chosen escape for 1.5 s, so the goal does not change at every update while
    // the seeker looks on.
    if (hunt && dd < lerpf(4.0, 8.0, skill) && arena.dino_sees(r) && _flee_t <= 0.0) {
        _flee_t = FLEE_CD;
        _bush = flight_bush(r, dino);
        if (r.is_on_floor() && _jump_cd <= 0.0 && dd < JUMP_NEAR && _uniform(0.0, 1.0) < 0.5 * skill) {
            r.want_jump = true;
            _jump_cd = JUMP_CD;
        }
    }
    if (hunt && arena.caught_count() > 0 && altruism > HELPFUL) {
        const glm::vec3 button = arena.button_pos();
        // The seeker must be over 10 m from the button for a bot to set out; one already within 1
        // m of it stays until the seeker is 5 m from the bot. `_bush` is kept for afterwards.
        const bool clear = glm::length(dino.global_position() - button) > 10.0f || glm::length(me - button) < 1.0f;
        if (clear && dd > 5.0f) {
            walk_to(r, button);
            return;
        }
    }
    if (_bush < 0) _bush = choose_bush(r);
    const auto bushes = arena.bush_list();
    if (_bush >= 0 && _bush < static_cast<int>(bushes.size())) {
        walk_to(r, bushes[static_cast<size_t>(_bush)]);
    } else {
        r.move_input = glm::vec2(0.0f);
    }
}

// Highest score wins. A bush 20 m from the den and 10 m away scores 12 - 4 = 8 before the random 0
// to 6; another bot's claim takes off 12, so a claimed bush is still possible when the rest are
// worse.
int HideBrain::choose_bush(const Racer& r) const {
    const auto bushes = arena.bush_list();
    const glm::vec3 me = r.global_position();
    int best = -1;
    double best_score = -1.0e9;
    for (size_t b = 0; b < bushes.size(); ++b) {
        int taken = 0;
        for (const Racer* o : main.racers()) {
            const HideBrain* other = o && o != &r ? of(*o) : nullptr;
            taken += other && other->_bush == static_cast<int>(b) ? 1 : 0;
        }
        const double score = 0.6 * glm::length(bushes[b] - arena.den()) - 0.4 * glm::length(bushes[b] - me) -
                             12.0 * taken + _uniform(0.0, 6.0);
        if (score > best_score) {
            best_score = score;
            best = static_cast<int>(b);
        }
    }
    return best;
}

// Direction is worth up to 6 either way. With the seeker 5 m behind, a bush 10 m straight ahead
// scores 15 - 5 + 6 = 16. Returns -1 when there are no bushes.
int HideBrain::flight_bush(const Racer& r, const Racer& dino) const {
    const auto bushes = arena.bush_list();
    const glm::vec3 me = r.global_position();
    const glm::vec3 from_dino = unit(flat(me - dino.global_position()));
    int best = -1;
    double best_score = -1.0e9;
    for (size_t b = 0; b < bushes.size(); ++b) {
        const double score = glm::length(bushes[b] - dino.global_position()) - 0.5 * glm::length(bushes[b] - me) +
                             6.0 * glm::dot(unit(flat(bushes[b] - me)), from_dino);
        if (score > best_score) {
            best_score = score;
            best = static_cast<int>(b);
        }
    }
    return best;
}

void HideBrain::_seeker(Racer& r, double delta) {
    if (arena.hunt_phase() == 0) {
        r.move_input = glm::vec2(0.0f);
        return;
    }
    const glm::vec3 me = r.global_position();
    const Racer* seen = nullptr;
    float seen_d = 0.0f;
    for (const Racer* o : main.racers()) {
        if (!o || o == &r || o->out || arena.is_caught(*o) || !arena.dino_sees(*o)) continue;
        const float d = glm::length(o->global_position() - me);
        if (!seen || d < seen_d) {
            seen = o;
            seen_d = d;
        }
    }
    if (seen) {
        // Aims where the target will be in 0.3 * skill seconds: at skill 0.8 and 5 m/s, 1.2 m
        // ahead. The timer then keeps the chase going for 2.6 s after sight is lost.
        _last_seen = seen->global_position() + seen->velocity * static_cast<float>(0.3 * skill);
        _seen_t = std::lerp(1.0, 3.0, skill);
    }
    _seen_t -= delta;
    if (_seen_t > 0.0) {
        // Reaching the spot ends the trail early; a target still in view restarts it at the next
        // update.
        if (walk_to(r, _last_seen)) _seen_t = 0.0;
        if (seen && seen_d < DIVE_NEAR && r.is_on_floor() && _jump_cd <= 0.0 && _uniform(0.0, 1.0) < 0.4 * skill) {
            r.want_dive = true;
            _jump_cd = DIVE_CD;
        }
        return;
    }
    if (arena.caught_count() > 0) {
        const glm::vec3 button = arena.button_pos();
        for (const Racer* o : main.racers()) {
            if (!o || o == &r || o->out || arena.is_caught(*o)) continue;
            // Needs no line of sight: a free racer near the button draws the seeker there before
            // any search.
            if (glm::length(o->global_position() - button) < GUARD_R) {
                walk_to(r, button);
                return;
            }
        }
    }
    _search(r);
}

void HideBrain::_search(Racer& r) {
    const auto bushes = arena.bush_list();
    // New entries start at -100, which is more than 18 s before a clock starting at 0, so
    // unvisited bushes qualify at once.
    _visited.resize(bushes.size(), NEVER);
    const double now = _now();
    const glm::vec3 me = r.global_position();
    int best = -1;
    double best_score = 0.0;
    for (size_t b = 0; b < bushes.size(); ++b) {
        if (now - _visited[b] < REVISIT) continue;
        const double score = glm::length(bushes[b] - me) + _uniform(0.0, 4.0) * (1.0 - skill);
        if (best < 0 || score < best_score) {
            best = static_cast<int>(b);
            best_score = score;
        }
    }
    if (best < 0) {
        // Every bush was visited lately, so all are forgotten and the next update picks again.
        std::fill(_visited.begin(), _visited.end(), NEVER);
        return;
    }
    const glm::vec3 goal = bushes[static_cast<size_t>(best)];
    // Passing within 1 m is enough to tick a bush off; walk_to() is then not called.
    if (glm::length(goal - me) < 1.0f || walk_to(r, goal)) _visited[static_cast<size_t>(best)] = now;
}
