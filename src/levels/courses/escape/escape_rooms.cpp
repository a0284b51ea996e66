/*
 * Answers where a racer is and how far each puzzle has come, from plain data shared by the level
 * and its bots. Real switch presses and the search for a plan go through one toggle rule, so a
 * plan matches what the presses will do. The course runs toward negative z, so a smaller z is
 * further on.
 */
#include "levels/courses/escape/escape_rooms.h"

#include <cmath>

namespace {

constexpr int SWITCH_COUNT = 3;

void toggle_in(std::array<bool, 3>& lights, int i) {
    for (int k = i - 1; k <= i + 1; ++k) {
        if (k >= 0 && k < SWITCH_COUNT) lights[static_cast<size_t>(k)] = !lights[static_cast<size_t>(k)];
    }
}

}  // namespace

int EscapeRooms::room_of(float z) {
    for (size_t i = 0; i < DOOR_Z.size(); ++i) {
        if (z > DOOR_Z[i]) return static_cast<int>(i);
    }
    // The bridge ends at -84 - 6 * 2.6 = -99.6.
    return z > BR_Z0 - static_cast<float>(BR_ROWS) * BR_CELL ? 4 : 5;
}

glm::vec3 EscapeRooms::bridge_pos(int r, int c) {
    return {static_cast<float>(c - 1) * BR_CELL, 0.0f, BR_Z0 - BR_CELL * 0.5f - BR_CELL * static_cast<float>(r)};
}

bool EscapeRooms::door_open(int i) const {
    return i >= 0 && i < static_cast<int>(doors.size()) && doors[static_cast<size_t>(i)].open;
}

bool EscapeRooms::crate_done() const {
    return std::hypot(crate.x - crate_target.x, crate.z - crate_target.z) < CRATE_NEAR;
}

std::vector<int> EscapeRooms::switch_plan() const {
    // Press order does not matter and a second press undoes the first, so 8 subsets cover
    // everything. From all off to on, off, on, mask 5 fits and gives {0, 2}.
    for (int mask = 0; mask < 8; ++mask) {
        std::array<bool, 3> lights = sw_state;
        for (int i = 0; i < SWITCH_COUNT; ++i) {
            if (mask & (1 << i)) toggle_in(lights, i);
        }
        if (lights != sw_target) continue;
        std::vector<int> plan;
        for (int i = 0; i < SWITCH_COUNT; ++i) {
            if (mask & (1 << i)) plan.push_back(i);
        }
        return plan;
    }
    return {};
}

void EscapeRooms::toggle(int i) {
    if (i >= 0 && i < SWITCH_COUNT) toggle_in(sw_state, i);
}

EscapeRooms::Press EscapeRooms::code_press(int i) {
    if (code_in >= 0 && code_in < 3 && i == code[static_cast<size_t>(code_in)]) {
        ++code_in;
        return code_in >= 3 ? Press::SOLVED : Press::RIGHT;
    }
    // A wrong colour may still start the code anew: with 2, 0, 3, pressing 2 twice leaves code_in
    // at 1.
    code_in = i == code[0] ? 1 : 0;
    return Press::WRONG;
}

int EscapeRooms::code_last(const Racer* r) const {
    const auto it = _code_last.find(r);
    return it == _code_last.end() ? -1 : it->second;
}

void EscapeRooms::free_claims(const Brain* brain) {
    std::erase_if(claims, [brain](const auto& kv) { return kv.second == brain; });
}
