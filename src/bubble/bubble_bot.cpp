#include "bubble/bubble_bot.h"

#include <algorithm>
#include <cmath>

#include "bubble/bubble_game.h"
#include "engine/core/log.h"

float BubbleBot::angle(int i) { return -MAX_AIM + ANGLE_STEP * static_cast<float>(i); }

float BubbleBot::score_angle(const BubbleGame& game, float a) {
    const ShotTrace path = game._trace(a);
    if (!path.cell) return 0.0f;
    const Cell k = *path.cell;
    size_t best = 0;
    for (const Cell n : game.board.geo.neighbors(k)) {
        const Ball* b = game.board.balls.find(n);
        if (!b || b->kind != K_COLOR || b->col != game.cur.col) continue;
        best = std::max(best, game._cluster(n, game.cur.col).size());
    }
    const auto row = static_cast<float>(k.r);
    // Deeper landing cells win small ties, but one that bursts nothing below the deepest starting
    // board hangs a ball toward the lose line: a few of those in a column lose the level, so such
    // a landing scores below every other, the shallower the better.
    if (best + 1 < BURST && k.r >= HANG_ROW) return -0.01f * row;
    return static_cast<float>(best) + 0.01f * row;
}

float BubbleBot::best_angle(const BubbleGame& game) {
    float best_score = -1.0f;
    float best = 0.0f;
    for (int i = 0; i < ANGLES; ++i) {
        const float a = angle(i);
        const float s = score_angle(game, a);
        if (s > best_score) {
            best_score = s;
            best = a;
        }
    }
    return best;
}

std::string BubbleBot::end_line(const BubbleGame& game) {
    const std::string_view state = BubbleGame::state_name(game.state);
    return strf("BULE %.*s nivel %d scor %lld lovituri ramase %d timp %d", static_cast<int>(state.size()), state.data(),
                game.level, static_cast<long long>(game.score), game.shots, static_cast<int>(std::floor(game.time)));
}

void BubbleBot::play(BubbleGame& game, float delta) {
    _t -= delta;
    if (_t > 0.0f || game._shot) return;
    _t = PERIOD;
    game.aim = best_angle(game);
    game.fire();
}

BubbleBot::EndAction BubbleBot::end_step(const BubbleGame& game, float delta, uint64_t ms_since_start) {
    _t -= delta;
    if (_t >= -END_WAIT) return EndAction::WAIT;
    const bool stop = game.level >= STOP_LEVEL || game.mode == BubbleMode::DAILY || ms_since_start > STOP_MS;
    if (stop) return EndAction::QUIT;
    _t = 0.0f;
    return EndAction::NEXT;
}
