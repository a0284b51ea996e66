/*
 * Runs a race between two teams, each with a board of tiles to be matched to one shared picture.
 * Every physics step turns the racers' floor contact into tile changes through _tread and
 * step_tile, then _check_win compares the boards with the picture; once winner is set, the boards
 * take no more steps. Drawing is separate: process redraws a board when it differs from what is
 * shown, whether a step or net_level_set changed it. The boards must hold as many tiles as target,
 * since that size bounds the indexing.
 */
#include "levels/party/puzzle/level_puzzle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/mesh_instance.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/puzzle/puzzle_brain.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr int COLOR_COUNT = 3;

}  // namespace

std::unique_ptr<LevelBase> make_level_puzzle() { return std::make_unique<LevelPuzzle>(); }

std::unique_ptr<Brain> LevelPuzzle::make_brain(Main& main, double skill) {
    return std::make_unique<PuzzleBrain>(main, *this, skill);
}

int LevelPuzzle::size_of_world(int world) {
    if (world <= 2) return 3;
    return world <= 6 ? 4 : 5;
}

// The picture starts all zero so that the loop runs at least once. n must be at least 1, because
// all_of holds for an empty range and the loop would not end.
std::vector<int> LevelPuzzle::draw_picture(const Draws& d, int n) {
    const int n2 = n * n;
    std::vector<int> pic(static_cast<size_t>(n2), 0);
    // A picture equal to the all-red starting boards would be won before anyone moves: draw again.
    while (std::all_of(pic.begin(), pic.end(), [](int c) { return c == 0; })) {
        int red = 0;
        for (int& c : pic) {
            c = static_cast<int>(d.integer() % COLOR_COUNT);
            red += c == 0 ? 1 : 0;
        }
        // On a 3 by 3 board n2 / 2 is 4, so five reds or more are thinned: each red tile has an
        // even chance to become 1 or 2. More than half may still stay red.
        if (red <= n2 / 2) continue;
        for (int& c : pic) {
            if (c == 0 && d.real() < 0.5) c = 1 + static_cast<int>(d.integer() % 2);
        }
    }
    return pic;
}

// With N = 3, half is 1, so tile 5 is column 2, row 1: one TILE right of its board's centre and
// level with it in z.
glm::vec3 LevelPuzzle::tile_pos(int t, int i) const {
    const float half = static_cast<float>(N - 1) * 0.5f;
    const float col = static_cast<float>(i % N);
    const float row = static_cast<float>(i / N);
    const float side = t == RED ? -BOARD_X : BOARD_X;
    return {side + (col - half) * TILE, 0.0f, (row - half) * TILE};
}

std::optional<std::array<int, 2>> LevelPuzzle::tile_at(glm::vec3 p) const {
    // NaN would pass the range tests below, as every comparison with it is false, and converting
    // it to int is undefined.
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return std::nullopt;
    const float half = static_cast<float>(N) * TILE * 0.5f;
    for (int t = RED; t <= BLUE; ++t) {
        const float cx = t == RED ? -BOARD_X : BOARD_X;
        const float lx = p.x - cx + half;
        const float lz = p.z + half;
        if (lx < 0.0f || lz < 0.0f || lx >= 2.0f * half || lz >= 2.0f * half) continue;
        // The quotient can round up to N just inside the far edge; the min keeps it on the last
        // tile.
        const int col = std::min(N - 1, static_cast<int>(lx / TILE));
        const int row = std::min(N - 1, static_cast<int>(lz / TILE));
        return std::array<int, 2>{t, row * N + col};
    }
    return std::nullopt;
}

// Outside the picture the answer is -1, which equals no colour, so callers need no range check of
// their own.
int LevelPuzzle::picture(int i) const {
    return i >= 0 && static_cast<size_t>(i) < target.size() ? target[static_cast<size_t>(i)] : -1;
}

int LevelPuzzle::board(int t, int i) const {
    const std::vector<int>& b = boards[t == BLUE ? 1 : 0];
    return i >= 0 && static_cast<size_t>(i) < b.size() ? b[static_cast<size_t>(i)] : -1;
}

int LevelPuzzle::shown(int t, int i) const {
    const std::vector<int>& s = _tile_shown[t == BLUE ? 1 : 0];
    return i >= 0 && static_cast<size_t>(i) < s.size() ? s[static_cast<size_t>(i)] : -1;
}

int LevelPuzzle::good(int t) const {
    int n = 0;
    for (size_t i = 0; i < target.size(); ++i) n += board(t, static_cast<int>(i)) == target[i] ? 1 : 0;
    return n;
}

void LevelPuzzle::step_tile(int t, int i, const Racer* by) {
    if (t < RED || t > BLUE || i < 0 || static_cast<size_t>(i) >= target.size()) return;
    int& c = boards[static_cast<size_t>(t)][static_cast<size_t>(i)];
    // The colours run 0, 1, 2, 0, so stepping on a matching tile spoils it and three steps in all
    // bring it back.
    c = (c + 1) % COLOR_COUNT;
    const Racer* p = local_player();
    // Only the sound depends on who stepped and how near; a step with no racer given still changes
    // the tile, in silence.
    const bool near = by && p && (by == p || glm::distance(by->global_position(), p->global_position()) <= NEAR_CUE);
    if (!near) return;
    play(c == target[static_cast<size_t>(i)] ? "pop" : "tick", -8.0f, 1.0f + 0.1f * static_cast<float>(c));
}

void LevelPuzzle::physics_process(double /*delta*/) {
    ensure_teams();
    if (!ArenaParts::running(*this) || winner >= 0) return;
    for (Racer* r : main()->racers()) {
        if (r && !r->out) _tread(*r);
    }
    _check_win();
}

void LevelPuzzle::_tread(Racer& r) {
    Tread& s = _tread_of[&r];
    const bool floor = r.is_on_floor();
    const auto under = floor ? tile_at(r.global_position()) : std::nullopt;
    // A tile changes on entry, not while a racer stands on it. Landing counts as entry even on the
    // same tile, so a hop on the spot steps it again.
    if (under && (under != s.last || !s.was_floor)) step_tile((*under)[0], (*under)[1], &r);
    // In the air the remembered tile stays.
    if (floor) s.last = under;
    s.was_floor = floor;
}

// Red is checked first and so wins if both boards are complete in the same step. The race clock is
// only ever moved forward: a round already inside its last WIN_HOLD keeps its time.
void LevelPuzzle::_check_win() {
    const int n2 = N * N;
    for (int t = RED; t <= BLUE; ++t) {
        if (good(t) != n2) continue;
        winner = t;
        play("fanfare", -2.0f, 1.0f);
        Main* m = main();
        m->toast(strf(tr("%s au terminat tabloul!").c_str(), team_name(t).c_str()));
        net_emit({Value("win"), Value(t)});
        // The round ends by its time limit a little later.
        m->set_race_time(std::max(m->race_time(), round_time - WIN_HOLD));
        return;
    }
}

void LevelPuzzle::process(double /*delta*/) {
    ensure_teams();
    for (size_t t = 0; t < 2; ++t) {
        if (_tile_shown[t] != boards[t]) _draw_board(t);
    }
}

// The urge is high when b stands on the board of a's own team, and low on the other board or off
// both.
std::optional<double> LevelPuzzle::push_urge(const Racer& a, const Racer& b) const {
    const auto under = tile_at(b.global_position());
    return under && (*under)[0] == team(a) ? 0.5 : 0.04;
}

// A set winner outranks the tile counts; before that the fuller board decides, and a tie gives -1.
int LevelPuzzle::deciding_team() const {
    if (winner >= 0) return winner;
    const int red = good(RED);
    const int blue = good(BLUE);
    if (red == blue) return -1;
    return red > blue ? RED : BLUE;
}

std::string LevelPuzzle::status_text() const {
    const int n2 = N * N;
    return strf(tr("ROSII %d/%d  -  %d/%d ALBASTRII").c_str(), good(RED), n2, good(BLUE), n2);
}

std::string LevelPuzzle::center_text() const {
    if (winner < 0) return {};
    return strf("%s!", team_name(winner).c_str());
}

std::optional<std::string> LevelPuzzle::result_text(const Racer& r) const {
    const int t = team(r);
    return strf("%s: %d/%d", team_name(t).c_str(), good(t), N * N);
}

// The layout is the red tiles, the blue tiles, then the winner: for N = 3, indices 0 to 8, 9 to 17
// and 18. net_level_set reads the same order, so the two must change together.
Value LevelPuzzle::net_level() const {
    Value::Array a;
    a.reserve(target.size() * 2 + 1);
    for (const std::vector<int>& b : boards) {
        for (int c : b) a.emplace_back(c);
    }
    a.emplace_back(winner);
    return Value(std::move(a));
}

// Everything is checked before anything is written, so a refused array leaves boards and winner as
// they were. The tile count comes from the local target, so both ends need pictures of the same
// size. An array without a winner is accepted and keeps the current one.
void LevelPuzzle::net_level_set(const Value& v) {
    const size_t n2 = target.size();
    const std::vector<EventArg> rules(2 * n2, EventArg{.min = 0.0, .max = 2.0, .whole = true});
    const auto n = level_events::numbers(v, rules);
    if (!n) return;
    std::optional<int> won;
    if (n->size() > 2 * n2) {
        const double w = (*n)[2 * n2];
        // A winner out of range spoils the whole array.
        if (w != -1.0 && w != 0.0 && w != 1.0) return;
        won = static_cast<int>(w);
    }
    for (size_t t = 0; t < 2; ++t) {
        for (size_t i = 0; i < n2; ++i) boards[t][i] = static_cast<int>((*n)[t * n2 + i]);
    }
    if (won) winner = *won;
}

void LevelPuzzle::net_event(const Value::Array& args) {
    // The name must match the one _check_win emits, and the rule limits the argument to 0 or 1, so
    // _on_win can store it unchecked.
    static const LevelEvents<LevelPuzzle> EVENTS(ID, {{"win", {{.min = 0.0, .max = 1.0, .whole = true}}, &LevelPuzzle::_on_win}});
    EVENTS.dispatch(*this, args);
}

void LevelPuzzle::_on_win(const EventValues& e) {
    // The boards are left alone here and may still look unfinished; deciding_team and center_text
    // already answer from winner.
    winner = e.whole(0);
    play("fanfare", -4.0f, 1.0f);
}
