// The bubble battle's pops and end, its results and texts, the perch bot's target, and what
// travels to clients: the level array, the events, and the per-frame view on every peer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"
#include "kit/mesh_cache.h"
#include "kit/props.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/bule/level_bule.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"
#include "round/services/keys.h"

namespace {

constexpr double CODE_MAX = 244140624.0;  // 5^12 - 1
// Five digits cover the four colours and the empty slot.
constexpr double CODE_BASE = 5.0;
// Two ceilings, the winner and 2 x 20 stack codes come before the racers' colours.
constexpr int LEVEL_HEAD = 43;
constexpr float HEAD_R = 0.3f;
constexpr float HEAD_Y = 2.0f;

}  // namespace

// Expects an occupied slot; attach has already checked the group's size. It works in two floods
// over one field: the first removes the colour group, the second finds what still hangs from the
// ceiling, and the rest is removed too.
int LevelBule::_pop(int t, int i, int j, int k) {
    auto& f = stacks[static_cast<size_t>(t)];
    const auto at = [&f](int a, int b, int c) -> int& { return f[static_cast<size_t>(a * NZ + b)][static_cast<size_t>(c)]; };
    // The group: the same colour through the six neighbours.
    const int colour = at(i, j, k);
    std::array<std::array<std::array<bool, MAXK>, NZ>, NX> mark{};
    // Marks the starting cells without testing them, then spreads to neighbours that the joins
    // test accepts. The list is taken by value because the flood uses it up.
    const auto flood = [&](std::vector<std::array<int, 3>> todo, auto&& joins) {
        for (const auto& c : todo) mark[static_cast<size_t>(c[0])][static_cast<size_t>(c[1])][static_cast<size_t>(c[2])] = true;
        while (!todo.empty()) {
            const auto c = todo.back();
            todo.pop_back();
            const std::array<int, 3> next[] = {{c[0] - 1, c[1], c[2]}, {c[0] + 1, c[1], c[2]}, {c[0], c[1] - 1, c[2]},
                                               {c[0], c[1] + 1, c[2]}, {c[0], c[1], c[2] - 1}, {c[0], c[1], c[2] + 1}};
            for (const auto& d : next) {
                if (d[0] < 0 || d[0] >= NX || d[1] < 0 || d[1] >= NZ || d[2] < 0 || d[2] >= MAXK) continue;
                bool& m = mark[static_cast<size_t>(d[0])][static_cast<size_t>(d[1])][static_cast<size_t>(d[2])];
                if (m || !joins(at(d[0], d[1], d[2]))) continue;
                m = true;
                todo.push_back(d);
            }
        }
    };
    flood({{i, j, k}}, [colour](int c) { return c == colour; });
    int n = 0;
    for (int a = 0; a < NX; ++a) {
        for (int b = 0; b < NZ; ++b) {
            for (int c = 0; c < MAXK; ++c) {
                if (!mark[static_cast<size_t>(a)][static_cast<size_t>(b)][static_cast<size_t>(c)]) continue;
                // Emptied before the second flood, so that popped bubbles can't carry others.
                at(a, b, c) = -1;
                ++n;
            }
        }
    }
    // What no longer hangs, through occupied neighbours, from a bubble at the ceiling falls too.
    mark = {};
    // Support starts at slot 0, the one touching the ceiling. A bubble in slot 2 whose slot 1 has
    // popped stays if a neighbouring stack links it to such a root.
    std::vector<std::array<int, 3>> roots;
    for (int a = 0; a < NX; ++a) {
        for (int b = 0; b < NZ; ++b) {
            if (at(a, b, 0) >= 0) roots.push_back({a, b, 0});
        }
    }
    flood(roots, [](int c) { return c >= 0; });
    for (int a = 0; a < NX; ++a) {
        for (int b = 0; b < NZ; ++b) {
            for (int c = 0; c < MAXK; ++c) {
                if (at(a, b, c) < 0 || mark[static_cast<size_t>(a)][static_cast<size_t>(b)][static_cast<size_t>(c)]) continue;
                at(a, b, c) = -1;
                ++n;
            }
        }
    }
    // Makes process rebuild this field's mesh on its next pass.
    _dirty[static_cast<size_t>(t)] = true;
    return n;
}

// Red is tested before blue, and a cleared field before the red line, so if both fields are
// decided in the same step, red's result stands.
bool LevelBule::_end_tests() {
    for (int t = RED; t <= BLUE; ++t) {
        if (count(t) == 0) {
            finish(t);
            return true;
        }
        for (const Stack& s : stacks[static_cast<size_t>(t)]) {
            const int b = bottom(s);
            // Compares the bubble's lower edge, not its centre. With the ceiling still at 11, slot
            // 10 ends at 1.56 and is allowed, while slot 11 ends at 0.70 and loses the round.
            if (b >= 0 && bubble_y(t, b) - BR < LOSE_Y) {
                finish(1 - t);
                return true;
            }
        }
    }
    return false;
}

// Setting winner is what stops physics_process, so the result isn't decided a second time there.
// The environment variable adds a printed summary with the codes of the red stacks.
void LevelBule::finish(int t) {
    winner = t;
    play("fanfare", -2.0f, 1.0f);
    if (std::getenv("ZIBO_DBG")) {
        std::string line = strf("BULE gata %d t=%.1f count=%d/%d ceil=%.2f/%.2f stive0=", t, main()->race_time(),
                                count(RED), count(BLUE), static_cast<double>(ceil_y[0]), static_cast<double>(ceil_y[1]));
        for (const Stack& s : stacks[0]) line += strf("%.0f,", code_of(s));
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    net_emit({Value("win"), Value(t)});
}

int LevelBule::alive_count() const { return winner >= 0 ? 0 : TeamArena::alive_count(); }

// Before a winner is set, the field with fewer bubbles leads; equal counts give -1.
int LevelBule::deciding_team() const {
    if (winner >= 0) return winner;
    const int red = count(RED);
    const int blue = count(BLUE);
    if (red == blue) return -1;
    return red < blue ? RED : BLUE;
}

std::optional<std::string> LevelBule::live_status(const Racer& r) const {
    const int t = team(r);
    return strf("[color=%s]%s[/color]", t == RED ? "#ff6060" : "#6a9cff", team_name(t).c_str());
}

std::optional<std::string> LevelBule::result_text(const Racer& r) const {
    const int t = team(r);
    return strf(tr("%s: %d bule").c_str(), team_name(t).c_str(), count(t));
}

std::string LevelBule::status_text() const {
    if (!local_player()) return {};
    const std::string text = strf(tr("ROSII %d - %d ALBASTRII   (Y = trage)").c_str(), count(RED), count(BLUE));
    const RoundServices& s = main()->services();
    // Without an input service the text is made for a pad, and the null pointer is not
    // dereferenced.
    const KeyPlatform platform = s.input ? Keys::platform(*s.os, *s.input, false) : KeyPlatform::PAD;
    return Keys::t(text, platform, *s.translator);
}

// Scores the cells of the bot's own field and returns the centre of the best. A matching lowest
// bubble scores 2 plus its group, so a pair gives 4 and would pop with one more. An empty stack
// gives 0.2, and another colour loses 0.3 per slot of depth, such as -1.2 at slot 4.
glm::vec3 LevelBule::bot_target(Racer& r, PerchBrain& brain) {
    const int t = team(r);
    const int c = colour_of(r);
    const glm::vec3 pos = r.global_position();
    Random* g = context().rng;
    bool found = false;
    double best = 0.0;
    glm::vec3 at(0.0f);
    for (int i = 0; i < NX; ++i) {
        for (int j = 0; j < NZ; ++j) {
            const Stack& s = stack(t, i, j);
            const int b = bottom(s);
            double score = b < 0 ? 0.2 : -0.3 * b;
            if (b >= 0 && s[static_cast<size_t>(b)] == c) score = 2.0 + _group_size(t, i, j, b);
            // Noise that shrinks with skill: up to 3 points at skill 0, up to 1.2 at skill 1.
            score += (g ? g->randf() : 0.5) * 3.0 * (1.0 - 0.6 * brain.skill);
            const glm::vec3 centre = _cell_center(t, i, j);
            // Each metre of walking costs 0.05, which mostly settles near ties.
            score -= 0.05 * std::hypot(centre.x - pos.x, centre.z - pos.z);
            // The found flag lets the first cell win even with a negative score.
            if (!found || score > best) {
                found = true;
                best = score;
                at = centre;
            }
        }
    }
    return at;
}

// Packs a stack into one whole number in base 5, with slot 0 as the leading digit and an empty
// slot as 0. Colours 2 and 0 above ten empty slots give 3 x 48828125 + 1 x 9765625 = 156250000. A
// double holds this range exactly.
double LevelBule::code_of(const Stack& s) {
    double code = 0.0;
    for (int c : s) code = code * CODE_BASE + static_cast<double>(c + 1);
    return code;
}

// Undoes code_of from the last digit, so it fills the slots from the lowest upwards. The clamp
// keeps the number within twelve digits.
LevelBule::Stack LevelBule::stack_of(double code) {
    Stack s{};
    auto n = static_cast<int64_t>(std::clamp(code, 0.0, CODE_MAX));
    for (int k = MAXK - 1; k >= 0; --k) {
        s[static_cast<size_t>(k)] = static_cast<int>(n % 5) - 1;
        n /= 5;
    }
    return s;
}

// The layout must stay in step with LEVEL_HEAD and net_level_set: ceilings, winner, red stacks,
// blue stacks, then colours.
Value LevelBule::net_level() const {
    Value::Array a{Value(static_cast<double>(ceil_y[0])), Value(static_cast<double>(ceil_y[1])), Value(winner)};
    for (const auto& field : stacks) {
        for (const Stack& s : field) a.emplace_back(code_of(s));
    }
    if (const Main* m = main()) {
        // A null racer still takes a place, since the receiver matches colours to racers by index.
        // A racer without a colour is sent as 0.
        for (const Racer* r : m->racers()) a.emplace_back(r ? std::max(0, colour_of(*r)) : 0);
    }
    return Value(std::move(a));
}

// Checks the fixed head first, then again with the colours added. No state is written until both
// checks pass, so a refused array leaves the level as it was.
void LevelBule::net_level_set(const Value& a) {
    std::vector<EventArg> rules = {ArenaParts::COORD, ArenaParts::COORD, {.min = -1.0, .max = 1.0, .whole = true}};
    rules.resize(LEVEL_HEAD, EventArg{.min = 0.0, .max = CODE_MAX, .whole = true});
    const auto head = level_events::numbers(a, rules);
    if (!head) return;
    const size_t racers = main() ? main()->racers().size() : 0;
    // Takes no more colours than there are racers here or values in the array, whichever is less.
    const size_t colours = std::min(racers, head->size() - LEVEL_HEAD);
    rules.resize(LEVEL_HEAD + colours, EventArg{.min = 0.0, .max = 3.0, .whole = true});
    const auto n = level_events::numbers(a, rules);
    if (!n) return;
    ceil_y = {static_cast<float>((*n)[0]), static_cast<float>((*n)[1])};
    winner = static_cast<int>((*n)[2]);
    for (size_t t = 0; t < 2; ++t) {
        for (size_t s = 0; s < CELLS; ++s) {
            const Stack got = stack_of((*n)[3 + t * CELLS + s]);
            // Skips equal stacks, so a repeated array doesn't cause a mesh rebuild.
            if (got == stacks[t][s]) continue;
            stacks[t][s] = got;
            _dirty[t] = true;
        }
    }
    for (size_t k = 0; k < colours; ++k) {
        if (const Racer* r = main()->racers()[k]) next_col[r] = static_cast<int>((*n)[LEVEL_HEAD + k]);
    }
}

void LevelBule::net_event(const Value::Array& args) {
    static const EventArg TEAM{.min = 0.0, .max = 1.0, .whole = true};
    // Built once and then shared. The limits on t, i, j and colour match the array sizes that the
    // handlers rely on, and each list follows the order used by net_emit.
    static const LevelEvents<LevelBule> EVENTS(
        ID, {{"shot",
              {TEAM, {.min = 0.0, .max = NX - 1, .whole = true}, {.min = 0.0, .max = NZ - 1, .whole = true},
               {.min = 0.0, .max = 3.0, .whole = true}, ArenaParts::COORD, ArenaParts::COORD},
              &LevelBule::_on_shot},
             {"pop", {TEAM, {.min = 0.0, .max = CELLS * MAXK, .whole = true}}, &LevelBule::_on_pop},
             {"win", {TEAM}, &LevelBule::_on_win}});
    EVENTS.dispatch(*this, args);
}

// Shows a rising bubble without touching the stacks, which arrive through the level array.
void LevelBule::_on_shot(const EventValues& e) {
    const glm::vec3 c = _cell_center(e.whole(0), e.whole(1), e.whole(2));
    const float from = e.num(4);
    const float to = e.num(5);
    Node3D* b = _flying(e.whole(3), {c.x, from, c.z});
    // The time follows from the shot speed: 2.0 to 7.24 takes 5.24 / 16, about 0.33 s. The floor
    // of 0.05 s also keeps process from dividing by zero when both heights are equal.
    _rising.push_back({NodeRef<Node3D>(b), from, to, 0.0, std::max(0.05, static_cast<double>(to - from) / SHOT_SPEED)});
    play("pop", -12.0f, 1.4f);
}

void LevelBule::_on_pop(const EventValues& /*e*/) { play("boing", -8.0f, 1.3f); }

void LevelBule::_on_win(const EventValues& e) {
    winner = e.whole(0);
    play("fanfare", -2.0f, 1.0f);
}

Node3D* LevelBule::_flying(int colour, glm::vec3 at) {
    auto mesh = std::make_unique<MeshInstance>(MeshCache::sphere_of(context().meshes),
                                               material_for(COLS[static_cast<size_t>(std::clamp(colour, 0, 3))]), "shot");
    mesh->set_scale(glm::vec3(BR));
    mesh->set_position(at);
    return add(std::move(mesh));
}

void LevelBule::on_team_assigned(Racer& r, int /*t*/) {
    auto head = std::make_unique<MeshInstance>(MeshCache::sphere_of(context().meshes), material_for(COLS[0]), "head_bubble");
    head->set_scale(glm::vec3(HEAD_R));
    head->set_position({0.0f, HEAD_Y, 0.0f});
    _heads[&r] = NodeRef<Node3D>(r.add(std::move(head)));
    // A value that no colour takes, so the first pass of process sets the material.
    _head_shown[&r] = -2;
    // Clients take the colours from the level array.
    if (!main()->net_client()) deal(r);
}

void LevelBule::process(double delta) {
    ensure_teams();
    for (size_t t = 0; t < 2; ++t) {
        // The mesh is built for a ceiling at Y0, so sinking just moves the field's node. At a
        // ceiling of 10.4 the offset is -0.6.
        if (Node3D* f = _field[t].get()) f->set_position({0.0f, ceil_y[t] - Y0, 0.0f});
        if (_dirty[t]) _redraw(static_cast<int>(t));
    }
    for (auto& [r, ref] : _heads) {
        Node3D* head = ref.get();
        if (!head) continue;
        if (r->out) {
            head->hide();
            continue;
        }
        const int c = std::max(0, colour_of(*r));
        // The material is replaced only when the colour has changed.
        if (_head_shown[r] == c) continue;
        _head_shown[r] = c;
        if (auto* mesh = dynamic_cast<MeshInstance*>(head)) mesh->set_material(material_for(COLS[static_cast<size_t>(c)]));
    }
    for (size_t n = 0; n < _rising.size();) {
        Rise& b = _rising[n];
        b.t += delta;
        Node3D* node = b.node.get();
        // Capped at 1, so a long frame ends exactly at the target height. The bubble is then freed
        // and its entry erased without advancing the index.
        const double k = std::min(1.0, b.t / b.time);
        if (node) {
            const glm::vec3 p = node->position();
            node->set_position({p.x, b.from + (b.to - b.from) * static_cast<float>(k), p.z});
        }
        if (k < 1.0) {
            ++n;
            continue;
        }
        if (node) node->queue_free();
        _rising.erase(_rising.begin() + static_cast<std::ptrdiff_t>(n));
    }
}

// Rebuilds the whole field as one mesh, after releasing the old one.
void LevelBule::_redraw(int t) {
    _dirty[static_cast<size_t>(t)] = false;
    Node3D* field = _field[static_cast<size_t>(t)].get();
    if (!field) return;
    if (Node3D* old = _field_mesh[static_cast<size_t>(t)].get()) old->queue_free();
    const int segs = _hq ? 12 : 8;
    const int rings = _hq ? 7 : 5;
    Props p(Props::Options{.single = true});
    for (int i = 0; i < NX; ++i) {
        for (int j = 0; j < NZ; ++j) {
            const Stack& s = stack(t, i, j);
            const glm::vec3 c = _cell_center(t, i, j);
            for (int k = 0; k < MAXK; ++k) {
                const int colour = s[static_cast<size_t>(k)];
                if (colour < 0) continue;
                // Uses Y0 rather than the current ceiling, because process already shifts the
                // field's node; using ceil_y here would count the sinking twice.
                p.sphere({c.x, Y0 - BR - static_cast<float>(k) * STEP, c.z}, BR, COLS[static_cast<size_t>(std::min(colour, 3))],
                         segs, rings);
            }
        }
    }
    MeshInstance* mesh = p.commit(*field);
    if (mesh) {
        // Glossy, with a rim light.
        Material& m = mesh->own_material();
        m.roughness = 0.25f;
        m.rim = true;
        m.rim_amount = 0.5f;
    }
    // Stored even when null, so the next redraw finds no old mesh to free.
    _field_mesh[static_cast<size_t>(t)] = NodeRef<Node3D>(mesh);
}
