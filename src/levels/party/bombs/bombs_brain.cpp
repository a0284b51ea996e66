#include "levels/party/bombs/bombs_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "hazards/bomb.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/bombs/level_bombs.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float TAU = 6.2831853f;

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

void BombsBrain::update(Racer& r, double delta) {
    Random& rng = *main.services().rng;
    const float radius = LevelBombs::R;
    _home_t -= delta;
    if (_home_t <= 0.0) {
        const float b = static_cast<float>(rng.randf_range(0.0, TAU));
        const float d = static_cast<float>(rng.randf_range(0.0, radius - HOME_EDGE));
        home = {std::sin(b) * d, 0.0f, std::cos(b) * d};
        _home_t = rng.randf_range(1.2, 3.0);
    }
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
    const bool noticed = main.services().rng->randf() < ArenaParts::lerp(0.55, 0.95, skill);
    _noticed.emplace_back(&bomb, noticed);
    return noticed;
}

glm::vec3 BombsBrain::_flight(const Racer& r) {
    auto* level = dynamic_cast<LevelBombs*>(main.level());
    if (!level) return glm::vec3(0.0f);
    const glm::vec3 pos = r.global_position();
    glm::vec3 sum{0.0f};
    for (const NodeRef<Bomb>& ref : level->bombs) {
        Bomb* bomb = ref.get();
        if (!bomb || !(bomb->danger(pos) > 0.0f) || !_notices(*bomb)) continue;
        const glm::vec3 off = flat(pos - bomb->global_position());
        const float len = glm::length(off);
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
    if (from_centre > LevelBombs::R - BEND_EDGE) {
        const glm::vec3 bent = dir - BEND * out / from_centre;
        if (glm::length(bent) > 1e-4f) dir = glm::normalize(bent);
    }
    r.move_input = {dir.x, -dir.z};
    if (r.is_on_floor() && r.can_control && main.services().rng->randf() < 0.01 * skill) r.want_dive = true;
}

void BombsBrain::_walk_home(Racer& r) const {
    const glm::vec3 to = flat(home - r.global_position());
    const float d = glm::length(to);
    if (d <= 0.4f) {
        r.move_input = glm::vec2(0.0f);
        return;
    }
    const float strength = d > 2.0f ? 0.9f : 0.5f;
    r.move_input = glm::vec2(to.x, -to.z) / d * strength;
}
