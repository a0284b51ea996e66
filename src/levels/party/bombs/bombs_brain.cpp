/*
 * Steers by summing unit vectors away from the bombs that threaten the racer and that it has
 * noticed; with no such push it walks to its home point. Wandering runs on every update, even in
 * flight, and _noticed carries each bomb's one roll from update to update.
 */
#include "levels/party/bombs/bombs_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "hazards/bomb.h"
#include "levels/party/arena_bot/bot_ground.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/bombs/bombs_arena.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float TAU = 6.2831853f;

using bot_ground::flat;

}  // namespace

void BombsBrain::update(Racer& r, double delta) {
    Random& rng = *main.services().rng;
    wander(rng, delta, {.far = arena.island_radius() - HOME_EDGE, .stay_min = 1.2, .stay_max = 3.0});
    const glm::vec3 away = _flight(r);
    if (glm::length(away) > 0.01f) {
        _flee(r, away);
        return;
    }
    _walk_home(r);
}

bool BombsBrain::_notices(Bomb& bomb) {
    std::erase_if(_noticed, [](const auto& e) { return e.first.get() == nullptr; });
    for (const auto& [ref, noticed] : _noticed) {
        if (ref.get() == &bomb) return noticed;
    }
    // Skill 0.8 gives a chance of 0.87; storing the result keeps a missed bomb missed instead of
    // rolling again each update.
    const bool noticed = main.services().rng->randf() < ArenaParts::lerp(0.55, 0.95, skill);
    _noticed.emplace_back(&bomb, noticed);
    return noticed;
}

glm::vec3 BombsBrain::_flight(const Racer& r) {
    const glm::vec3 pos = r.global_position();
    glm::vec3 sum{0.0f};
    for (const NodeRef<Bomb>& ref : arena.falling_bombs()) {
        Bomb* bomb = ref.get();
        if (!bomb || !(bomb->danger(pos) > 0.0f) || !_notices(*bomb)) continue;
        const glm::vec3 off = flat(pos - bomb->global_position());
        const float len = glm::length(off);
        // Right under the bomb there is no clear direction away, and len may be zero, so a random
        // bearing stands in.
        if (len < 0.1f) {
            const float b = static_cast<float>(main.services().rng->randf_range(0.0, TAU));
            sum += glm::vec3(std::sin(b), 0.0f, std::cos(b));
        } else {
            sum += off / len;
        }
    }
    return sum;
}

void BombsBrain::_flee(Racer& r, glm::vec3 away) const {
    glm::vec3 dir = glm::normalize(away);
    const glm::vec3 out = flat(r.global_position());
    const float from_centre = glm::length(out);
    if (from_centre > arena.island_radius() - BEND_EDGE) {
        // BEND exceeds 1, so a run straight outward becomes 1 - 1.2 = -0.2 and turns inward; the
        // length test covers the two cancelling out.
        const glm::vec3 bent = dir - BEND * out / from_centre;
        if (glm::length(bent) > 1e-4f) dir = glm::normalize(bent);
    }
    r.move_input = {dir.x, -dir.z};
    // Rolled on every update in flight, hence the tiny chance: 0.008 at skill 0.8.
    if (r.is_on_floor() && r.can_control && main.services().rng->randf() < 0.01 * skill) r.want_dive = true;
}

void BombsBrain::_walk_home(Racer& r) const {
    constexpr Pace PACE{.stop = 0.4f, .slow_within = 2.0f, .fast = 0.9f, .slow = 0.5f};
    r.move_input = stick(toward(r.global_position(), home, PACE));
}
