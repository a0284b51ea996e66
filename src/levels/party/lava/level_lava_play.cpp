// What the floor-is-lava room tells others: its level array and events for clients, and its
// answers to the perch bots and to the round's revive.
#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "hazards/bomb.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/lava/level_lava.h"
#include "round/controller/round_controller.h"
#include "round/level/level_events.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

// Slots before the per-item flags: the phase, its time left and two sink list entries.
constexpr size_t HEAD = 4;
constexpr double PHASE_T_MIN = -1.0;
constexpr double PHASE_T_MAX = 3600.0;
constexpr float ON_TOP = 0.4f;
constexpr double STAY = 0.85;
constexpr float CROWD_R = 1.6f;
constexpr float CROWD_W = 4.0f * 3.0f;
constexpr float SPOT_EDGE = 0.8f;
constexpr float SPOT_SHARE = 0.3f;
constexpr float FLEE_NEAR = 0.05f;
constexpr float REVIVE_UP = 0.3f;
// A point one unit above the middle of the room, for a revive when no item can take it.
constexpr glm::vec3 NO_ITEM{0.0f, 1.0f, 0.0f};

float flat_dist(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

// The length follows the furniture: 14 items give 18 numbers, so both ends must have built the
// same room. An unused sink slot holds -1. How deep an item has sunk isn't sent; a client works
// that out in its own _sink.
Value LevelLava::net_level() const {
    Value::Array out{Value(static_cast<int64_t>(phase)), Value(phase_t)};
    for (size_t i = 0; i < 2; ++i) out.emplace_back(static_cast<int64_t>(i < _next.size() ? _next[i] : -1));
    for (const Item& it : furniture) out.emplace_back(it.sinking ? 1.0 : 0.0);
    return Value(std::move(out));
}

void LevelLava::net_level_set(const Value& v) {
    // In an empty room this is -1, which leaves -1 as the only index the rules allow.
    const double last = static_cast<double>(furniture.size()) - 1.0;
    std::vector<EventArg> rules = {{.min = CALM, .max = LAVA, .whole = true},
                                   {.min = PHASE_T_MIN, .max = PHASE_T_MAX},
                                   {.min = -1.0, .max = last, .whole = true},
                                   {.min = -1.0, .max = last, .whole = true}};
    rules.resize(HEAD + furniture.size(), EventArg{.min = 0.0, .max = 1.0});
    const auto n = level_events::numbers(v, rules);
    // Nothing has been changed yet, so a rejected array leaves the old state whole.
    if (!n) return;
    phase = static_cast<int>((*n)[0]);
    phase_t = (*n)[1];
    _next.clear();
    for (size_t i = 2; i < HEAD; ++i) {
        const int idx = static_cast<int>((*n)[i]);
        if (idx >= 0 && !in_sink_list(idx)) _next.push_back(idx);
    }
    for (size_t i = 0; i < furniture.size(); ++i) {
        Item& it = furniture[i];
        if ((*n)[HEAD + i] > 0.5) {
            _begin_sinking(it);
        } else {
            // Clearing the flag halts the item at its present depth; it doesn't rise again.
            it.sinking = false;
        }
    }
}

void LevelLava::net_event(const Value::Array& args) {
    const std::string* tag = args.empty() ? nullptr : args.front().as_text();
    // Handled before the table because its payload is a list, while the table's events carry a
    // fixed row of numbers.
    if (tag && *tag == "calm") {
        _on_calm(args);
        return;
    }
    static const LevelEvents<LevelLava> EVENTS(
        ID, {{"warn", {}, &LevelLava::_on_warn},
             {"ball", {ArenaParts::COORD, ArenaParts::COORD, ArenaParts::COORD}, &LevelLava::_on_ball}});
    EVENTS.dispatch(*this, args);
}

// Sets the phase ahead of the next level array; phase_t keeps the value the last array gave it.
void LevelLava::_on_warn(const EventValues& /*e*/) {
    phase = WARN;
    _play("alarm", -2.0f, 1.0f);
}

void LevelLava::_on_ball(const EventValues& e) { _fireball({e.num(0), e.num(1), e.num(2)}); }

void LevelLava::_on_calm(const Value::Array& args) {
    // ["calm", [indices]]: at most two distinct items of this room, or the event is dropped.
    const Value::Array* list = args.size() == 2 ? args[1].as_array() : nullptr;
    std::vector<int> next;
    bool ok = list && list->size() <= 2;
    for (size_t i = 0; ok && i < list->size(); ++i) {
        const std::optional<double> x = (*list)[i].as_real();
        // The range is tested before the cast below, and a NaN fails it. With 14 items 13 passes,
        // while 14 and 2.5 drop the whole event.
        ok = x && *x >= 0.0 && *x < static_cast<double>(furniture.size()) && std::floor(*x) == *x;
        if (ok) {
            const int idx = static_cast<int>(*x);
            ok = std::find(next.begin(), next.end(), idx) == next.end();
            next.push_back(idx);
        }
    }
    if (!ok) {
        level_events::dropped(ID, "calm");
        return;
    }
    // An empty list is valid and still sends the earlier items down. The phase isn't touched here.
    start_sinking(next);
}

// Draws among items neither sinking nor announced, so a revived racer doesn't land on one about to
// go.
std::optional<glm::vec3> LevelLava::revive_point(const Racer& /*r*/) {
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(furniture.size()); ++i) {
        if (!furniture[static_cast<size_t>(i)].sinking && !in_sink_list(i)) free.push_back(i);
    }
    Random* shared = context().rng;
    if (free.empty() || !shared) return NO_ITEM;
    const auto n = static_cast<uint32_t>(free.size());
    const Item& it = furniture[static_cast<size_t>(free[std::min(shared->below(n), n - 1)])];
    return glm::vec3(it.pos.x, it.top + REVIVE_UP, it.pos.z);
}

// Returns -1 when p is over no item. There is no upper limit on height, so a racer jumping above
// an item still counts as on it.
int LevelLava::_item_at(glm::vec3 p) const {
    int found = -1;
    for (int i = 0; i < static_cast<int>(furniture.size()); ++i) {
        const Item& it = furniture[static_cast<size_t>(i)];
        if (covers(it, p, 0.0f) && p.y > it.top - ON_TOP) found = i;
    }
    return found;
}

// Keeps the aim well inside the edges: on a 5.0 wide item it strays at most 1.26 from the centre,
// on a 1.2 wide one 0.12. Anything narrower than SPOT_EDGE is aimed at dead centre.
glm::vec3 LevelLava::_free_spot(const Item& it) const {
    Random* shared = context().rng;
    auto draw = [shared]() { return shared ? shared->randf_range(-SPOT_SHARE, SPOT_SHARE) : 0.0; };
    const auto dx = static_cast<float>(draw()) * std::max(it.size.x - SPOT_EDGE, 0.0f);
    const auto dz = static_cast<float>(draw()) * std::max(it.size.z - SPOT_EDGE, 0.0f);
    return {it.pos.x + dx, it.top, it.pos.z + dz};
}

// A bot on a sound item holds its place through warning and lava, and in calm moves on about 15
// times in 100 calls. Otherwise it takes the item with the lowest score.
glm::vec3 LevelLava::bot_target(Racer& r, PerchBrain& /*brain*/) {
    const glm::vec3 p = r.global_position();
    Random* shared = context().rng;
    const int here = _item_at(p);
    // The test for -1 must come first, as the later ones use here as an index.
    const bool must_move = here < 0 || in_sink_list(here) || furniture[static_cast<size_t>(here)].sinking;
    if (!must_move) {
        const float top = furniture[static_cast<size_t>(here)].top;
        if (phase != CALM) return {p.x, top, p.z};
        if (!shared || shared->randf() < STAY) return {p.x, top, p.z};
    }
    const std::vector<Racer*> others = ArenaParts::still_in(*main());
    const Item* best = nullptr;
    double best_score = 0.0;
    for (int i = 0; i < static_cast<int>(furniture.size()); ++i) {
        const Item& it = furniture[static_cast<size_t>(i)];
        if (it.sinking || in_sink_list(i) || i == here) continue;
        const glm::vec3 centre{it.pos.x, it.top, it.pos.z};
        int crowd = 0;
        for (const Racer* o : others) {
            if (o != &r && glm::length(o->global_position() - centre) < CROWD_R) ++crowd;
        }
        const double area = static_cast<double>(it.size.x) * it.size.z;
        const double u = shared ? shared->randf_range(0.0, 2.0) : 1.0;
        // Crowding weighs more on small items: each racer there adds 1.2 to a 5 by 2 item but
        // about 6.1 to a 1.4 by 1.4 one. The random part, up to 2, keeps bots from all choosing
        // alike.
        const double score = flat_dist(p, it.pos) + crowd * CROWD_W / std::max(area, 1.0) + u;
        if (!best || score < best_score) {
            best = &it;
            best_score = score;
        }
    }
    if (!best) return {p.x, 0.0f, p.z};
    return _free_spot(*best);
}

// Adds one unit vector per dangerous bomb, so the length isn't normalised and bombs on opposite
// sides cancel out. Zero also means no danger.
glm::vec3 LevelLava::bot_flee(Racer& r) {
    const glm::vec3 pos = r.global_position();
    glm::vec3 f(0.0f);
    for (const auto& ref : bombs) {
        const Bomb* b = ref.get();
        if (!b || b->is_queued_for_deletion() || b->danger(pos) <= 0.0f) continue;
        const glm::vec3 away(pos.x - b->global_position().x, 0.0f, pos.z - b->global_position().z);
        const float d = glm::length(away);
        // Nearly on top of the bomb there is no usable direction and the division could be by
        // zero, so a fixed one is taken.
        f += d < FLEE_NEAR ? glm::vec3(1.0f, 0.0f, 0.0f) : away / d;
    }
    return f;
}
