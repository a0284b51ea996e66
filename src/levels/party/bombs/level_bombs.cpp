/*
 * Builds the island and its spawn circle, then rains bombs on a timer that shortens as the round
 * clock runs. Each drop picks a spot, makes a bomb and emits a "bomb" event with x, z and fuse; a
 * received event goes through net_event and makes a copy with host false. The bots read the same
 * bombs list through the BombsArena interface, and physics_process weeds dead entries out of it
 * while the round runs.
 */
#include "levels/party/bombs/level_bombs.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/render/environment.h"
#include "engine/render/world_environment.h"
#include "hazards/bomb.h"
#include "hazards/hazard_env.h"
#include "kit/props.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/bombs/bombs_brain.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float TAU = 6.2831853f;

}  // namespace

void LevelBombs::build() {
    apply_row(ID);
    ArenaParts::sea(*this);
    _island();
    ArenaParts::spawn_circle(*this, SPAWN_R, 0.5f, 0.3f);
    _scenery();
}

void LevelBombs::_island() {
    // Solid on the world layer; the drawn cylinder narrows by 0.6 m toward its foot.
    Node3D* island = disc({0.0f, 0.0f}, 0.0f, R, 1.0f, C_GRASS, true, 28);
    // Swaps the second child, the drawn mesh, for a tapered cylinder; the solid part stays a full
    // 9 m in radius.
    if (Node* mesh = island->child(1)) {
        island->remove_child(mesh);
        Props shape(Props::Options{.single = true});
        shape.cyl({0.0f, -0.5f, 0.0f}, R - 0.6f, R, 1.0f, C_GRASS, 28);
        shape.commit(*island);
    }
}

bool LevelBombs::_is_client() const { return main() && main()->net_client(); }

void LevelBombs::physics_process(double delta) {
    if (!ArenaParts::run_clock(*this, _t, delta)) return;
    if (ArenaParts::due(_next, delta)) _drop();
    // A bomb that removed itself is gone even before the tree frees it.
    std::erase_if(bombs, [](const NodeRef<Bomb>& b) { return !b.get() || b.get()->is_queued_for_deletion(); });
}

void LevelBombs::_drop() {
    Random& rng = *context().rng;
    const double k = ArenaParts::ramp(_t, round_time);
    // Gaps run from 0.88-1.32 s at the start of the round to 0.28-0.42 s at its end.
    _next = ArenaParts::lerp(1.1, 0.35, k) * rng.randf_range(0.8, 1.2);
    const glm::vec3 spot = _landing_spot(k);
    const float fuse = static_cast<float>(ArenaParts::lerp(1.6, 1.15, k));
    make_bomb(spot.x, spot.z, fuse, true);
    net_emit({Value("bomb"), Value(spot.x), Value(spot.z), Value(fuse)});
}

glm::vec3 LevelBombs::_landing_spot(double k) {
    Random& rng = *context().rng;
    const std::vector<Racer*> in = ArenaParts::still_in(*main());
    // The empty test comes first, since the pick below needs at least one racer.
    if (!in.empty() && rng.randf() < ArenaParts::lerp(0.2, 0.55, k)) {
        const Racer& r = *in[rng.below(static_cast<uint32_t>(in.size()))];
        // Vertical speed is left out; at 5 m/s the bomb is aimed 3 m ahead of the racer.
        const glm::vec3 v{r.velocity.x, 0.0f, r.velocity.z};
        // An aimed spot is not clamped: the bomb may land in the sea.
        return r.global_position() + v * static_cast<float>(AIM_LEAD);
    }
    const float b = static_cast<float>(rng.randf_range(0.0, TAU));
    // The square root spreads bombs evenly over the area: a roll of 0.25 lands at 4.25 m, half the
    // 8.5 m reach, and that inner circle holds a quarter of the area.
    const float d = std::sqrt(static_cast<float>(rng.randf())) * (R - 0.5f);
    return {std::sin(b) * d, 0.0f, std::cos(b) * d};
}

Bomb* LevelBombs::make_bomb(float x, float z, float fuse, bool host) {
    auto* bomb = make_child<Bomb>(HazardEnv::from(context()));
    bomb->set_position({x, 0.0f, z});
    bomb->setup(fuse, host);
    bombs.emplace_back(bomb);
    return bomb;
}

std::string LevelBombs::status_text() const {
    if (_t < 4.0) return tr("Fugi de cercurile rosii!");
    if (_t > 30.0 && _t < 33.0) return tr("Bombele te cauta pe tine!");
    return {};
}

Value LevelBombs::net_level() const { return Value(Value::Array{Value(_t)}); }

void LevelBombs::net_level_set(const Value& v) {
    static constexpr EventArg LEVEL[] = {ArenaParts::CLOCK};
    // An array that fails the check leaves the clock as it is.
    if (const auto n = level_events::numbers(v, LEVEL)) _t = (*n)[0];
}

void LevelBombs::net_event(const Value::Array& args) {
    // Built once, on the first event; the argument order must match the array emitted in _drop and
    // the indices in _on_bomb.
    static const LevelEvents<LevelBombs> EVENTS(
        ID, {{"bomb",
              {ArenaParts::COORD, ArenaParts::COORD, {.min = 0.0, .max = MAX_FUSE, .above_min = true}},
              &LevelBombs::_on_bomb}});
    EVENTS.dispatch(*this, args);
}

void LevelBombs::_on_bomb(const EventValues& e) { make_bomb(e.num(0), e.num(1), e.num(2), false); }

std::unique_ptr<Brain> LevelBombs::make_brain(Main& m, double skill) {
    return std::make_unique<BombsBrain>(m, *this, skill);
}

std::unique_ptr<LevelBase> make_level_bombs() { return std::make_unique<LevelBombs>(); }
