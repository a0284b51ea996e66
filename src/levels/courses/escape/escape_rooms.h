#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"

class Brain;
class FallingTile;
class Node3D;
class Plate;
class Racer;

// The four rooms, their puzzles and the bridge as the rules keep them and the escape bots read
// them: the level's narrow view for its bots.
class EscapeRooms {
public:
    static constexpr float WIDTH = 12.0f;
    static constexpr std::array<float, 4> DOOR_Z = {-18.0f, -38.0f, -58.0f, -80.0f};
    static constexpr float FINISH_Z = -116.0f;
    static constexpr float CRATE_Z = -69.0f;
    static constexpr float CRATE = 1.6f;
    static constexpr float BR_Z0 = -84.0f;
    static constexpr int BR_ROWS = 6;
    static constexpr int BR_COLS = 3;
    static constexpr float BR_CELL = 2.6f;
    static constexpr float TOP = 2.5f;
    static constexpr double AUTO = 35.0;
    static constexpr std::array<glm::vec4, 4> CODE_COLS = {{
        {1.0f, 0.3f, 0.3f, 1.0f},
        {1.0f, 0.85f, 0.2f, 1.0f},
        {0.3f, 0.85f, 0.35f, 1.0f},
        {0.3f, 0.55f, 1.0f, 1.0f},
    }};
    static constexpr std::array<float, 4> CODE_X = {-4.5f, -1.5f, 1.5f, 4.5f};
    static constexpr float CODE_Z = -47.0f;
    static constexpr std::array<float, 3> SW_X = {-3.5f, 0.0f, 3.5f};
    static constexpr float SW_Z = -28.0f;
    static constexpr glm::vec4 C_GOLD{1.0f, 0.8f, 0.2f, 1.0f};
    // The crate's reach, speed, placing distance and the box it stays in.
    static constexpr float PUSH_REACH = CRATE * 0.5f + 0.75f;
    static constexpr float CRATE_SPEED = 2.4f;
    static constexpr float CRATE_NEAR = 0.45f;
    static constexpr float CRATE_MAX_X = 5.1f;
    static constexpr float CRATE_MIN_Z = -78.7f;
    static constexpr float CRATE_MAX_Z = -59.3f;
    static constexpr float DOOR_DEPTH = 3.2f;
    static constexpr float DOOR_SPEED = 4.0f;
    static constexpr float KEY_REACH = 1.1f;
    static constexpr float KEY_DOOR = 2.0f;
    static constexpr double KEY_COOL = 0.8;
    static constexpr float KEY_FLOAT = 1.6f;
    static constexpr double HINT_TIME = 3.0;
    static constexpr double HINT_COOL = 7.0;
    static constexpr float CODE_REACH = 1.0f;
    // The six light patterns of the switches, on/off for switches 0, 1 and 2.
    static constexpr std::array<std::array<bool, 3>, 6> PATTERNS = {{
        {true, false, true},
        {false, true, false},
        {true, true, false},
        {false, true, true},
        {true, false, false},
        {false, false, true},
    }};

    struct Door {
        NodeRef<Node3D> node;
        bool open = false;
        float down = 0.0f;  // m sunk into the floor
        double t = -1.0;    // race time of the first racer seen in its room
    };
    // A climbing stop: its place on the floor and its top height.
    struct Stop {
        glm::vec3 pos{0.0f};
        float top = 0.0f;
    };
    // What a code press did.
    enum class Press { RIGHT, SOLVED, WRONG };

    // The room of a z: 0 to 3 before each door, 4 on the bridge, 5 beyond it.
    [[nodiscard]] static int room_of(float z);
    [[nodiscard]] static glm::vec3 bridge_pos(int r, int c);
    [[nodiscard]] static std::string plate_claim(size_t i) { return "plate" + std::to_string(i); }

    [[nodiscard]] bool door_open(int i) const;
    [[nodiscard]] bool crate_done() const;
    // The switches to press once each, in increasing order, to bring the lights to the target.
    [[nodiscard]] std::vector<int> switch_plan() const;
    // Switch i toggles its light and its neighbours'.
    void toggle(int i);
    [[nodiscard]] bool lights_match() const { return sw_state == sw_target; }
    // A racer stepped onto colour i.
    Press code_press(int i);
    [[nodiscard]] int code_last(const Racer* r) const;
    // Frees every claim held by `brain`.
    void free_claims(const Brain* brain);

    std::array<Door, 4> doors{};
    std::map<std::string, const Brain*, std::less<>> claims;
    std::vector<NodeRef<Plate>> plates;
    std::array<Stop, 3> steps{};
    glm::vec3 shelf{0.0f};
    NodeRef<Racer> key_carrier;
    NodeRef<Racer> key_from;
    double key_cool = 0.0;
    glm::vec3 key_pos{0.0f};
    bool key_shown = true;
    std::vector<NodeRef<Plate>> sw_plates;
    std::array<bool, 3> sw_state{};
    std::array<bool, 3> sw_target{};
    std::array<bool, 3> _sw_last{};
    std::array<int, 3> code{};
    int code_in = 0;
    std::vector<NodeRef<Plate>> code_plates;
    std::map<const Racer*, int> _code_last;
    glm::vec3 crate{0.0f};  // the centre of its base
    glm::vec3 crate_target{0.0f};
    NodeRef<Plate> hint_plate;
    glm::vec3 hint_at{0.0f};
    double hint_t = 0.0;
    double _hint_cd = 0.0;
    std::array<int, BR_ROWS> bridge_safe{};
    std::array<std::array<NodeRef<FallingTile>, BR_COLS>, BR_ROWS> bridge_tiles{};
    std::array<std::array<bool, BR_COLS>, BR_ROWS> bridge_bad{};
    bool simon = false;
    bool switches = false;
};
