#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "bubble/board.h"
#include "bubble/bubble_fx.h"
#include "bubble/shot_tracer.h"
#include "engine/core/random.h"

// What one shot removed.
struct ShotTally {
    int pop = 0;   // burst, blasted or chained, each ball once (a crystal: the balls it pierced)
    int drop = 0;  // fell off
    int bomb = 0;  // bombs gone off
};

// The shot in flight along its traced path.
struct Shot {
    std::vector<glm::vec3> path;
    size_t seg = 0;
    float t = 0.0f;  // share of the current segment flown
    BallKind kind = K_COLOR;
    int col = 0;
    std::optional<Cell> cell;
    std::vector<Cell> hits;
    int n = 0;
    int count = 0;
    glm::vec3 pos = CANNON;
};

enum class BubbleState { PLAY, WON, LOST, MENU };
enum class BubbleMode { CLASSIC, DAILY };

// The rules of the bubble game, headless: the board of each level, shots from launch to landing,
// scoring, powers, new rows and the end of a level. Its own generator draws everything that
// shapes play; the global one only sounds. What it shows goes to `fx`, the HUD and level ends to
// `flow`; both may be null.
class BubbleGame {
public:
    static constexpr std::array<int, KIND_COUNT> CLASSIC_POWERS = {0, 3, 2, 2};
    static constexpr std::array<int, KIND_COUNT> DAILY_POWERS = {0, 2, 1, 1};

    BubbleGame(Random& global, BubbleFx* fx = nullptr, BubbleFlow* flow = nullptr);
    BubbleGame(const BubbleGame&) = delete;
    BubbleGame& operator=(const BubbleGame&) = delete;
    // The scene is made after the game (it draws its decor from the game's generator).
    void set_fx(BubbleFx* fx) { _fx = fx ? fx : &_null_fx; }

    // The 32-bit hash of "zibo-bule-" + day (FNV-1a), the daily board's seed.
    static uint32_t daily_seed(std::string_view day_id);
    static std::string_view state_name(BubbleState s);
    static std::string_view mode_name(BubbleMode m);

    // Modes: a fresh classic game from `seed`, or a daily attempt on `day_id`.
    void start_classic(uint64_t seed);
    void start_daily();

    // Level and balls.
    void _start_level();
    std::vector<int> _colors_left() const { return board.colors_left(); }
    Ball _random_ball();

    // Shots.
    void fire();
    ShotTrace _trace(float a, bool pierce = false) const { return ShotTracer::trace(board, a, pierce); }
    Cell _snap(glm::vec3 p, std::optional<Cell> hit) const { return ShotTracer::snap(board, p, hit); }
    void _move_shot(float delta);
    void _land();
    int _best_color(Cell k);
    std::vector<Cell> _cluster(Cell start, int col) const { return board.cluster(start, col); }
    std::vector<Cell> _blast(Cell k) const { return board.blast(k); }
    ShotTally& _remove_cells(const std::vector<Cell>& cells, ShotTally& tally);
    void _drop_floating(ShotTally& tally);
    // Puts a ball and tells the scene; false outside the grid's table.
    bool _put(Cell k, BallKind kind, int col, std::optional<glm::vec3> from = std::nullopt);

    // Rules between shots and at the end.
    void _after_shot(const ShotTally& tally, glm::vec3 at);
    void _descend();
    void _check_end();
    void _win();
    void _lose(std::string_view why);
    void _next_after_result();
    void _cycle_power();
    void _select_power(BallKind k);
    void _swap();

    // The per-frame timers: the combo window (true when the streak just lapsed) and the aim.
    [[nodiscard]] bool tick_combo(float delta);
    void turn_aim(float rate, float delta);
    // The colour of the aim guide for the loaded ball or the selected power.
    glm::vec3 _dot_color() const;
    // Takes away a shot in flight without landing it (the start menu opened).
    void discard_shot();

    Board board;
    int level = 1;
    int ncolors = 3;
    int shots = 0;
    int shots_max = 1;
    int64_t score = 0;
    int64_t _score_start = 0;
    float time = 0.0f;
    int streak = 0;
    float combo_t = 0.0f;
    int misses = 0;
    int descend_every = 7;
    std::array<int, KIND_COUNT> powers = CLASSIC_POWERS;
    BallKind power = NO_POWER;
    float aim = 0.0f;
    Ball cur;
    Ball nxt;
    std::optional<Shot> _shot;
    BubbleState state = BubbleState::PLAY;
    BubbleMode mode = BubbleMode::CLASSIC;
    std::string day_id;
    Random _rng;

private:
    void _land_crystal(ShotTally& tally);
    void _land_ball(ShotTally& tally);
    void _pierce_near();
    void _award_power();
    void _keep_loaded_in_play();
    void _after_power_change();
    void _hud() {
        if (_flow) _flow->hud_changed();
    }

    Random& _global;
    BubbleFx _null_fx;
    BubbleFx* _fx;
    BubbleFlow* _flow;
};
