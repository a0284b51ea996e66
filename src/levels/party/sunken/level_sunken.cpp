/*
 * Runs a climb against rising water, with one round clock behind nearly everything. The water
 * height is a pure function of that clock, so the host sends only the clock and clients work out
 * the rest. Bricks are chosen on the host or offline, placed locally and announced as events, and
 * clients place theirs through the same checked function. The steps are stored staircase by
 * staircase from the bottom up, and brick aiming, revival and the bots all search that list, so
 * its order must be kept.
 */
#include "levels/party/sunken/level_sunken.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/world_environment.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bomb.h"
#include "hazards/falling_tile.h"
#include "hazards/hazard_env.h"
#include "round/level/tilted_box.h"
#include "kit/mesh_cache.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr glm::vec4 STONE{0.55f, 0.55f, 0.52f, 1.0f};
constexpr glm::vec4 GOLD{0.95f, 0.75f, 0.25f, 1.0f};
constexpr glm::vec4 WOOD{0.55f, 0.38f, 0.22f, 1.0f};
constexpr glm::vec4 CRACKED{0.6f, 0.6f, 0.58f, 1.0f};
constexpr glm::vec4 WALL_GREY{0.55f, 0.5f, 0.45f, 1.0f};
constexpr glm::vec4 WATER{0.1f, 0.55f, 0.82f, 1.0f};
constexpr float WATER_ALPHA = 0.95f;

constexpr float PLAZA_R = 9.0f;
constexpr float COLUMN_R = 1.0f;
constexpr float CROWN_R = 3.2f;
constexpr float CROWN_H = 0.6f;
constexpr float STEP_H = 0.5f;
constexpr float CRACK_SHAKE = 0.8f;
constexpr float SPAWN_R = 7.0f;
// A racer is caught half a unit below the water level, not on first touching it.
constexpr float KILL_BELOW = 0.5f;
constexpr float SLAB_BELOW = 0.1f;
constexpr float BOB = 0.05f;

constexpr float CROWN_TOP_Y = 27.5f;  // a racer above this stands on the crown
constexpr float LEAD = 0.8f;
constexpr float UNDER_REACH = 2.1f;  // BLOCK × 0.75
constexpr float UNDER_BELOW = 1.2f;
constexpr float UNDER_ABOVE = 0.6f;
constexpr float SAFE_ABOVE = 1.5f;
constexpr float REVIVE_UP = 0.4f;
constexpr glm::vec3 CROWN_REVIVE{0.0f, 28.5f, 0.0f};
constexpr float CAM_OUT = 9.5f;
constexpr float CAM_UP = 5.5f;
constexpr float ON_CROWN = 27.7f;

// Beyond any round or any brick; larger numbers from the network are garbage.
constexpr double NET_T_MAX = 3600.0;
constexpr float NET_REACH = 60.0f;
constexpr float NET_LOW = -5.0f;
constexpr float NET_HIGH = 40.0f;

double lerp(double a, double b, double t) { return a + (b - a) * t; }

bool live(const NodeRef<Bomb>& ref) {
    const Bomb* b = ref.get();
    return b && !b->is_queued_for_deletion();
}

float flat_dist(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The scenery draws the solids; without it (no decor) their plain meshes stay, so the stairs
// can still be seen.
void hide_meshes(Node3D& n, bool decor_off) {
    if (decor_off) return;
    for (const auto& c : n.children()) {
        if (auto* mesh = dynamic_cast<MeshInstance*>(c.get())) mesh->hide();
    }
}

}  // namespace

std::unique_ptr<LevelBase> make_level_sunken() { return std::make_unique<LevelSunken>(); }

std::unique_ptr<Brain> LevelSunken::make_brain(Main& main, double skill) {
    return std::make_unique<PerchBrain>(main, *this, skill);
}

void LevelSunken::build() {
    apply_row(ID);
    if (WorldEnvironment* e = env.get()) e->environment().fog_end = 80.0f;
    _tower();
    _stairs();
    _water();
    _spawns();
    // By convention an arena holds one checkpoint, here above the crown; nothing reads it.
    cp(0.0f, {0.0f, 29.0f, 0.0f});
    _scenery();
}

void LevelSunken::_tower() {
        const bool plain = context().decor_off;
    hide_meshes(*disc({0.0f, 0.0f}, 0.0f, PLAZA_R, 1.0f, STONE, true, 32), plain);
    // The column runs from the crown's underside at 27.4 down to -1, level with the plaza's
    // underside, so no gap shows at either end.
    hide_meshes(*disc({0.0f, 0.0f}, CROWN_Y - CROWN_H, COLUMN_R, CROWN_Y - CROWN_H + 1.0f, STONE, true, 16), plain);
    hide_meshes(*disc({0.0f, 0.0f}, CROWN_Y, CROWN_R, CROWN_H, GOLD, true, 24), plain);
}

// Places 30 steps on each of three staircases set a third of a turn apart. The top step lies at 1
// + 29 × 0.9 = 27.1, one rise below the crown. The push order is what _next relies on.
void LevelSunken::_stairs() {
    blocks.reserve(static_cast<size_t>(HELIXES * STEPS));
    for (int h = 0; h < HELIXES; ++h) {
        const float a0 = TAU * static_cast<float>(h) / static_cast<float>(HELIXES);
        for (int k = 0; k < STEPS; ++k) {
            const float a = a0 + ANG_STEP * static_cast<float>(k);
            // Angle 0 points along +z, which is why sine gives x and cosine gives z. The same
            // angle is used as the yaw, so each step faces away from the column.
            const glm::vec3 pos{std::sin(a) * RADIUS, 1.0f + RISE * static_cast<float>(k), std::cos(a) * RADIUS};
            Block b{.pos = pos, .helix = h, .k = k, .tile = {}};
            // Steps 3, 7, 11 and so on up to 27 are cracked. No two are neighbours, and both the
            // bottom and the top step are solid.
            if (k % 4 == 3) {
                auto* t = make_child<FallingTile>(HazardEnv::from(context()));
                t->set_position(pos);
                t->set_rotation({0.0f, a, 0.0f});
                t->setup(CRACKED, {BLOCK, STEP_H, BLOCK}, true, true, CRACK_SHAKE);
                b.tile = NodeRef<FallingTile>(t);
            } else {
                // pos is the centre of the top face, so the solid box is placed half its height
                // lower.
                Node3D* s = tilted_box(*this, pos - glm::vec3(0.0f, STEP_H * 0.5f, 0.0f), {BLOCK, STEP_H, BLOCK},
                                       {0.0f, a, 0.0f}, STONE, "step");
                hide_meshes(*s, context().decor_off);
            }
            blocks.push_back(b);
        }
    }
}

void LevelSunken::_water() {
    auto* holder = make_child<Node3D>("water");
    auto* slab = holder->make_child<MeshInstance>(MeshCache::cube_of(context().meshes),
                                                  glow(WATER, WATER_ALPHA), "water_slab");
    // The slab's top lies on the holder's origin.
    slab->set_position({0.0f, -0.1f, 0.0f});
    slab->set_scale({120.0f, 0.2f, 120.0f});
    water = NodeRef<Node3D>(holder);
    _foam(*holder);
    // Must follow the assignment of the water handle, or the holder would not be moved to the
    // starting level.
    set_water(WATER_FROM);
}

// The one place where the level, the catch height and the drawn surface are set together. For y =
// 10 the surface is drawn at 9.9 and racers are caught at 9.5.
void LevelSunken::set_water(float y) {
    water_y = y;
    kill_y = y - KILL_BELOW;
    if (Node3D* w = water.get()) w->set_position({0.0f, y - SLAB_BELOW, 0.0f});
}

float LevelSunken::water_at(double t) {
    // 60 s of rise: the round less the wait and four seconds at the top.
    const double q = std::clamp((t - WATER_WAIT) / 60.0, 0.0, 1.0);
    // The exponent makes the rise a little slower at first. At 6 s the level is -1.2, at 36 s
    // about 10.9, and from 66 s on it stays at 24.8, which is 3.2 below the crown.
    return static_cast<float>(lerp(WATER_FROM, WATER_TO, std::pow(q, 1.1)));
}

void LevelSunken::_spawns() {
    for (int i = 0; i < 8; ++i) {
        // i % 3 picks the staircase and i / 3 the row, each row 0.35 rad further back from the
        // first step. Spawn 4, for example, stands behind staircase 1 in the second row.
        const float b = TAU * static_cast<float>(i % 3) / 3.0f - 0.55f - 0.35f * static_cast<float>(i / 3);
        spawn_points.push_back({std::sin(b) * SPAWN_R, 0.5f, std::cos(b) * SPAWN_R});
    }
}

bool LevelSunken::_is_client() const {
    const Main* m = main();
    return m && m->net_client();
}

void LevelSunken::physics_process(double delta) {
    if (ArenaParts::run_clock(*this, _t, delta)) _bricks(delta);
    // Set from the clock whether or not bricks are due, so the level cannot drift from the time.
    set_water(water_at(_t));
    std::erase_if(bricks, [](const NodeRef<Bomb>& ref) { return !live(ref); });
}

void LevelSunken::_bricks(double delta) {
    // The time test comes first, so the brick timer is not touched before 20 s.
    if (_t < BRICKS_AT || !ArenaParts::due(_brick_t, delta)) return;
    // The pause shrinks from 3 s towards 1.5 s over the round. It is set before the checks below,
    // so a turn that drops nothing still uses up its pause.
    _brick_t = lerp(3.0, 1.5, ArenaParts::ramp(_t, ROUND_TIME));
    const std::vector<Racer*> in_play = ArenaParts::still_in(*main());
    if (in_play.empty()) return;
    Random* rng = context().rng;
    const auto n = static_cast<uint32_t>(in_play.size());
    // With no generator the first racer is taken. The cap keeps the index inside the list.
    const Racer& r = *in_play[rng ? std::min(rng->below(n), n - 1) : 0];
    const glm::vec3 at = r.global_position();
    if (at.y > CROWN_TOP_Y) return;
    // Aims where the racer will be in 0.8 s if it keeps its course: at 5 units a second that is 4
    // units ahead. Vertical speed is left out, so a jump does not shift the height.
    const glm::vec3 p = at + glm::vec3(r.velocity.x, 0.0f, r.velocity.z) * LEAD;
    const Block* under = _block_under(p);
    // Over a step the brick is given the height of its top face; elsewhere it takes the racer's
    // own height.
    const float y = under ? under->pos.y : p.y;
    drop_brick(p.x, y, p.z);
    net_emit({Value("brick"), Value(p.x), Value(y), Value(p.z)});
}

void LevelSunken::drop_brick(float x, float y, float z) {
    const bool ok = std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::abs(x) <= NET_REACH &&
                    std::abs(z) <= NET_REACH && y >= NET_LOW && y <= NET_HIGH;
    if (!ok) {
        zlog::warn("level", "sunken: brick out of range dropped");
        return;
    }
    auto* b = make_child<Bomb>(HazardEnv::from(context()));
    b->set_position({x, y, z});
    b->setup(BRICK_DELAY, !_is_client(), false, WALL_GREY);
    bricks.emplace_back(b);
}

void LevelSunken::process(double delta) {
    // A negative or non-finite frame time counts as zero. A NaN added to either clock would
    // otherwise stay there.
    const double dt = std::isfinite(delta) && delta > 0.0 ? delta : 0.0;
    const Main* m = main();
    if (m && m->net_client()) {
        // Between snapshots a client runs its own clock, so the water rises smoothly.
        if (m->running()) _t = std::min(_t + dt, NET_T_MAX);
        set_water(water_at(_t));
        std::erase_if(bricks, [](const NodeRef<Bomb>& ref) { return !live(ref); });
    }
    if (Node3D* w = water.get()) {
        // The frame clock, not the round's: the water bobs in the countdown and on every peer.
        _bob_t = std::fmod(_bob_t + dt, 3600.0);
        const float bob = static_cast<float>(std::sin(_bob_t * 1000.0 * 0.002)) * BOB;
        // The bob moves only the drawn node. water_y and kill_y keep still, so the waves do not
        // change when a racer is caught.
        w->set_position({0.0f, water_y - SLAB_BELOW + bob, 0.0f});
    }
}

int LevelSunken::alive_count() const {
    const Main* m = main();
    return m ? static_cast<int>(ArenaParts::still_in(*m).size()) : 0;
}

std::optional<glm::vec3> LevelSunken::revive_point(const Racer& r) {
    const glm::vec3 at = r.global_position();
    const Block* best = nullptr;
    float best_score = 0.0f;
    for (const Block& b : blocks) {
        // Cracked steps are passed over, as are steps less than 1.5 above the water. With the
        // water at 10, the lowest step that qualifies is number 12, at 11.8.
        if (b.tile || b.pos.y < water_y + SAFE_ABOVE) continue;
        // Height weighs ten times as much as distance. A step one rise higher costs 9 more, so it
        // wins only if it is more than 9 units nearer; among steps of equal height the nearest
        // wins.
        const float score = 10.0f * b.pos.y + flat_dist(b.pos, at);
        if (!best || score < best_score) {
            best = &b;
            best_score = score;
        }
    }
    // Even at the highest water, 24.8, the top steps at 27.1 still qualify. The crown serves when
    // no step does, such as with an empty list.
    if (!best) return CROWN_REVIVE;
    return best->pos + glm::vec3(0.0f, REVIVE_UP, 0.0f);
}

glm::vec3 LevelSunken::cam_offset_for(glm::vec3 target) const {
    glm::vec3 d(target.x, 0.0f, target.z);
    const float len = glm::length(d);
    // Close to the axis there is no usable outward direction, so +z is taken. Written as a
    // negation, the test also catches NaN.
    if (!(len >= 0.5f)) {
        d = {0.0f, 0.0f, 1.0f};
    } else {
        d /= len;
    }
    // The camera sits outside the target, away from the column, which therefore does not block the
    // view: a target at x = 4, z = 0 gives (9.5, 5.5, 0).
    return d * CAM_OUT + glm::vec3(0.0f, CAM_UP, 0.0f);
}

const LevelSunken::Block* LevelSunken::_block_under(glm::vec3 p) const {
    const Block* found = nullptr;
    for (const Block& b : blocks) {
        if (flat_dist(b.pos, p) > UNDER_REACH) continue;
        // The window is 1.8 high, while staircases pass over each other about 3.6 apart, so a step
        // overhead is not mistaken for the one underfoot. Midway between two neighbouring steps
        // both can fit, and the higher one is kept.
        if (b.pos.y < p.y - UNDER_BELOW || b.pos.y > p.y + UNDER_ABOVE) continue;
        found = &b;
    }
    return found;
}

const LevelSunken::Block* LevelSunken::_next(const Block& b) const {
    if (b.k + 1 >= STEPS) return nullptr;
    // Relies on the build order: step 4 of staircase 1 is at index 34, so its next is at 35.
    const size_t i = static_cast<size_t>(b.helix * STEPS + b.k + 1);
    return i < blocks.size() ? &blocks[i] : nullptr;
}

std::string LevelSunken::status_text() const {
    if (_t < WATER_WAIT) return tr("Urca pe scara! Apa vine!");
    if (_t >= 18.0 && _t < 21.0) return tr("Atentie: cad caramizi!");
    std::string text = tr("Apa: %.0f m   (coroana: %.0f m)");
    // The water starts at -1.2, which is shown as 0.
    const double shown[] = {std::max(0.0, static_cast<double>(water_y)), static_cast<double>(CROWN_Y)};
    // Fills the marks in order; a translation without them keeps its own wording.
    for (const double v : shown) {
        const size_t at = text.find("%.0f");
        if (at == std::string::npos) break;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", v);
        text.replace(at, 4, buf);
    }
    return text;
}

Value LevelSunken::net_level() const { return Value(Value::Array{Value(_t)}); }

void LevelSunken::net_level_set(const Value& v) {
    static constexpr EventArg LEVEL[] = {{.min = 0.0, .max = NET_T_MAX}};
    // A snapshot that fails the range check leaves the clock as it was.
    if (const auto n = level_events::numbers(v, LEVEL)) _t = (*n)[0];
}

void LevelSunken::net_event(const Value::Array& args) {
    // The landing point is checked again where the brick is placed, for the host's own too.
    static const LevelEvents<LevelSunken> EVENTS(
        ID, {{"brick", {ArenaParts::ANY, ArenaParts::ANY, ArenaParts::ANY}, &LevelSunken::_on_brick}});
    EVENTS.dispatch(*this, args);
}

void LevelSunken::_on_brick(const EventValues& e) { drop_brick(e.num(0), e.num(1), e.num(2)); }

glm::vec3 LevelSunken::bot_target(Racer& r, PerchBrain& brain) {
    const glm::vec3 p = r.global_position();
    Random* rng = context().rng;
    auto draw = [rng](double a, double b) { return rng ? rng->randf_range(a, b) : (a + b) * 0.5; };
    // On the crown the bot drifts round the middle, within 1 unit on each axis, far inside the rim
    // at 3.2.
    if (p.y > ON_CROWN) {
        const auto x = static_cast<float>(draw(-1.0, 1.0));
        const auto z = static_cast<float>(draw(-1.0, 1.0));
        return {x, CROWN_Y, z};
    }
    const Block* here = _block_under(p);
    // Off the stairs, the bot heads for the nearest bottom step, the only kind it can climb from
    // the plaza.
    if (!here) {
        const Block* near = nullptr;
        for (const Block& b : blocks) {
            if (b.k == 0 && (!near || flat_dist(b.pos, p) < flat_dist(near->pos, p))) near = &b;
        }
        return near ? near->pos : glm::vec3(0.0f, CROWN_Y, 0.0f);
    }
    const Block* next = _next(*here);
    if (!next) return {0.0f, CROWN_Y, 0.0f};
    const FallingTile* t = next->tile.get();
    // Waits on the present step while the next one has fallen. The comparison depends on the order
    // of the State values.
    if (t && static_cast<int>(t->state) >= static_cast<int>(FallingTile::State::FALLEN)) return here->pos;
    // Dawdles only while the water is well below: 3 units for skill 0, 6 for skill 1. Even then it
    // stays put in about 30% of calls, and never without a generator, as the draw is then 0.5.
    if (water_y < here->pos.y - static_cast<float>(3.0 + 3.0 * brain.skill) && draw(0.0, 1.0) < 0.3) {
        return here->pos;
    }
    return next->pos;
}

glm::vec3 LevelSunken::bot_flee(Racer& r) {
    const glm::vec3 pos = r.global_position();
    glm::vec3 f(0.0f);
    for (const auto& ref : bricks) {
        const Bomb* b = ref.get();
        if (!b || b->is_queued_for_deletion() || b->danger(pos) <= 0.0f) continue;
        const glm::vec3 away(pos.x - b->global_position().x, 0.0f, pos.z - b->global_position().z);
        const float d = glm::length(away);
        // Each dangerous brick adds a push of 0.5 straight away from it, so bricks on opposite
        // sides cancel out. One almost exactly on the bot gives no direction and is skipped, which
        // avoids dividing by zero.
        if (d >= 0.05f) f += away / d * 0.5f;
    }
    return f;
}
