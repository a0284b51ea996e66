/*
 * Sinks both ceilings, turns a push into a shot, lands the shot in a stack and then runs the end
 * tests. Bots and players meet at the push cooldown: _bot_shots merely asks for a push, and
 * _push_shots notices one by the jump in the racer's cooldown. shoot fixes the cell and the height
 * at firing time, _step_shots carries the bubble up, and attach picks the slot on landing. These
 * steps share the stacks, the ceilings and the seats, so their order in physics_process matters.
 */
#include "levels/party/bule/level_bule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float PUSH_RISE = 0.5f;
constexpr float SHOT_START = 2.0f;
constexpr float SHOT_ABOVE = 0.1f;
constexpr double HELD_LONG = 5.0;
// Less than half a cell (0.85), so a bot this near to a cell's centre also stands inside that
// cell.
constexpr float AIM_NEAR = 0.55f;
constexpr int MIN_GROUP = 3;

struct Cell3 {
    int i, j, k;
};

}  // namespace

std::unique_ptr<LevelBase> make_level_bule() { return std::make_unique<LevelBule>(); }

std::unique_ptr<Brain> LevelBule::make_brain(Main& main, double skill) {
    return std::make_unique<PerchBrain>(main, *this, skill);
}

// The height is left at 0 for callers to replace. Red's cell (0, 0) has its centre at x = -9.5 +
// 0.85 = -8.65 and z = 0.85 - 3.4 = -2.55.
glm::vec3 LevelBule::_cell_center(int t, int i, int j) {
    return {_x0(t) + (static_cast<float>(i) + 0.5f) * CELL, 0.0f,
            (static_cast<float>(j) + 0.5f) * CELL - static_cast<float>(NZ) * CELL * 0.5f};
}

// Red spans x from -9.5 to -1 and blue from 1 to 9.5, so the strip between them belongs to no
// cell. Non-finite positions go first, because they can't be cast to an index.
std::optional<std::array<int, 3>> LevelBule::cell_at(glm::vec3 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return std::nullopt;
    const float lz = p.z + static_cast<float>(NZ) * CELL * 0.5f;
    if (lz < 0.0f || lz >= static_cast<float>(NZ) * CELL) return std::nullopt;
    for (int t = RED; t <= BLUE; ++t) {
        const float lx = p.x - _x0(t);
        if (lx < 0.0f || lx >= static_cast<float>(NX) * CELL) continue;
        // The min guards against a quotient that rounds up to NX or NZ just inside the far edge.
        return std::array<int, 3>{t, std::min(NX - 1, static_cast<int>(lx / CELL)),
                                  std::min(NZ - 1, static_cast<int>(lz / CELL))};
    }
    return std::nullopt;
}

// Slots count downwards from the ceiling, so the highest occupied index is the lowest bubble.
// Scanning from the far end matters because a stack can have gaps where side neighbours hold a
// bubble up. Empty gives -1, which makes bottom + 1 the slot for the next bubble in either case.
int LevelBule::bottom(const Stack& s) {
    for (int k = MAXK - 1; k >= 0; --k) {
        if (s[static_cast<size_t>(k)] >= 0) return k;
    }
    return -1;
}

int LevelBule::count(int t) const {
    int n = 0;
    for (const Stack& s : stacks[static_cast<size_t>(t)]) {
        for (int c : s) n += c >= 0 ? 1 : 0;
    }
    return n;
}

int LevelBule::colour_of(const Racer& r) const {
    const auto it = next_col.find(&r);
    return it == next_col.end() ? -1 : it->second;
}

// The end tests come last, so a pop that lands in this step counts before a field is judged. Once
// winner is set, ceilings and shots stand still.
void LevelBule::physics_process(double delta) {
    ensure_teams();
    if (!ArenaParts::running(*this) || winner >= 0) return;
    for (float& c : ceil_y) c -= fall_speed * static_cast<float>(delta);
    _push_shots();
    _bot_shots(delta);
    _step_shots(delta);
    (void)_end_tests();
}

void LevelBule::_push_shots() {
    for (Racer* r : main()->racers()) {
        if (!r || r->out) continue;
        Seat& s = _seats[r];
        // A push sets the cooldown to 1.2 s: a rise means it has just pushed.
        if (r->push_cd - s.last_cd > PUSH_RISE) shoot(*r);
        // Stored on every pass, shot or not; otherwise one rise would fire again in the next step.
        // A cooldown running down gives a negative difference and never fires.
        s.last_cd = r->push_cd;
    }
}

void LevelBule::_bot_shots(double delta) {
    Random* g = context().rng;
    // Without a generator the draw gives the middle of the range.
    const auto draw = [g](double a, double b) { return g ? g->randf_range(a, b) : (a + b) * 0.5; };
    for (Racer* r : main()->racers()) {
        if (!r || r->out) continue;
        PerchBrain* brain = PerchBrain::of(*r);
        if (!brain) continue;
        Seat& s = _seats[r];
        s.since += delta;
        // A wait that ran below zero without a push is drawn anew here as well.
        if (s.wait < 0.0) s.wait = draw(1.0, 3.0);
        s.wait -= delta;
        if (r->push_cd > 0.0f || !r->is_on_floor() || s.wait > 0.0) continue;
        const glm::vec3 p = r->global_position();
        if (std::hypot(p.x - brain->target.x, p.z - brain->target.z) > AIM_NEAR) continue;
        const auto cell = cell_at(p);
        if (!cell || (*cell)[0] != team(*r)) continue;
        const Stack& st = stack((*cell)[0], (*cell)[1], (*cell)[2]);
        const int b = bottom(st);
        // The bot holds back while the lowest bubble has another colour, but after five seconds
        // with the same colour it shoots anyway. An empty stack is taken at once.
        if (b >= 0 && st[static_cast<size_t>(b)] != colour_of(*r) && s.since <= HELD_LONG) continue;
        r->want_push = true;
        // Skill shortens the pause: 2.6 to 5.2 s at skill 0, 1.7 to 3.4 s at skill 1.
        s.wait = draw(2.0, 4.0) * std::lerp(1.3, 0.85, brain->skill);
    }
}

void LevelBule::shoot(Racer& r) {
    const auto cell = cell_at(r.global_position());
    const int colour = colour_of(r);
    if (!cell || colour < 0) return;
    const auto [t, i, j] = *cell;
    const int k = bottom(stack(t, i, j)) + 1;
    // A full stack takes no more bubbles: the push shoots nothing and the colour stays.
    if (k >= MAXK) return;
    // Fixed at firing time, though the ceiling goes on sinking. With the ceiling at 11, slot 4
    // lies at 11 - 0.42 - 3.44 = 7.14, so the target is 7.24.
    const float target = bubble_y(t, k) + SHOT_ABOVE;
    const glm::vec3 c = _cell_center(t, i, j);
    const float start = r.global_position().y + SHOT_START;
    Shot s{NodeRef<Node3D>(_flying(colour, {c.x, start, c.z})), t, i, j, colour, start, target, &r};
    shots.push_back(s);
    // The order of these values must match the "shot" rules in net_event and the indices read by
    // _on_shot.
    net_emit({Value("shot"), Value(t), Value(i), Value(j), Value(colour), Value(static_cast<double>(start)),
              Value(static_cast<double>(target))});
    play("pop", &r == local_player() ? -6.0f : -16.0f, 1.4f);
    deal(r);
}

// Draws from the distinct colours left in the team's own field, so a colour with one bubble is as
// likely as one with ten. A cleared field falls back to the level's full range of colours.
void LevelBule::deal(Racer& r) {
    std::set<int> present;
    for (const Stack& s : stacks[static_cast<size_t>(team(r))]) {
        for (int c : s) {
            if (c >= 0) present.insert(c);
        }
    }
    Random* g = context().rng;
    const auto pick = [g](uint32_t n) { return g ? std::min(g->below(n), n - 1) : 0u; };
    if (present.empty()) {
        next_col[&r] = static_cast<int>(pick(static_cast<uint32_t>(ncol)));
    } else {
        auto it = present.begin();
        std::advance(it, pick(static_cast<uint32_t>(present.size())));
        next_col[&r] = *it;
    }
    _seats[&r].since = 0.0;
}

void LevelBule::_step_shots(double delta) {
    for (size_t n = 0; n < shots.size();) {
        Shot& s = shots[n];
        s.y += SHOT_SPEED * static_cast<float>(delta);
        if (Node3D* b = s.bubble.get()) {
            const glm::vec3 p = b->position();
            b->set_position({p.x, s.y, p.z});
        }
        if (s.y < s.target_y) {
            ++n;
            continue;
        }
        // Copied before the erase, which would leave the reference s pointing at another shot or
        // past the end. The index stays put, since the next shot moves into this place.
        const Shot done = s;
        if (Node3D* b = done.bubble.get()) b->queue_free();
        shots.erase(shots.begin() + static_cast<std::ptrdiff_t>(n));
        attach(done.t, done.i, done.j, done.colour, done.shooter);
    }
}

void LevelBule::attach(int t, int i, int j, int colour, const Racer* shooter) {
    Stack& s = stack(t, i, j);
    const int k = bottom(s) + 1;
    // Shots that landed meanwhile may have filled the stack: this bubble is lost.
    if (k >= MAXK) return;
    s[static_cast<size_t>(k)] = colour;
    _dirty[static_cast<size_t>(t)] = true;
    // The group includes the new bubble, so two touching bubbles of its colour are enough.
    if (_group_size(t, i, j, k) < MIN_GROUP) return;
    // The count includes bubbles that fell for want of support, so three matching and three
    // hanging ones reach BIG_POP.
    const int n = _pop(t, i, j, k);
    play(n >= BIG_POP ? "cheer" : "boing", -6.0f, 1.3f);
    if (n >= BIG_POP) {
        // The field decides, not the shooter's team.
        ceil_y[static_cast<size_t>(1 - t)] -= BIG_DROP;
        if (shooter && played_here(*shooter)) main()->toast(strf(tr("%d bule! Tavanul lor a coborat!").c_str(), n));
    }
    net_emit({Value("pop"), Value(t), Value(n)});
}

// Counts by the same six-neighbour rule that _pop uses to remove, but changes nothing, so
// bot_target can also ask it about a bubble already hanging.
int LevelBule::_group_size(int t, int i, int j, int k) const {
    const auto& f = stacks[static_cast<size_t>(t)];
    const auto at = [&f](int a, int b, int c) { return f[static_cast<size_t>(a * NZ + b)][static_cast<size_t>(c)]; };
    const int colour = at(i, j, k);
    if (colour < 0) return 0;
    std::array<std::array<std::array<bool, MAXK>, NZ>, NX> seen{};
    std::vector<Cell3> todo{{i, j, k}};
    seen[static_cast<size_t>(i)][static_cast<size_t>(j)][static_cast<size_t>(k)] = true;
    int n = 0;
    while (!todo.empty()) {
        const Cell3 c = todo.back();
        todo.pop_back();
        ++n;
        const Cell3 next[] = {{c.i - 1, c.j, c.k}, {c.i + 1, c.j, c.k}, {c.i, c.j - 1, c.k},
                              {c.i, c.j + 1, c.k}, {c.i, c.j, c.k - 1}, {c.i, c.j, c.k + 1}};
        for (const Cell3& d : next) {
            if (d.i < 0 || d.i >= NX || d.j < 0 || d.j >= NZ || d.k < 0 || d.k >= MAXK) continue;
            bool& s = seen[static_cast<size_t>(d.i)][static_cast<size_t>(d.j)][static_cast<size_t>(d.k)];
            if (s || at(d.i, d.j, d.k) != colour) continue;
            // Marked when queued rather than when taken out, so a cell reached from two sides is
            // counted once.
            s = true;
            todo.push_back(d);
        }
    }
    return n;
}
