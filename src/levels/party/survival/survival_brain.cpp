/*
 * Walks a bot toward its home point on each update, then decides whether to jump the low bar. A
 * new home is picked when its timer ends or the safe radius shrinks inside it.
 */
#include "levels/party/survival/survival_brain.h"

#include <cmath>
#include <numbers>

#include "hazards/sweeper.h"
#include "levels/party/arena_bot/bot_ground.h"
#include "levels/party/survival/survival_arena.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

// The high bar is looked for further ahead because a jump begun now is still in the air when it
// arrives.
constexpr double HIGH_LOOKAHEAD = 0.65;
constexpr double LOW_LOOKAHEAD = 0.2;
constexpr float NEAR_HOME = 0.6f;
constexpr float FAR_HOME = 2.0f;

using bot_ground::draw;

bool chance(Random* rng, double p) { return draw(rng, 0.0, 1.0) < p; }

}  // namespace

void SurvivalBrain::_pick_home() {
    Random* rng = main.services().rng;
    const double safe = arena.safe_radius();
    const double radius = draw(rng, 1.8, safe);
    const double bearing = draw(rng, 0.0, 2.0 * std::numbers::pi);
    home = {static_cast<float>(std::sin(bearing) * radius), 0.0f, static_cast<float>(std::cos(bearing) * radius)};
    _home_t = draw(rng, 1.5, 3.5);
}

void SurvivalBrain::update(Racer& racer, double delta) {
    _home_t -= delta;
    if (_home_t <= 0.0 || glm::length(glm::vec2(home.x, home.z)) > arena.safe_radius()) _pick_home();

    const glm::vec3 pos = racer.global_position();
    constexpr Pace PACE{.stop = NEAR_HOME, .slow_within = FAR_HOME, .fast = 0.9f, .slow = 0.5f};
    racer.move_input = stick(toward(pos, home, PACE));

    if (!racer.can_control || !racer.is_on_floor()) return;
    const Sweeper* high = arena.high_sweeper();
    const bool high_soon = arena.high_bar_on() && high && high->threat(pos, static_cast<float>(HIGH_LOOKAHEAD));
    _decided -= delta;
    if (_decided > 0.0) return;
    const Sweeper* low = arena.low_sweeper();
    if (!low || !low->threat(pos, static_cast<float>(LOW_LOOKAHEAD))) return;
    // Set before the dice, so a failed roll also waits out the pause. Rolling again on each step
    // would soon make even an unskilled bot jump. At skill 0.5 it stays down for the high bar with
    // 0.65 and otherwise jumps with 0.74.
    _decided = LOW_PAUSE;
    Random* rng = main.services().rng;
    if (high_soon && chance(rng, std::lerp(0.4, 0.9, skill))) return;
    if (chance(rng, std::lerp(0.55, 0.93, skill))) racer.want_jump = true;
}
