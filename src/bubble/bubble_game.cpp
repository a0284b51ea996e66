/*
 * Starts games and levels, picks the balls to shoot and handles aim, power selection and the combo
 * timer. Both start methods set the mode, score, level, powers and seed, then hand over to
 * _start_level(), which reads them. Changes are made to the rule state first and then reported
 * through _fx and _flow, so a listener that reads the game sees the new values.
 */
#include "bubble/bubble_game.h"

#include <algorithm>
#include <cmath>

#include "bubble/bubble_looks.h"
#include "bubble/level_table.h"
#include "engine/core/log.h"

// _fx is never null, so calls need no check, whereas _flow can be null and is tested before use.
// _fx may point at this object's own _null_fx, which a plain copy would leave pointing into the
// source.
BubbleGame::BubbleGame(Random& global, BubbleFx* fx, BubbleFlow* flow)
    : _global(global), _fx(fx ? fx : &_null_fx), _flow(flow) {}

// The hash carries over between the two mix() calls, so the result equals hashing the joined text
// without building it. The cast to uint8_t keeps bytes above 127 from being sign-extended where
// char is signed.
uint32_t BubbleGame::daily_seed(std::string_view day_id) {
    uint32_t h = 2166136261u;
    auto mix = [&h](std::string_view text) {
        for (const char ch : text) {
            h ^= static_cast<uint8_t>(ch);
            h *= 16777619u;
        }
    };
    mix("zibo-bule-");
    mix(day_id);
    return h;
}

std::string_view BubbleGame::state_name(BubbleState s) {
    switch (s) {
        case BubbleState::PLAY: return "play";
        case BubbleState::WON: return "won";
        case BubbleState::LOST: return "lost";
        case BubbleState::MENU: return "menu";
    }
    return "play";
}

std::string_view BubbleGame::mode_name(BubbleMode m) { return m == BubbleMode::DAILY ? "daily" : "classic"; }

void BubbleGame::start_classic(uint64_t seed) {
    mode = BubbleMode::CLASSIC;
    score = 0;
    level = 1;
    powers = CLASSIC_POWERS;
    _rng.set_seed(seed);
    _start_level();
}

// day_id must be set beforehand, as it decides the seed.
void BubbleGame::start_daily() {
    mode = BubbleMode::DAILY;
    score = 0;
    level = DAILY_LEVEL;
    powers = DAILY_POWERS;
    _rng.set_seed(daily_seed(day_id));
    _start_level();
}

// Score and powers are left as they are, so they carry over from whatever ran before; _score_start
// remembers the score at entry. The order of draws from _rng is fixed: board, then cur, then nxt.
// Changing it gives other balls for the same seed.
void BubbleGame::_start_level() {
    discard_shot();
    _fx->board_cleared();
    board.balls.clear();
    board.geo.set_par(0);
    state = BubbleState::PLAY;
    _fx->set_sad(false);
    _score_start = score;

    const LevelParams p = LevelTable::params(level);
    ncolors = p.ncolors;
    descend_every = p.descend_every;
    misses = 0;
    time = 0.0f;
    streak = 0;
    combo_t = 0.0f;

    LevelTable::build(board, _rng, p);
    for (const GridEntry& e : board.balls.entries()) _fx->ball_put(e.cell, e.ball.kind, e.ball.col, std::nullopt);

    shots_max = p.shots_max;
    shots = shots_max;
    // Needs the finished board, since the choice is limited to colours still on it.
    cur = _random_ball();
    nxt = _random_ball();
    power = NO_POWER;
    _fx->loaded_changed();

    if (_flow) _flow->level_started();
    _hud();
    if (mode == BubbleMode::DAILY) {
        // A fresh classic game, at level 1 with score 0, shows no level popup.
        _fx->popup("Provocarea zilei!", {0.0f, 8.5f, 1.0f}, bubble_looks::GOLD, 64);
    } else if (level > 1 || score > 0) {
        _fx->popup(strf("Nivelul %d", level), {0.0f, 8.5f, 1.0f}, bubble_looks::GOLD, 70);
    }
}

Ball BubbleGame::_random_ball() {
    const std::vector<int> left = _colors_left();
    // With no colours left on the board, any of the level's colours will do; max(1, ...) prevents
    // a modulo by zero. Either branch takes exactly one draw.
    if (left.empty()) return {K_COLOR, static_cast<int>(_rng.next_u32() % static_cast<uint32_t>(std::max(1, ncolors)))};
    return {K_COLOR, left[_rng.next_u32() % static_cast<uint32_t>(left.size())]};
}

bool BubbleGame::_put(Cell k, BallKind kind, int col, std::optional<glm::vec3> from) {
    if (!board.balls.put(k, {kind, col})) return false;
    _fx->ball_put(k, kind, col, from);
    return true;
}

bool BubbleGame::tick_combo(float delta) {
    if (combo_t <= 0.0f) return false;
    combo_t -= delta;
    if (combo_t > 0.0f) return false;
    combo_t = 0.0f;
    streak = 0;
    _hud();
    return true;
}

void BubbleGame::turn_aim(float rate, float delta) {
    const float next = aim + rate * delta;
    // A NaN would pass through clamp and stick in aim, so a result that isn't finite leaves the
    // old angle.
    if (std::isfinite(next)) aim = std::clamp(next, -MAX_AIM, MAX_AIM);
}

glm::vec3 BubbleGame::_dot_color() const {
    switch (power) {
        case K_BOMB: return {1.0f, 0.6f, 0.15f};
        case K_RAINBOW: return glm::vec3(1.0f);
        case K_CRYSTAL: return {0.7f, 0.95f, 1.0f};
        default: break;
    }
    const glm::vec3 c = COLORS[static_cast<size_t>(std::clamp(cur.col, 0, COLOR_COUNT - 1))];
    // Lightens the ball's colour by 15 percent: a channel of 0.2 becomes 0.32.
    return glm::mix(c, glm::vec3(1.0f), 0.15f);
}

void BubbleGame::discard_shot() {
    if (!_shot) return;
    _shot.reset();
    _fx->shot_ended();
}

// Steps to the next power in stock, with "none" as one of the stops. This relies on each power's
// kind equalling its index in ORDER. With nothing selected and no bombs but some rainbows, step 1
// is skipped and step 2 selects the rainbow. The fourth step returns to the start, so the loop
// ends even with an empty stock.
void BubbleGame::_cycle_power() {
    constexpr std::array<BallKind, 4> ORDER = {NO_POWER, K_BOMB, K_RAINBOW, K_CRYSTAL};
    const int at = power < 0 ? 0 : power;
    for (int step = 1; step <= 4; ++step) {
        const BallKind e = ORDER[static_cast<size_t>((at + step) % 4)];
        if (e == NO_POWER || powers[static_cast<size_t>(e)] > 0) {
            power = e;
            break;
        }
    }
    _after_power_change();
}

// Selecting the active power again turns it off. Selection takes nothing from the stock; an empty
// one only plays a sound and keeps the current choice.
void BubbleGame::_select_power(BallKind k) {
    if (!is_power(k)) return;
    if (power == k) {
        power = NO_POWER;
    } else if (powers[static_cast<size_t>(k)] > 0) {
        power = k;
    } else {
        _fx->sound("bonk", -8.0f, 1.0f);
        return;
    }
    _after_power_change();
}

void BubbleGame::_after_power_change() {
    if (power >= 0) {
        _fx->sound("powerup", 0.0f, 1.0f);
    } else {
        _fx->sound("tick", -5.0f, 1.0f);
    }
    _fx->loaded_changed();
    _hud();
}

void BubbleGame::_swap() {
    // Refused while a power is selected or a shot is in flight.
    if (power >= 0 || _shot) return;
    std::swap(cur, nxt);
    _fx->sound("select", -5.0f, 1.2f);
    _fx->loaded_changed();
    // Must follow loaded_changed(), which rebuilds the balls; the new loaded ball has to exist
    // before it can be made small.
    _fx->loaded_swapped();
}
