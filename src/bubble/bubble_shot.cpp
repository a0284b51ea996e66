// The shot of the bubble game: launch, flight along the traced path, landing and clearing.
#include <algorithm>

#include "bubble/bubble_game.h"
#include "bubble/bubble_looks.h"

// Traces the whole flight at launch; _move_shot then only follows the stored path. A second call
// during a flight does nothing. A chosen power flies instead of the loaded ball, which stays
// loaded, but either way one shot is spent.
void BubbleGame::fire() {
    if (state != BubbleState::PLAY || _shot) return;
    const BallKind kind = power >= 0 ? power : cur.kind;
    const ShotTrace path = _trace(aim, kind == K_CRYSTAL);
    Shot s;
    s.path = path.points;
    s.kind = kind;
    s.col = cur.col;
    s.cell = path.cell;
    s.hits = path.hits;
    _shot = std::move(s);
    _fx->shot_launched();
    if (power >= 0) {
        int& left = powers[static_cast<size_t>(power)];
        left = std::max(0, left - 1);
        power = NO_POWER;
    } else {
        cur = nxt;
        nxt = _random_ball();
    }
    --shots;
    _fx->sound("dive", -4.0f, 1.3f);
    _fx->player_squash();
    _hud();
}

void BubbleGame::_move_shot(float delta) {
    if (!_shot) return;
    Shot& s = *_shot;
    const size_t last = s.path.empty() ? 0 : s.path.size() - 1;
    // The distance for this frame may span several segments. With 1.0 to go on a segment of length
    // 2 at t 0.75, 0.5 reaches the corner and the other 0.5 goes into the next segment.
    float dist = SPEED * std::max(0.0f, delta);
    while (dist > 0.0f && s.seg < last) {
        const float len = glm::distance(s.path[s.seg], s.path[s.seg + 1]);
        const float rest = len * (1.0f - s.t);
        if (dist >= rest) {
            dist -= rest;
            ++s.seg;
            s.t = 0.0f;
            // Only inner corners bounce aloud; the last point is the landing.
            if (s.seg < last) _fx->sound("bonk", -10.0f, 1.4f);
        } else {
            s.t += dist / std::max(len, 0.0001f);
            dist = 0.0f;
        }
    }
    if (s.path.empty()) {
        s.pos = CANNON;
    } else if (s.seg >= last) {
        s.pos = s.path.back();
    } else {
        s.pos = glm::mix(s.path[s.seg], s.path[s.seg + 1], s.t);
    }
    _fx->shot_moved(s.pos);
    // Piercing comes before landing, so cells reached in the final frame still count.
    if (s.kind == K_CRYSTAL) _pierce_near();
    if (_shot && _shot->seg >= last) _land();
}

void BubbleGame::_pierce_near() {
    Shot& s = *_shot;
    // Works on a copy because the loop erases from s.hits. A cell that an earlier removal already
    // emptied is struck off without being counted.
    const std::vector<Cell> pierced = s.hits;
    for (const Cell k : pierced) {
        if (!board.balls.has(k)) {
            std::erase(s.hits, k);
            continue;
        }
        if (glm::distance(board.geo.cell_pos(k), s.pos) > HIT_D + 0.2f) continue;
        std::erase(s.hits, k);
        // This tally is thrown away: a crystal scores the cells it pierced itself, through
        // s.count, and not what their removal set off.
        ShotTally dropped;
        _remove_cells({k}, dropped);
        _fx->sound("crack", -4.0f, 1.0f + 0.05f * static_cast<float>(s.n));
        ++s.n;
        ++s.count;
    }
}

void BubbleGame::_land() {
    if (!_shot) return;
    ShotTally tally;
    // Kept now because both landing methods reset _shot before _after_shot needs the place.
    const glm::vec3 end = _shot->pos;
    if (_shot->kind == K_CRYSTAL) {
        _land_crystal(tally);
    } else {
        _land_ball(tally);
    }
    _after_shot(tally, end);
}

void BubbleGame::_land_crystal(ShotTally& tally) {
    const Shot s = *_shot;
    _shot.reset();
    _fx->shot_ended();
    _fx->spark(s.pos, bubble_looks::PALE_BLUE, 14);
    tally.pop = s.count;
    // Balls cut loose by the piercing stay up during the flight and fall only here.
    _drop_floating(tally);
}

void BubbleGame::_land_ball(ShotTally& tally) {
    const Shot s = *_shot;
    _shot.reset();
    // The landing cell stays empty during a flight; a board changed by hand gets a fresh one.
    Cell k = s.cell ? *s.cell : _snap(s.pos, std::nullopt);
    if (board.balls.has(k)) k = _snap(s.pos, std::nullopt);
    const int colour = s.kind == K_RAINBOW ? _best_color(k) : s.col;
    _fx->shot_ended();
    const bool bomb = s.kind == K_BOMB;
    // A rainbow is stored as an ordinary ball of the colour it took. A bomb must be on the board
    // before the blast, since _remove_cells skips empty cells.
    _put(k, bomb ? K_BOMB : K_COLOR, bomb ? 0 : colour, s.pos);
    if (bomb) {
        _fx->sound("boom", -2.0f, 1.0f);
        _remove_cells(_blast(k), tally);
    } else if (const std::vector<Cell> group = _cluster(k, colour); group.size() >= 3) {
        _remove_cells(group, tally);
    } else {
        _fx->sound("tick", -4.0f, 1.4f);
        _fx->ball_squashed(k);
    }
    _drop_floating(tally);
}

// Takes the colour of the largest single group touching the cell: next to groups of 2 and 4, that
// of the 4. On a tie the first neighbour wins, and the random colour stands only when no coloured
// ball is adjacent.
int BubbleGame::_best_color(Cell k) {
    int choice = static_cast<int>(_rng.next_u32() % static_cast<uint32_t>(std::max(1, ncolors)));
    size_t best = 0;
    for (const Cell n : board.geo.neighbors(k)) {
        const Ball* b = board.balls.find(n);
        if (!b || b->kind != K_COLOR) continue;
        const size_t size = _cluster(n, b->col).size();
        if (size > best) {
            best = size;
            choice = b->col;
        }
    }
    return choice;
}

// Works in two passes. The first spreads through a queue while the board is still whole, so blasts
// and neighbours are found correctly; the second erases in the order found, which is also the
// order reported to the scene.
ShotTally& BubbleGame::_remove_cells(const std::vector<Cell>& cells, ShotTally& tally) {
    std::vector<Cell> queue(cells.begin(), cells.end());
    std::vector<Cell> removed;
    auto is_removed = [&removed](Cell k) { return std::find(removed.begin(), removed.end(), k) != removed.end(); };
    // Indexed rather than iterated, because the body appends to the queue and may move its
    // storage. The is_removed test ends chains of bombs that reach each other.
    for (size_t qi = 0; qi < queue.size(); ++qi) {
        const Cell k = queue[qi];
        const Ball* b = board.balls.find(k);
        if (!b || is_removed(k)) continue;
        removed.push_back(k);
        if (b->kind == K_BOMB) {
            ++tally.bomb;
            _fx->sound("boom", -3.0f, static_cast<float>(_global.randf_range(0.9, 1.1)));
            _fx->spark(board.geo.cell_pos(k), bubble_looks::ORANGE, 24);
            for (const Cell c : _blast(k)) queue.push_back(c);
        }
        // Crystals and bombs next to a removed ball go too, and spread further in turn. A rainbow
        // goes only when it is in the given cells or a blast.
        for (const Cell n : board.geo.neighbors(k)) {
            const Ball* nb = board.balls.find(n);
            if (nb && (nb->kind == K_CRYSTAL || nb->kind == K_BOMB) && !is_removed(n)) queue.push_back(n);
        }
    }
    for (size_t i = 0; i < removed.size(); ++i) {
        const Cell k = removed[i];
        // A copy, since the ball is erased below.
        const Ball b = *board.balls.find(k);
        const glm::vec3 at = board.geo.cell_pos(k);
        if (b.kind == K_RAINBOW) {
            ++powers[K_RAINBOW];
            _fx->popup("+1 curcubeu", at + glm::vec3(0.0f, 0.6f, 0.5f), bubble_looks::GOLD, 36);
        } else if (b.kind == K_CRYSTAL) {
            _fx->sound("crack", -6.0f, static_cast<float>(_global.randf_range(1.0, 1.3)));
        }
        _fx->ball_popped(k, b.kind, b.col, static_cast<int>(i));
        board.balls.erase(k);
    }
    tally.pop += static_cast<int>(removed.size());
    // The streak doesn't include this shot yet, so a first hit plays at 0.9; the pitch stops
    // rising at 8, with 1.54.
    if (!removed.empty()) _fx->sound("pop", -1.0f, 0.9f + 0.08f * static_cast<float>(std::min(streak, 8)));
    return tally;
}

// Must follow the removals, which are what leave balls hanging. The loose cells are listed before
// the first is erased, and their number goes to drop, scored apart from pop.
void BubbleGame::_drop_floating(ShotTally& tally) {
    const std::vector<Cell> loose = board.floating();
    for (const Cell k : loose) {
        _fx->ball_fell(k);
        board.balls.erase(k);
    }
    tally.drop += static_cast<int>(loose.size());
    if (!loose.empty()) _fx->sound(loose.size() >= 4 ? "wee" : "boing", -6.0f, 1.2f);
}
