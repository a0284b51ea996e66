/*
 * Assembles the island arena, times its snakes and hawk, and copies their state between host and
 * clients. build() places everything, then physics_process advances the clock and brings the
 * creatures in as it passes their start times. The hawk and the bots query the level through its
 * two arena interfaces, and both rely on the tree points stored in trees. net_level and
 * net_level_set must agree on one fixed order of numbers, which LEVEL checks.
 */
#include "levels/party/forest/level_forest.h"

#include <cmath>
#include <numbers>

#include "engine/render/mesh_instance.h"
#include "hazards/hawk.h"
#include "hazards/hazard_env.h"
#include "hazards/snake.h"
#include "kit/props.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/forest/forest_brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_events.h"

namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr glm::vec4 LAKE{0.12f, 0.5f, 0.7f, 1.0f};
constexpr glm::vec4 EARTH{0.45f, 0.32f, 0.2f, 1.0f};
constexpr glm::vec4 BARK{0.42f, 0.28f, 0.16f, 1.0f};
constexpr float ISLAND_FOOT = 9.2f;
constexpr double SNAKE_SLOW = 3.4;
constexpr double SNAKE_FAST = 5.4;
constexpr double FIRST_WORDS = 4.0;
// Ends the second snake's message 3 s after SECOND_SNAKE_AT.
constexpr double SECOND_WORDS = 28.0;

// Numbers of the level array, each under its rule: the clock, each snake's flag, head and yaw,
// the hawk's body, yaw, state, shadow flag and shadow point.
constexpr EventArg FLAG{.min = 0.0, .max = 1.0};
constexpr EventArg YAW{.min = -100.0, .max = 100.0};
constexpr EventArg STATE{.min = 0.0, .max = 5.0, .whole = true};
constexpr EventArg C = ArenaParts::COORD;
// One rule per number, in the order net_level() writes them: 1 + 2 * 4 + 8 = 17. Too few entries
// would still compile and leave default rules at the end, so change this together with NET_SIZE.
constexpr EventArg LEVEL[LevelForest::NET_SIZE] = {
    ArenaParts::CLOCK, FLAG, C, C, YAW, FLAG, C, C, YAW, C, C, C, YAW, STATE, FLAG, C, C,
};

// Shows a solid's plain meshes only when the scenery, which draws it, is off.
void hide_meshes(Node3D& n, bool decor_off) {
    if (decor_off) return;
    for (const auto& c : n.children()) {
        if (auto* mesh = dynamic_cast<MeshInstance*>(c.get())) mesh->hide();
    }
}

}  // namespace

std::unique_ptr<LevelBase> make_level_forest() { return std::make_unique<LevelForest>(); }

std::unique_ptr<Brain> LevelForest::make_brain(Main& main, double skill) {
    return std::make_unique<ForestBrain>(main, *this, skill);
}

void LevelForest::build() {
    apply_row(ID);
    _lake();
    _island();
    _trees();
    _creatures();
    _spawns();
    // By convention an arena holds one checkpoint; nothing reads it.
    cp(0.0f, {0.0f, 1.0f, 0.0f});
    _scenery();
}

void LevelForest::_lake() {
    // Not solid: a racer off the island sinks through it to the kill line.
    Node3D* holder =
        box({0.0f, 0.0f}, ArenaParts::SEA_TOP, {ArenaParts::SEA_SIZE, 1.0f, ArenaParts::SEA_SIZE}, LAKE, false);
    // The cast gives null if the first child isn't a mesh, and the lake then keeps its plain
    // colour.
    if (auto* mesh = dynamic_cast<MeshInstance*>(holder->child(0))) mesh->set_material(glow(LAKE));
}

void LevelForest::_island() {
    Node3D* solid = disc({0.0f, 0.0f}, 0.0f, R, 1.0f, EARTH, true, 32);
    // The body keeps its straight cylinder; the island is drawn tapering below.
    hide_meshes(*solid, false);
    Props p(Props::Options{.single = true});
    // Radius R at the top matches the solid's edge, so racers can stand right up to the rim they
    // see.
    p.cyl({0.0f, -1.0f, 0.0f}, ISLAND_FOOT, R, 1.0f, EARTH, 32);
    p.commit(*this);
}

void LevelForest::_trees() {
    for (int i = 0; i < TREES; ++i) {
        // The eighth of a turn puts the trees on the diagonals; the first stands at about (3.82,
        // 3.82).
        const float a = TAU * static_cast<float>(i) / static_cast<float>(TREES) + TAU / 8.0f;
        const glm::vec3 at{std::sin(a) * TREE_OUT, 0.0f, std::cos(a) * TREE_OUT};
        // under_canopy() and the bots measure from this point, so it has to stay the one the solid
        // trunk is built on.
        trees[static_cast<size_t>(i)] = at;
        hide_meshes(*disc({at.x, at.z}, TRUNK_H, TRUNK_R, TRUNK_H, BARK, true, 10), context().decor_off);
    }
}

void LevelForest::_creatures() {
    const HazardEnv env = HazardEnv::from(context());
    // Indexed by snake, so it needs as many colours as there are snakes.
    const glm::vec4 colours[] = {SNAKE_GREEN, SNAKE_ORANGE};
    for (size_t i = 0; i < snakes.size(); ++i) {
        auto* s = make_child<Snake>(env);
        s->setup(main(), R, 0.0f, colours[i]);
        snakes[i] = s;
    }
    auto* h = make_child<Hawk>(env);
    // The level hands itself over as the HawkArena that answers the hawk's queries.
    h->setup(main(), this);
    hawk = h;
}

void LevelForest::_spawns() {
    for (int i = 0; i < 8; ++i) {
        // With this phase a spawn point is at least about 2.7 m from a trunk, outside the 1.9 m
        // canopy, so nobody starts out sheltered.
        const float b = TAU * static_cast<float>(i) / 8.0f + SPAWN_PHASE;
        spawn_points.push_back({std::sin(b) * SPAWN_R, 0.5f, std::cos(b) * SPAWN_R});
    }
}

// Gives null both for an index out of range and for a snake that is gone.
const Snake* LevelForest::snake_at(size_t i) const { return i < snakes.size() ? snakes[i].get() : nullptr; }

const Hawk* LevelForest::hawk_view() const { return hawk.get(); }

double LevelForest::k() const { return ArenaParts::ramp(_t, round_time); }

bool LevelForest::under_canopy(glm::vec3 pos) const {
    for (const glm::vec3& t : trees) {
        // Measured on the ground plane only, so a racer's height doesn't matter. The bot's hiding
        // spot, 1 m from the trunk, falls well inside.
        if (glm::length(glm::vec2(pos.x - t.x, pos.z - t.z)) < CANOPY) return true;
    }
    return false;
}

void LevelForest::physics_process(double delta) {
    if (!ArenaParts::run_clock(*this, _t, delta)) return;
    Snake* first = snakes[0].get();
    Snake* second = snakes[1].get();
    // Tests the snake's own flag instead of a latch, so a snake found inactive on a later step is
    // brought in again.
    if (first && !first->active) first->appear(FIRST_SNAKE_AT);
    if (second && !second->active && _t >= SECOND_SNAKE_AT) second->appear(SECOND_SNAKE_POS);
    // Both snakes get the same speed on each running step, rising from 3.4 to 5.4 with k();
    // halfway, at 0.5, it is 4.4.
    const float speed = static_cast<float>(ArenaParts::lerp(SNAKE_SLOW, SNAKE_FAST, k()));
    for (const auto& ref : snakes) {
        if (Snake* s = ref.get()) s->speed = speed;
    }
    if (!_hawk_on && _t >= HAWK_AT) {
        // Latched so that the hawk is started once and not on every step after HAWK_AT.
        _hawk_on = true;
        if (Hawk* h = hawk.get()) h->set_stepping(true);
    }
}

void LevelForest::net_client() {
    LevelBase::net_client();
    // The creatures stop moving by themselves here; their state comes from net_level_set()
    // instead.
    for (const auto& ref : snakes) {
        if (Snake* s = ref.get()) s->set_stepping(false);
    }
    if (Hawk* h = hawk.get()) h->set_stepping(false);
}

std::string LevelForest::status_text() const {
    if (_t < FIRST_WORDS) return tr("Fugi de sarpe!");
    // Checked before the second snake's message, so at 26 s a hunting hawk's warning takes its
    // place.
    if (const Hawk* h = hawk.get()) {
        if (h->state == Hawk::State::MARK || h->state == Hawk::State::LOCK) {
            return tr("Uliul vaneaza! Ascunde-te sub un copac!");
        }
    }
    if (_t >= SECOND_SNAKE_AT && _t < SECOND_WORDS) return tr("Inca un sarpe!");
    return {};
}

Value LevelForest::net_level() const {
    Value::Array a;
    a.reserve(NET_SIZE);
    a.emplace_back(_t);
    for (const auto& ref : snakes) {
        const Snake* s = ref.get();
        // A missing snake still writes four zeros. The array keeps its length and the numbers
        // after it keep their places.
        const std::array<float, 4> n = s ? s->net_state() : std::array<float, 4>{};
        for (float f : n) a.emplace_back(static_cast<double>(f));
    }
    const Hawk* h = hawk.get();
    const std::array<float, Hawk::NET_SIZE> n = h ? h->net_state() : std::array<float, Hawk::NET_SIZE>{};
    for (float f : n) a.emplace_back(static_cast<double>(f));
    return Value(std::move(a));
}

void LevelForest::net_level_set(const Value& v) {
    const auto n = level_events::numbers(v, LEVEL);
    // A message that fails the rules is dropped whole, before anything is changed.
    if (!n) return;
    const std::vector<double>& x = *n;
    _t = x[0];
    for (size_t i = 0; i < snakes.size(); ++i) {
        // Skips the clock: the first snake reads from 1 to 4, the second from 5 to 8.
        const size_t o = 1 + 4 * i;
        if (Snake* s = snakes[i].get()) {
            s->net_apply(static_cast<float>(x[o]), static_cast<float>(x[o + 1]), static_cast<float>(x[o + 2]),
                         static_cast<float>(x[o + 3]));
        }
    }
    std::array<float, Hawk::NET_SIZE> bird{};
    // 9 is the clock plus two snakes of four numbers; it must move if the number of snakes or
    // their size changes.
    for (size_t i = 0; i < bird.size(); ++i) bird[i] = static_cast<float>(x[9 + i]);
    if (Hawk* h = hawk.get()) h->net_apply(bird);
}
