/*
 * Lays the sewing-table course along -z from quilts, buttons, blades, a conveyor and trampolines.
 * `build` places one lap section twice, with `o` as its z offset and `h` as the lap index that
 * sets hazard speeds, colours and the number of spinning buttons and blades. Fixed decoration
 * collects in the one batch behind `_artp`, which `build` commits once after the last section; art
 * that has to move with a hazard is committed to that hazard's own node.
 */
#include "levels/courses/cloth/level_cloth.h"

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bouncer.h"
#include "hazards/conveyor.h"
#include "hazards/hazard_env.h"
#include "hazards/mover.h"
#include "hazards/pendulum.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/course_bot/bot_brain.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;

constexpr float W = 12.0f;
constexpr float FINISH_TOP = 3.0f;
constexpr glm::vec4 BACKDROP{0.85f, 0.65f, 0.75f, 1.0f};
constexpr glm::vec4 BLADE{0.75f, 0.78f, 0.85f, 1.0f};
constexpr glm::vec4 ZIP_BASE{0.35f, 0.35f, 0.45f, 1.0f};
constexpr glm::vec4 ZIP_METAL{0.75f, 0.75f, 0.8f, 1.0f};
constexpr glm::vec4 ZIP_TEETH{0.85f, 0.75f, 0.35f, 1.0f};
constexpr glm::vec4 HOLE{0.2f, 0.15f, 0.2f, 1.0f};
constexpr glm::vec4 THREAD{0.98f, 0.98f, 0.95f, 1.0f};
constexpr float DASH_STEP = 0.4f;

}  // namespace

std::unique_ptr<LevelBase> make_level_cloth() { return std::make_unique<LevelCloth>(); }

LevelCloth::LevelCloth() : LevelBase("level_cloth") {}
// Defined here because the header only declares Props, and destroying the unique_ptr needs the
// full type.
LevelCloth::~LevelCloth() = default;

std::unique_ptr<Brain> LevelCloth::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

// Buttons 0 and 4 stay still in both laps, giving firm footing at each end; lap 1 also spins
// button 2.
bool LevelCloth::spins(int k, int h) { return h == 0 ? (k == 1 || k == 3) : (k >= 1 && k <= 3); }

// Odd buttons turn one way and even ones the other; button 2 in lap 1 gets -1.25.
float LevelCloth::spin_speed(int k, int h) {
    const float s = k % 2 == 1 ? 1.0f : -1.0f;
    return s * (1.0f + 0.25f * static_cast<float>(h));
}

// Even columns alternate shades 0 and 1 down the rows, odd columns 2 and 0. Both indices must be
// non-negative: % keeps the sign, so j = -1 in column 0 would give -1, outside the palette.
int LevelCloth::gingham(int i, int j) { return i % 2 == 0 ? (i + j) % 2 : 2 - 2 * (j % 2); }

void LevelCloth::build() {
    apply_row(ID);
    // Below the fall line, so a falling racer is respawned before it gets there.
    box({0.0f, -100.0f}, -14.0f, {110.0f, 1.0f, 260.0f}, BACKDROP, false);
    _start();
    _lap(0.0f, 0);
    // The zip quilt ends at o - 92 and the start quilt at -12, so LAP = 80 gives lap 1 the same
    // gap before its first button.
    _lap(-LAP, 1);
    _finish();
    _story();
    if (_art) _art->commit(*this);
}

Props& LevelCloth::_artp() {
    // Created on first use, so whichever section asks first starts the batch and the rest add to
    // it.
    if (!_art) _art = std::make_unique<Props>(props());
    return *_art;
}

// Expects z0 > z1: the length is taken as a magnitude, but the stitching steps from z0 towards -z.
// `ci` picks the fabric, wrapping after five, and the walls take the colour two further on.
void LevelCloth::_quilt(float z0, float z1, float width, float top, int ci, bool walls) {
    const glm::vec4 base = FABRIC[static_cast<size_t>(ci % 5)];
    const float len = std::abs(z1 - z0);
    const float zc = (z0 + z1) * 0.5f;
    box({0.0f, zc}, top, {width, 1.0f, len}, base);
    Props& p = _artp();
    const std::array<glm::vec4, 4> shades = {base, lightened(base, 0.18f), darkened(base, 0.08f), lightened(base, 0.08f)};
    pave(p, z0, z1, top, width, shades);
    const float y = top + 0.03f;
    const float half = width * 0.5f;
    for (int r = 0; r <= static_cast<int>(len / 2.0f); ++r) {
        const float z = z0 - 2.0f * static_cast<float>(r);
        // The small tolerance keeps the last dash when repeated adding of 0.4 drifts just past the
        // limit; at width 12 the dashes run from -5.8 to 5.8.
        for (float x = -half + 0.2f; x <= half - 0.2f + 1e-4f; x += DASH_STEP) p.box({x, y, z}, {0.22f, 0.02f, 0.06f}, C_STITCH);
    }
    for (int c = 0; c <= static_cast<int>(width / 2.0f); ++c) {
        const float x = -half + 2.0f * static_cast<float>(c);
        for (float d = 0.2f; len - d > 0.2f; d += DASH_STEP) p.box({x, y, z0 - d}, {0.06f, 0.02f, 0.22f}, C_STITCH);
    }
    if (walls) {
        const glm::vec4 wall = FABRIC[static_cast<size_t>((ci + 2) % 5)];
        for (float s : SIDES_BOTH) {
            // Half the wall's 0.6 width beyond the edge, so its inner face is flush with the quilt
            // and takes no room from it.
            const float x = s * (half + 0.3f);
            box({x, zc}, top + 0.8f, {0.6f, 0.8f, len}, wall);
            p.segment({x, top + 0.8f, z0}, {x, top + 0.8f, z1}, 0.2f, darkened(wall, 0.2f));
        }
    } else {
        for (float s : SIDES_BOTH) p.box({s * (half - 0.1f), top + 0.015f, zc}, {0.2f, 0.03f, len}, darkened(base, 0.25f));
    }
}

void LevelCloth::_start() {
    // No back wall: the quilt's rear edge is open.
    _quilt(4.0f, -12.0f, W, 0.0f, 0);
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    wp(-10.0f, 3.0f);
}

void LevelCloth::_lap(float o, int h) {
    _buttons(o, h);
    _scissors(o, h);
    _zip(o, h);
}

void LevelCloth::_buttons(float o, int h) {
    for (size_t k = 0; k < BUTTONS.size(); ++k) {
        const int ki = static_cast<int>(k);
        const glm::vec4 col = FABRIC[(k + static_cast<size_t>(h)) % 5];
        // The y of a BUTTONS entry is a course z, hence the lap offset added to it.
        const glm::vec2 at{BUTTONS[k].x, o + BUTTONS[k].y};
        if (spins(ki, h)) {
            auto* m = make_child<Mover>(HazardEnv::from(context()));
            m->set_position({at.x, 0.0f, at.y});
            m->setup_spin(BUTTON_R, 0.5f, spin_speed(ki, h), col, 0);
            // Drawn round the origin and committed to the Mover, so holes and thread turn with the
            // button. A still button goes into the shared batch at its world position instead.
            Props face = props();
            _button(face, glm::vec3(0.0f), col);
            face.commit(*m);
        } else {
            disc(at, 0.0f, BUTTON_R, 0.5f, col, true, 20);
            _button(_artp(), {at.x, 0.0f, at.y}, col);
        }
    }
    // The point is on the quilt before the buttons, which ends at o - 12; past the line there is
    // no continuous floor.
    cp(o - 12.0f, {0.0f, 1.0f, o - 10.0f});
    for (const glm::vec2& b : BUTTONS) wp(o + b.y, 0.8f, b.x);
}

void LevelCloth::_button(Props& p, glm::vec3 c, glm::vec4 col) const {
    // Each layer tops the one below, at 0.08, 0.10 and 0.11, so rim, face and holes all show. The
    // radius of 2.62 is just over BUTTON_R and covers the edge.
    p.cyl(c, 2.62f, 2.62f, 0.08f, darkened(col, 0.2f), 24);
    p.cyl(c + glm::vec3(0.0f, 0.02f, 0.0f), 2.1f, 2.1f, 0.08f, lightened(col, 0.12f), 24);
    for (float x : SIDES_BOTH) {
        for (float z : SIDES_BOTH) p.cyl(c + glm::vec3(0.5f * x, 0.04f, 0.5f * z), 0.22f, 0.22f, 0.07f, HOLE, 10);
    }
    for (float a : {0.25f * prop_kit::PI, -0.25f * prop_kit::PI}) {
        // At 1.6 long, the diagonal threads reach across opposite holes, whose centres are about
        // 1.41 apart.
        p.box(c + glm::vec3(0.0f, 0.12f, 0.0f), {1.6f, 0.05f, 0.1f}, THREAD, {0.0f, a, 0.0f});
    }
}

void LevelCloth::_scissors(float o, int h) {
    _quilt(o - 42.5f, o - 70.0f, 7.0f, 0.0f, 1 + h, false);
    // Lap 0 has three blades 8 apart, lap 1 four blades 6 apart, so the second pass leaves less
    // room between them.
    const std::vector<float> zs = h == 0 ? std::vector<float>{-50.0f, -58.0f, -66.0f}
                                         : std::vector<float>{-48.5f, -54.5f, -60.5f, -66.5f};
    for (size_t k = 0; k < zs.size(); ++k) {
        auto* p = make_child<Pendulum>(HazardEnv::from(context()));
        p->blade = true;
        p->set_position({0.0f, 0.0f, o + zs[k]});
        p->setup(0.95f, 2.0f + 0.25f * static_cast<float>(h), 2.2f * static_cast<float>(k), BLADE);
        pendulums.emplace_back(p);
    }
    cp(o - 43.0f, {0.0f, 1.0f, o - 44.0f});
    for (float z : {-46.0f, -54.0f, -62.0f, -69.0f}) wp(o + z, 1.4f);
}

void LevelCloth::_zip(float o, int h) {
    _quilt(o - 70.0f, o - 92.0f, 10.0f, 0.0f, 2 + h, true);
    auto* c = make_child<Conveyor>(HazardEnv::from(context()));
    c->set_position({0.0f, 0.0f, o - 81.0f});
    c->setup(4.0f, 16.0f, 4.0f + 0.6f * static_cast<float>(h));
    bool first = true;
    for (const auto& child : c->children()) {
        auto* m = dynamic_cast<MeshInstance*>(child.get());
        if (!m) continue;
        // The first mesh takes the base colour and later ones the metal, so this relies on the
        // order in which the conveyor adds its children.
        m->own_material().albedo = first ? ZIP_BASE : ZIP_METAL;
        first = false;
    }
    Props& p = _artp();
    for (int k = 0; k < 26; ++k) {
        const float x = k % 2 == 0 ? 2.27f : 2.15f;
        // Alternate teeth are set 0.12 further out for a staggered edge. The 26 teeth run from o -
        // 73.2 to o - 88.7, within the belt's o - 73 to o - 89.
        for (float s : SIDES_BOTH) p.box({s * x, 0.06f, o - 73.2f - 0.62f * static_cast<float>(k)}, {0.34f, 0.12f, 0.3f}, ZIP_TEETH);
    }
    p.box({0.0f, 0.25f, o - 72.6f}, {1.4f, 0.35f, 1.0f}, ZIP_METAL);
    p.box({0.0f, 0.45f, o - 71.8f}, {0.4f, 0.12f, 1.4f}, ZIP_METAL);
    cp(o - 71.0f, {0.0f, 1.0f, o - 72.0f});
    for (float z : {-74.0f, -84.0f, -90.0f}) wp(o + z, 4.0f);
}

void LevelCloth::_finish() {
    for (float s : SIDES_BOTH) {
        auto* b = make_child<Bouncer>(HazardEnv::from(context()));
        // The pads begin at -172.2, just past lap 1's end at -172, and stop at -175.8. The finish
        // quilt starts at -179 and 3 units higher, so the bounce has to carry racers over the gap.
        b->set_position({s * 2.5f, 0.0f, -174.0f});
        b->setup({4.6f, 3.6f}, 15.5f, FABRIC[0], {0.0f, 0.0f, -1.0f}, false);
    }
    _quilt(-179.0f, -204.0f, W, FINISH_TOP, 3);
    cp(-179.5f, {0.0f, 4.0f, -181.0f});
    // Closes the far end: 3 tall with its top at 6, it stands on the level of the finish quilt,
    // just behind its edge at -204.
    box({0.0f, -204.5f}, 6.0f, {12.5f, 3.0f, 1.0f}, FABRIC[4]);
    finish_arch(FINISH_Z, W, FINISH_TOP);
    wp(-174.0f, 2.0f);
    wp(-184.0f, 3.0f, 0.0f, 3.0f);
    wp(-200.0f, 3.0f, 0.0f, 3.0f);
}
