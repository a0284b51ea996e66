/*
 * Builds the solid course along -z: a start mat, two laps of pads, trains, falling keys and bars,
 * then a ramp to a raised finish. The stage methods take the lap's z offset, and most also take
 * the lap number, which makes the second lap harder. Side blocks are split in two: bodies are
 * created at once, while visuals gather in _blocks until build() hands them over as one batch.
 * Neighbouring stages meet at literal z values, so moving one edge means moving its neighbour's
 * too.
 */
#include "levels/courses/toys/level_toys.h"

#include <array>

#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body.h"
#include "hazards/bouncer.h"
#include "hazards/falling_tile.h"
#include "hazards/hazard_env.h"
#include "hazards/sweeper.h"
#include "hazards/train.h"
#include "levels/course_bot/bot_brain.h"
#include "round/level/level_context.h"

namespace {

constexpr glm::vec3 BLOCK{1.4f, 1.4f, 1.9f};
// Blocks span x 6.8 to 8.2, so a 14 m mat (edge at 7) reaches under them and a 12 m mat (edge at
// 6) leaves a gap.
constexpr float BLOCK_X = 7.5f;
// The body stops 0.1 m short of the block's inner face: a gap as wide as a racer wedges it
// for good, one a little wider lets it drop through and respawn.
constexpr float BODY_TRIM = 0.1f;
constexpr std::array<float, 3> PAD_X = {-3.6f, 0.0f, 3.6f};
// Relative to the lap's offset, like the other z tables here. Rows lie 5.5 m apart, so 3.4 m pads
// leave 2.1 m to jump.
constexpr std::array<float, 3> PAD_ROWS = {-15.5f, -21.0f, -26.5f};
constexpr std::array<float, 3> TRAIN_Z = {-39.0f, -47.0f, -55.0f};
constexpr std::array<float, 2> BAR_Z = {-88.0f, -95.5f};
constexpr int KEYS = 16;

// Wraps past the sixth colour, so 7 gives entry 1. k must not be negative: its remainder would
// turn into a huge index.
glm::vec4 toy(int k) { return LevelToys::TOY[static_cast<size_t>(k % 6)]; }

}  // namespace

std::unique_ptr<LevelBase> make_level_toys() { return std::make_unique<LevelToys>(); }

std::unique_ptr<Brain> LevelToys::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

void LevelToys::build() {
    apply_row(ID);
    // The playroom floor far below; a falling racer is respawned before it gets there.
    box({0.0f, -95.0f}, -14.0f, {110.0f, 1.0f, 270.0f}, C_ROOM, false);
    _start();
    _lap(0.0f, 0);
    // The first lap ends at -100 and the start mat at -12, exactly LAP apart, so both laps open
    // with the same gap before their first pads.
    _lap(-LAP, 1);
    _finish();
    // Must follow _start() and both laps, which fill _blocks.
    merged_boxes(_blocks);
    _story();
}

void LevelToys::_block_body(glm::vec3 centre, glm::vec3 size) {
    PhysicsWorld* physics = context().physics;
    // Without a physics world the block is still drawn, since the caller queues its visual
    // separately.
    if (!physics) return;
    auto* body = make_child<StaticBody>(*physics, "toy_block");
    body->set_collision_layer(LAYER_WORLD);
    body->set_position(centre);
    body->add_box(size * 0.5f);
}

void LevelToys::_side_blocks(float z0, float z1) {
    int k = 0;
    // Blocks are 1.9 m deep on a 2 m step, leaving 0.1 m between them. For 4 to -12 the centres
    // run 3, 1, ... -11, eight a side.
    for (float z = z0 - 1.0f; z > z1 + 0.5f; z -= 2.0f, ++k) {
        for (int side = 0; side < 2; ++side) {
            const glm::vec3 c{side == 0 ? -BLOCK_X : BLOCK_X, BLOCK.y * 0.5f, z};
            const float out = side == 0 ? -1.0f : 1.0f;
            // Shrinking by the trim and shifting outward by half of it moves only the inner face,
            // from 6.8 to 6.9; the outer face stays at 8.2.
            _block_body(c + glm::vec3(out * BODY_TRIM * 0.5f, 0.0f, 0.0f), BLOCK - glm::vec3(BODY_TRIM, 0.0f, 0.0f));
            _blocks.push_back({c, BLOCK, toy(k + side)});
        }
    }
}

void LevelToys::_start() {
    box({0.0f, -4.0f}, 0.0f, {12.0f, 1.0f, 16.0f}, C_MAT);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 4; ++i) {
            const float x = -4.5f + 3.0f * static_cast<float>(i);
            box({x, j == 0 ? 1.5f : -4.5f}, 0.04f, {2.4f, 0.04f, 2.4f}, toy(i + j), false);
        }
    }
    _side_blocks(4.0f, -12.0f);
    for (int i = 0; i < 8; ++i) {
        // Two rows of four, using integer division for the row: i = 5 gives x -1.5, z -3.5.
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    wp(-10.0f, 3.0f);
}

void LevelToys::_lap(float o, int h) {
    // Takes no lap number, so the pads are the same on both laps.
    _trampolines(o);
    _trains(o, h);
    _keys(o, h);
    _bars(o, h);
}

void LevelToys::_trampolines(float o) {
    cp(o - 11.0f, {0.0f, 1.0f, o - 9.0f});
    const HazardEnv env = HazardEnv::from(context());
    for (size_t row = 0; row < PAD_ROWS.size(); ++row) {
        for (float x : PAD_X) {
            auto* b = make_child<Bouncer>(env);
            b->set_position({x, 0.0f, o + PAD_ROWS[row]});
            // Adding 4 keeps the cast non-negative: x of -3.6, 0 and 3.6 become 0, 4 and 7, which
            // gives three different colours in each row.
            const int colour = 3 * static_cast<int>(row) + static_cast<int>(x + 4.0f);
            b->setup({3.4f, 3.4f}, 14.0f, toy(colour), {0.0f, 0.0f, -1.0f});
        }
    }
    for (float z : PAD_ROWS) wp(o + z, 3.0f);
}

void LevelToys::_trains(float o, int h) {
    const float hf = static_cast<float>(h);
    box({0.0f, o - 45.25f}, 0.0f, {14.0f, 1.0f, 32.5f}, C_MAT);
    _side_blocks(o - 29.0f, o - 61.5f);
    cp(o - 30.0f, {0.0f, 1.0f, o - 33.0f});
    const HazardEnv env = HazardEnv::from(context());
    for (size_t k = 0; k < TRAIN_Z.size(); ++k) {
        const int ki = static_cast<int>(k);
        const float fk = static_cast<float>(k);
        const std::array<glm::vec4, 3> cars = {toy(ki), toy(ki + 2), toy(ki + 4)};
        auto* t = make_child<Train>(env);
        t->set_position({0.0f, 0.0f, o + TRAIN_Z[k]});
        // The first argument is 3, 4, 3 on the first lap and 4, 5, 4 on the second. The sign flips
        // from track to track, so neighbouring trains run opposite ways.
        t->setup(3 + ki % 2 + h, 9.0f + 1.5f * hf, 14.0f, 4.2f + 0.5f * fk - 0.3f * hf, 1.3f * fk,
                 k % 2 == 0 ? 1.0f : -1.0f, cars);
        pendulums.emplace_back(t);
    }
    for (float z : {-35.0f, -43.0f, -51.0f, -59.0f}) wp(o + z, 4.0f);
}

void LevelToys::_keys(float o, int h) {
    cp(o - 62.0f, {0.0f, 1.0f, o - 60.0f});
    const HazardEnv env = HazardEnv::from(context());
    for (int k = 0; k < KEYS; ++k) {
        auto* t = make_child<FallingTile>(env);
        // Sixteen 1.2 m keys on a 1.25 m step cover -61.6 to -81.55, bridging the train mat's end
        // at -61.5 and the bar mat's start at -81.5.
        t->set_position({0.0f, 0.0f, o - 62.2f - 1.25f * static_cast<float>(k)});
        t->setup(k % 2 == 0 ? KEY_WHITE : KEY_BLACK, {10.0f, 0.5f, 1.2f}, true, true,
                 0.8f - 0.12f * static_cast<float>(h));
        t->warn_color = KEY_WARN;
    }
    // The rails' inner faces are at x 5, flush with the ends of the 10 m wide keys.
    for (float x : {-5.6f, 5.6f}) box({x, o - 72.0f}, 1.0f, {1.2f, 1.6f, 20.5f}, C_RAIL);
    wp(o - 66.0f, 3.0f);
    wp(o - 76.0f, 3.0f);
}

void LevelToys::_bars(float o, int h) {
    const float hf = static_cast<float>(h);
    box({0.0f, o - 90.75f}, 0.0f, {12.0f, 1.0f, 18.5f}, C_MAT);
    _side_blocks(o - 82.0f, o - 100.0f);
    cp(o - 82.5f, {0.0f, 1.0f, o - 84.0f});
    const HazardEnv env = HazardEnv::from(context());
    for (size_t k = 0; k < BAR_Z.size(); ++k) {
        const int ki = static_cast<int>(k);
        auto* s = make_child<Sweeper>(env);
        s->set_position({0.0f, 0.0f, o + BAR_Z[k]});
        // Opposite signs turn the two bars against each other; the second lap scales 1.5 and -1.8
        // by 1.12, to 1.68 and about -2.02.
        s->setup(5.0f, (k % 2 == 0 ? 1.5f : -1.8f) * (1.0f + 0.12f * hf), 0.65f, toy(3 * ki),
                 1.1f * static_cast<float>(k));
        sweepers.emplace_back(s);
    }
    for (float z : {-86.0f, -92.0f, -99.0f}) wp(o + z, 4.0f);
}

void LevelToys::_finish() {
    // Starts at -188, where the second lap's bar mat ends, and meets the platform at -196. Only
    // this start follows LAP; the platform and its wall use fixed z values.
    ramp(-100.0f - LAP, 8.0f, 10.0f, 0.0f, 3.0f, toy(2));
    box({0.0f, -206.0f}, 3.0f, {12.0f, 1.0f, 20.0f}, C_WOOD);
    cp(-196.5f, {0.0f, 4.0f, -198.0f});
    box({0.0f, -216.5f}, 6.0f, {12.5f, 3.0f, 1.0f}, toy(0));
    finish_arch(FINISH_Z, 12.0f, 3.0f);
    wp(-190.0f, 3.0f, 0.0f, 0.5f);
    wp(-195.0f, 3.0f, 0.0f, 2.5f);
    wp(-212.0f, 3.0f, 0.0f, 3.0f);
}
