/*
 * Plays the chest hunt. Each physics step runs down a chest's timers, ends a carry by a drop or a
 * score, and then lets a racer take the chest if it is free and in play. A chest's carrier,
 * cool-down and return countdown sit in its record, while its place is that of its node, which the
 * frame update moves along over the carrier. Scoring adds to the team totals, from which the coin
 * piles, the status text and the deciding team are worked out. The network state packs scores,
 * carriers and places; the score event only plays a sound.
 */
#include "levels/party/treasure/level_treasure.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/treasure/treasure_brain.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float SMALL_SPEED = 0.85f;
constexpr float BIG_SPEED = 0.7f;
constexpr float EDGE_IN = 1.0f;
constexpr int SPOT_TRIES = 32;
constexpr float COIN_R = 0.25f;
constexpr float COIN_H = 0.08f;
constexpr double MAX_SCORE = 1.0e6;

float flat_dist(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

std::unique_ptr<LevelBase> make_level_treasure() { return std::make_unique<LevelTreasure>(); }

std::unique_ptr<Brain> LevelTreasure::make_brain(Main& main, double skill) {
    return std::make_unique<TreasureBrain>(main, *this, skill);
}

// Red's base is at negative x and blue's at positive x. With BASE_X at 21.2 the centres are at x
// -22.5 and 22.5.
glm::vec3 LevelTreasure::base_center(int t) const { return {(t == RED ? -1.0f : 1.0f) * (BASE_X + 1.3f), 0.0f, 0.0f}; }

// Only x counts, so a base spans the whole end of the island at any z or height. Standing exactly
// on the line is still outside.
bool LevelTreasure::in_base(const Racer& r, int t) const {
    const float x = r.global_position().x;
    return t == RED ? x < -BASE_X : x > BASE_X;
}

// An index past the end or a node that is gone gives the origin, so callers need no null check.
glm::vec3 LevelTreasure::chest_pos(size_t i) const {
    const Node3D* n = i < chests.size() ? chests[i].node.get() : nullptr;
    return n ? n->global_position() : glm::vec3(0.0f);
}

std::optional<int> LevelTreasure::carried_by(const Racer& r) const {
    for (size_t i = 0; i < chests.size(); ++i) {
        if (chests[i].carrier == &r) return static_cast<int>(i);
    }
    return std::nullopt;
}

// Views keep the order of the chests, so an index from carried_by also fits this list.
std::vector<TreasureArena::ChestView> LevelTreasure::chest_views() const {
    std::vector<ChestView> out;
    out.reserve(chests.size());
    for (size_t i = 0; i < chests.size(); ++i) {
        out.push_back({chests[i].carrier, chest_pos(i), chests[i].value, in_play(chests[i])});
    }
    return out;
}

bool LevelTreasure::clear_of_barrels(glm::vec3 p) const {
    return std::none_of(obstacles.begin(), obstacles.end(),
                        [p](const Barrel& b) { return flat_dist(p, b.centre) < BARREL_CLEAR; });
}

// Each try draws x and then z from the shared generator, so the number of draws depends on how
// many tries hit a barrel. With BASE_X 21.2 and HZ 15, spots lie within 16.2 of the middle in x
// and 12.5 in z.
glm::vec3 LevelTreasure::draw_spot() const {
    Random* g = context().rng;
    glm::vec3 p(0.0f);
    for (int k = 0; k < SPOT_TRIES; ++k) {
        const double x = g ? g->randf_range(-BASE_X + 5.0, BASE_X - 5.0) : 0.0;
        const double z = g ? g->randf_range(-HZ + 2.5, HZ - 2.5) : 0.0;
        p = {static_cast<float>(x), 0.0f, static_cast<float>(z)};
        // A chest inside a barrel could never be reached.
        if (clear_of_barrels(p)) return p;
    }
    // The middle line is free of barrels on every island.
    return {0.0f, 0.0f, p.z};
}

void LevelTreasure::physics_process(double delta) {
    ensure_teams();
    if (!ArenaParts::running(*this)) return;
    for (size_t i = 0; i < chests.size(); ++i) {
        // Stepping comes before picking, so a chest dropped now can be taken by another racer in
        // the same step, while one just scored is already out of play and is skipped.
        _step_chest(chests[i], delta);
        if (!chests[i].carrier && in_play(chests[i])) _pick(chests[i], i);
    }
}

void LevelTreasure::_step_chest(Chest& c, double delta) {
    c.cool = std::max(0.0, c.cool - delta);
    if (!in_play(c)) {
        c.back_t -= delta;
        if (c.back_t > 0.0) return;
        // In play means strictly below zero, so a countdown that ends on exactly 0 must be moved
        // to -1 or the chest would stay out.
        c.back_t = -1.0;
        Node3D* n = c.node.get();
        if (!n) return;
        const glm::vec3 p = n->global_position();
        // The big chest always comes back in the middle.
        n->set_global_position(c.value > 1 ? glm::vec3(0.0f) : glm::vec3(p.x, 0.0f, p.z));
        return;
    }
    Racer* r = c.carrier;
    if (!r) return;
    // The drop test comes before the base test: a carrier stunned inside its own base loses the
    // chest and scores nothing.
    if (r->out || r->stun > 0.0f || r->global_position().y < DROP_BELOW) {
        drop(c);
    } else if (in_base(*r, team(*r))) {
        score_chest(c);
    }
}

// The first racer in the list who qualifies gets the chest, even if another is nearer. A racer who
// already carries one is passed over, which keeps it to one chest each.
void LevelTreasure::_pick(Chest& c, size_t index) {
    const glm::vec3 at = chest_pos(index);
    for (Racer* r : main()->racers()) {
        if (!r || r->out || r->stun > 0.0f || carried_by(*r)) continue;
        // Only the racer who last dropped this chest has to wait out the cool-down; anyone else
        // may take it at once.
        if (r == c.from && c.cool > 0.0) continue;
        const glm::vec3 p = r->global_position();
        if (std::abs(p.y - at.y) > PICK_DY || flat_dist(p, at) > PICK) continue;
        c.carrier = r;
        r->speed_mult = c.value > 1 ? BIG_SPEED : SMALL_SPEED;
        play("pop", r == local_player() ? -4.0f : -14.0f, 1.0f);
        return;
    }
}

// Frees the chest and gives the racer back its full speed. The carrier is remembered in from,
// which _pick checks together with the cool-down.
void LevelTreasure::drop(Chest& c) {
    Racer* r = c.carrier;
    if (!r) return;
    c.carrier = nullptr;
    c.from = r;
    c.cool = COOL;
    r->speed_mult = 1.0f;
    const glm::vec3 p = r->global_position();
    if (Node3D* n = c.node.get()) {
        // The chest is set on the ground at least 1 unit inside the island's edge, so one lost by
        // a racer falling off the side stays within reach.
        n->set_global_position({std::clamp(p.x, -HX + EDGE_IN, HX - EDGE_IN), 0.0f,
                                std::clamp(p.z, -HZ + EDGE_IN, HZ - EDGE_IN)});
        n->set_rotation(glm::vec3(0.0f));
    }
}

void LevelTreasure::score_chest(Chest& c) {
    Racer* r = c.carrier;
    if (!r) return;
    const int t = team(*r);
    score[static_cast<size_t>(t)] += c.value;
    r->speed_mult = 1.0f;
    c.carrier = nullptr;
    const Racer* p = local_player();
    play("powerup", p && team(*p) == t ? -2.0f : -8.0f, 1.0f);
    if (played_here(*r)) main()->toast(strf(tr("+%d pentru %s!").c_str(), c.value, team_name(t).c_str()));
    const glm::vec3 spot = draw_spot();
    if (Node3D* n = c.node.get()) {
        // The new spot is stored as the node's own x and z while it waits underground; _step_chest
        // later only lifts a small chest to height 0. The big one ignores the spot and returns to
        // the middle.
        n->set_global_position({spot.x, BELOW_Y, spot.z});
        n->set_rotation(glm::vec3(0.0f));
    }
    c.cool = 0.0;
    c.from = nullptr;
    c.back_t = BACK_AFTER;
    // The team and value must stay within the ranges that net_event accepts: 0 to 1 and 1 to 3.
    net_emit({Value("score"), Value(t), Value(c.value)});
}

void LevelTreasure::process(double /*delta*/) {
    ensure_teams();
    for (Chest& c : chests) {
        Node3D* n = c.node.get();
        if (!n || !c.carrier) continue;
        n->set_global_position(c.carrier->global_position() + glm::vec3(0.0f, RIDE, 0.0f));
        n->set_rotation({0.0f, c.carrier->pose.yaw, 0.0f});
    }
    _coin_piles();
}

void LevelTreasure::_coin_piles() {
    for (size_t t = 0; t < 2; ++t) {
        Node3D* pile = _piles[t].get();
        if (!pile) continue;
        // The pile follows the score itself, so it also grows where the score arrived through
        // net_level_set. Beyond 40 points no more coins are added.
        const int want = std::min(MAX_COINS, score[t]);
        // Coins are only ever added.
        while (static_cast<int>(_coins[t].size()) < want) {
            // The coin's index fixes its place: each turns 2.4 radians on from the last, a little
            // further out and 0.035 higher. Coin 0 lies at height 0.05, coin 39 at about 1.42.
            const auto k = static_cast<float>(_coins[t].size());
            const float r = 0.3f + 0.12f * std::sqrt(k);
            Props coin(Props::Options{.single = true});
            coin.cyl({std::cos(2.4f * k) * r * 0.6f, 0.05f + 0.035f * k, std::sin(2.4f * k) * r * 1.2f}, COIN_R, COIN_R,
                     COIN_H, C_GOLD, 12);
            _coins[t].emplace_back(static_cast<Node3D*>(coin.commit(*pile)));
        }
    }
}

// Carriers draw a far stronger urge than others, since a stunned carrier drops its chest.
std::optional<double> LevelTreasure::push_urge(const Racer& /*a*/, const Racer& b) const {
    return carried_by(b) ? 0.6 : 0.05;
}

// A level score gives -1, meaning no team decides the round.
int LevelTreasure::deciding_team() const {
    if (score[0] == score[1]) return -1;
    return score[0] > score[1] ? RED : BLUE;
}

std::string LevelTreasure::status_text() const {
    const Racer* p = local_player();
    if (!p) return {};
    std::string s = strf(tr("ROSII %d  -  %d ALBASTRII").c_str(), score[0], score[1]);
    if (carried_by(*p)) return s + tr("   Du-l la corabia ta!");
    return s + strf(tr("   (esti %s)").c_str(), team_name(team(*p)).c_str());
}

std::optional<std::string> LevelTreasure::result_text(const Racer& r) const {
    const int t = team(r);
    return strf("%s: %d p", team_name(t).c_str(), score[static_cast<size_t>(t)]);
}

// The layout is the two scores, then four numbers for each chest: carrier index, x, y and z.
// net_level_set reads the same order, so both must change together.
Value LevelTreasure::net_level() const {
    Value::Array a{Value(score[0]), Value(score[1])};
    for (size_t i = 0; i < chests.size(); ++i) {
        const glm::vec3 p = chest_pos(i);
        a.emplace_back(racer_index(chests[i].carrier));
        a.emplace_back(static_cast<double>(p.x));
        a.emplace_back(static_cast<double>(p.y));
        a.emplace_back(static_cast<double>(p.z));
    }
    return Value(std::move(a));
}

void LevelTreasure::net_level_set(const Value& v) {
    std::vector<EventArg> rules(2, EventArg{.min = 0.0, .max = MAX_SCORE, .whole = true});
    const auto head = level_events::numbers(v, rules);
    if (!head) return;
    // The first reading checks the scores and gives the length. Nine chests make 38 numbers, and
    // (38 - 2) / 4 = 9 blocks; a shorter list or fewer local chests lowers the count.
    const size_t blocks = std::min(chests.size(), (head->size() - 2) / 4);
    for (size_t i = 0; i < blocks; ++i) {
        rules.push_back({.min = -1.0, .max = MAX_SCORE, .whole = true});
        for (int k = 0; k < 3; ++k) rules.push_back(ArenaParts::COORD);
    }
    // The second reading checks the chest blocks as well, before anything is written, so a refused
    // value leaves the level as it was.
    const auto n = level_events::numbers(v, rules);
    if (!n) return;
    score = {static_cast<int>((*n)[0]), static_cast<int>((*n)[1])};
    for (size_t i = 0; i < blocks; ++i) {
        const double* b = n->data() + 2 + 4 * i;
        chests[i].carrier = racer_at(b[0]);
        Node3D* node = chests[i].node.get();
        if (!node) continue;
        // A carried chest takes the host's place too, until the frame puts it over its carrier.
        node->set_global_position({static_cast<float>(b[1]), static_cast<float>(b[2]), static_cast<float>(b[3])});
        if (!chests[i].carrier) node->set_rotation(glm::vec3(0.0f));
    }
}

void LevelTreasure::net_event(const Value::Array& args) {
    // The table is static, so it is built on the first event and then shared by later ones.
    static const LevelEvents<LevelTreasure> EVENTS(
        ID, {{"score", {{.min = 0.0, .max = 1.0, .whole = true}, {.min = 1.0, .max = 3.0, .whole = true}},
              &LevelTreasure::_on_score}});
    EVENTS.dispatch(*this, args);
}

void LevelTreasure::_on_score(const EventValues& /*e*/) { play("powerup", -6.0f, 1.0f); }
