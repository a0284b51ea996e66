/*
 * Drives one bot through a loop of choosing a tile, walking onto it and stepping off again until
 * its colour fits the picture. The chosen board and tile last between updates, and phase tells
 * whether the bot is arriving (0) or leaving (1). A tile of -1 makes the next update choose
 * afresh. Bots also read each other's choice, so that they spread over the board.
 */
#include "levels/party/puzzle/puzzle_brain.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "levels/party/puzzle/puzzle_arena.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr double PRANK_MIN = 8.0;
constexpr double PRANK_MAX = 16.0;
constexpr double PRANK_LOW = 0.15;
constexpr double PRANK_HIGH = 0.3;
constexpr double JITTER = 3.0;
constexpr std::array<glm::vec3, 4> EXITS = {{{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f},
                                             {0.0f, 0.0f, -1.0f}}};

float flat_dist(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

PuzzleBrain* PuzzleBrain::of(const Racer& r) {
    if (r.is_player || !r.brain || r.brain->kind() != KIND) return nullptr;
    // The kind tag is this class's alone.
    return static_cast<PuzzleBrain*>(r.brain);
}

// Without a generator each draw is 0.5, so bots never prank (0.5 is above PRANK_HIGH) and always
// leave a tile towards +z.
double PuzzleBrain::_draw() const {
    Random* rng = main.services().rng;
    return rng ? rng->randf() : 0.5;
}

int PuzzleBrain::_aiming(const Racer& self, int t, int i) const {
    int n = 0;
    for (const Racer* r : main.racers()) {
        if (!r || r == &self) continue;
        const PuzzleBrain* b = of(*r);
        n += b && b->tile == i && b->board == t ? 1 : 0;
    }
    return n;
}

void PuzzleBrain::_choose(Racer& racer) {
    phase = 0;
    const int own = arena.team_of_racer(racer);
    board = own;
    // The timer is looked at only when a tile is chosen, and it restarts whether or not the prank
    // comes off.
    if (prank_t <= 0.0) {
        prank_t = PRANK_MIN + (PRANK_MAX - PRANK_MIN) * _draw();
        if (_draw() < std::lerp(PRANK_LOW, PRANK_HIGH, skill)) board = 1 - own;
    }
    const bool spoil = board != own;
    const int n2 = arena.board_size() * arena.board_size();
    const glm::vec3 pos = racer.global_position();
    tile = -1;
    double best = 0.0;
    for (int i = 0; i < n2; ++i) {
        const bool matches = arena.board(board, i) == arena.picture(i);
        // On its own board the bot wants tiles that do not match; on the rival's, tiles that do.
        // With no such tile, tile stays -1 and the bot stands still.
        if (matches != spoil) continue;
        // Each other bot aiming at a tile counts as 8 units of extra walking: a tile 4 away with
        // one bot on it scores 12 and loses to a free one at 10, noise aside.
        const double score = flat_dist(pos, arena.tile_centre(board, i)) + _draw() * JITTER * (1.0 - skill) +
                             CROWD_COST * _aiming(racer, board, i);
        if (tile < 0 || score < best) {
            best = score;
            tile = i;
        }
    }
}

bool PuzzleBrain::_on_target(const Racer& racer) const {
    const auto under = arena.tile_under(racer.global_position());
    return under && (*under)[0] == board && (*under)[1] == tile;
}

void PuzzleBrain::_steer(Racer& racer, glm::vec3 goal) const {
    const glm::vec3 pos = racer.global_position();
    const glm::vec2 d(goal.x - pos.x, goal.z - pos.z);
    const float dist = glm::length(d);
    if (dist < ARRIVE) return;
    const float k = std::clamp(dist, 0.45f, 1.0f) * static_cast<float>(std::lerp(0.8, 1.0, skill));
    const glm::vec2 u = d / dist * k;
    racer.move_input = {u.x, -u.y};
}

void PuzzleBrain::update(Racer& racer, double delta) {
    racer.move_input = glm::vec2(0.0f);
    prank_t -= delta;
    if (arena.won_by() >= 0) return;
    const int own = arena.team_of_racer(racer);
    // Somebody else may have turned the tile to its right colour during the walk; arriving would
    // then spoil it.
    const bool done_here = tile >= 0 && phase == 0 && board == own && arena.board(board, tile) == arena.picture(tile);
    if (tile < 0 || done_here) _choose(racer);
    if (tile < 0) return;
    const glm::vec3 centre = arena.tile_centre(board, tile);
    if (phase == 0) {
        if (_on_target(racer) && racer.is_on_floor()) {
            if (board != own) {
                // The arrival has turned the rival's tile.
                tile = -1;
                return;
            }
            phase = 1;
            // The cap keeps the index inside EXITS even if a draw came out as 1.0.
            const auto k = static_cast<size_t>(std::min(3.0, std::floor(_draw() * 4.0)));
            exit_dir = EXITS[k];
        } else {
            _steer(racer, centre);
            return;
        }
    }
    // Once off the tile, its colour decides: a match frees the bot to choose again, otherwise it
    // walks back for another turn. Red to blue takes two arrivals.
    if (!_on_target(racer)) {
        phase = 0;
        if (arena.board(board, tile) == arena.picture(tile)) tile = -1;
        return;
    }
    // Aims 0.9 of a pitch from the centre, well past the tile's edge at half a pitch.
    _steer(racer, centre + exit_dir * (EXIT_REACH * arena.tile_pitch()));
}
