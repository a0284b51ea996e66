/*
 * Lays the race from the start toward -z, one section after another. The build keeps a running z:
 * a table picks the builder for a row of the course list, and the z it returns is where the next
 * row starts. Floors are recorded as they are laid, and the scenery, made last, paves those
 * records. The finish section reports its line, which is compared with the constant that the rest
 * of the game is given.
 */
#include "levels/courses/level.h"

#include <cmath>

#include "engine/core/log.h"
#include "levels/course_bot/bot_brain.h"

namespace {

constexpr glm::vec4 WATER{0.25f, 0.55f, 0.92f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float FINISH_TOLERANCE = 0.01f;

constexpr std::array<glm::vec4, 4> PAVE_FLOOR = {{
    {0.99f, 0.84f, 0.56f, 1.0f}, {0.95f, 0.78f, 0.5f, 1.0f}, {1.0f, 0.88f, 0.62f, 1.0f}, {0.97f, 0.8f, 0.52f, 1.0f},
}};
constexpr std::array<glm::vec4, 4> PAVE_FLOOR2 = {{
    {0.95f, 0.56f, 0.7f, 1.0f}, {0.9f, 0.48f, 0.64f, 1.0f}, {0.97f, 0.62f, 0.74f, 1.0f}, {0.92f, 0.52f, 0.67f, 1.0f},
}};
constexpr std::array<glm::vec4, 3> PAVE_ISLAND = {{
    {0.52f, 0.85f, 0.44f, 1.0f}, {0.46f, 0.78f, 0.4f, 1.0f}, {0.56f, 0.88f, 0.48f, 1.0f},
}};

}  // namespace

// The z runs from -18 to -58 after the sweepers, -94.5 after the islands, and so on down to
// -416.4.
void Level::build() {
    apply_row(ID);
    // What a falling racer sees below the course.
    box({0.0f, -200.0f}, -14.0f, {120.0f, 1.0f, 480.0f}, WATER, false);
    _start();
    float z = START_END;
    section_starts.clear();
    for (const SectionRow& row : SECTIONS) {
        section_starts.push_back(z);
        z = _section(row, z);
    }
    // One entry more than there are sections, so section i lies between entries i and i + 1.
    section_starts.push_back(z);
    _story();
}

void Level::_start() {
    _floor(4.0f, START_END, W, 0.0f, FloorKind::FLOOR);
    box({0.0f, 4.25f}, 2.0f, {W + 0.5f, 2.0f, 0.5f}, C_PAD);
    // 999 lies behind the whole course, which runs toward -z.
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    // Two rows of four, at z = -1 and -3.5, both behind the white line at -6.
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back({-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    box({0.0f, -6.0f}, 0.02f, {W, 0.04f, 0.6f}, WHITE, false);
    wp(-14.0f, 5.0f);
}

// A section without a table entry lays nothing and returns z0, so the next one starts in the same
// place.
float Level::_section(SectionRow row, float z0) {
    using Builder = float (Level::*)(float, int);
    struct Entry {
        Section section;
        Builder build;
    };
    static constexpr std::array<Entry, 8> BUILDERS = {{
        {Section::SWEEPERS, &Level::_sweepers},
        {Section::ISLANDS, &Level::_islands},
        {Section::PUSHERS, &Level::_pushers},
        {Section::TILES, &Level::_tiles},
        {Section::DOORS, &Level::_doors},
        {Section::PENDULUMS, &Level::_pendulums},
        {Section::CONVEYORS, &Level::_conveyors},
        {Section::FINISH, &Level::_finish},
    }};
    for (const Entry& e : BUILDERS) {
        if (e.section == row.section) return (this->*e.build)(z0, row.lap);
    }
    return z0;
}

// The falling tiles and the finish ramp are not laid through here, so they get no paving.
void Level::_floor(float z0, float z1, float width, float top, FloorKind kind, bool walls) {
    spans.push_back({z0, z1, top, width, walls, kind});
    platform(z0, z1, width, top, floor_color(kind), walls);
}

// A mismatch is logged and the build goes on.
void Level::_check_finish(float line_z) {
    built_finish_z = line_z;
    if (std::abs(line_z - FINISH_Z) > FINISH_TOLERANCE)
        zlog::error("level", strf("Cursa Zibo: FINISH_Z nu se potrivește cu traseul (%f)", static_cast<double>(line_z)));
}

std::unique_ptr<LevelBase> make_level_race() { return std::make_unique<Level>(); }

std::unique_ptr<Brain> Level::make_brain(Main& main, double skill) { return std::make_unique<BotBrain>(main, skill); }

std::span<const glm::vec4> Level::pave_colors(FloorKind kind) {
    switch (kind) {
        case FloorKind::FLOOR2: return PAVE_FLOOR2;
        case FloorKind::ISLAND: return PAVE_ISLAND;
        case FloorKind::FLOOR: break;
    }
    return PAVE_FLOOR;
}

glm::vec4 Level::floor_color(FloorKind kind) {
    switch (kind) {
        case FloorKind::FLOOR2: return C_FLOOR2;
        case FloorKind::ISLAND: return C_ISLAND;
        case FloorKind::FLOOR: break;
    }
    return C_FLOOR;
}
