#pragma once

#include <array>
#include <string_view>

#include <glm/glm.hpp>

// The bubble game's board geometry, shot constants and ball kinds, shared by its rules and scene.
// In a namespace of their own: the program links the round's tables of the same names (its 12
// racer colours are `COLORS` too), and one inline name for two tables would merge them.
namespace bubble {

using BallKind = int;
inline constexpr BallKind K_COLOR = 0;
inline constexpr BallKind K_BOMB = 1;
inline constexpr BallKind K_RAINBOW = 2;
inline constexpr BallKind K_CRYSTAL = 3;
inline constexpr BallKind NO_POWER = -1;
inline constexpr int KIND_COUNT = 4;

inline constexpr float R = 0.5f;         // ball radius, m
inline constexpr int COLS = 10;          // cells of an even row; odd rows have one less
inline constexpr float ROW_H = 0.866f;   // between row centres, m
inline constexpr float TOP_Y = 13.0f;    // the ceiling
inline constexpr float LOSE_Y = 3.0f;    // a ball whose bottom is below it loses the level
inline constexpr float HALF_W = COLS * R;
inline constexpr glm::vec3 CANNON{0.0f, 2.15f, 0.0f};
inline constexpr glm::vec3 NEXT_POS{2.6f, 1.35f, 1.3f};
inline constexpr float NEXT_SCALE = 0.85f;
inline constexpr int DAILY_LEVEL = 4;

inline constexpr float SPEED = 26.0f;    // flight speed along the path, m/s
inline constexpr float MAX_AIM = 1.32f;  // radians either side of straight up
inline constexpr float HIT_D = 0.9f;     // a shot touches a ball closer than this
inline constexpr float BLAST = 1.75f;    // a bomb's reach, centre to centre
inline constexpr float TRACE_STEP = 0.1f;
inline constexpr int TRACE_STEPS = 600;
inline constexpr float WALL_X = HALF_W - R;   // 4.5
inline constexpr float CEILING_Y = TOP_Y - R;  // 12.5

// Ball colours by index (sRGB); a level uses the first `ncolors`.
inline constexpr int COLOR_COUNT = 6;
inline constexpr std::array<glm::vec3, COLOR_COUNT> COLORS = {{
    {0.95f, 0.18f, 0.2f},   // red
    {0.15f, 0.55f, 1.0f},   // blue
    {1.0f, 0.82f, 0.1f},    // yellow
    {1.0f, 0.35f, 0.72f},   // pink
    {0.25f, 0.8f, 0.25f},   // green
    {0.62f, 0.35f, 0.95f},  // purple
}};

// The names of the three special kinds, by kind (the colour ball has none).
inline constexpr std::array<std::string_view, KIND_COUNT> POWER_NAMES = {"", "Bomba", "Curcubeu", "Cristal"};

inline constexpr bool is_power(BallKind k) { return k == K_BOMB || k == K_RAINBOW || k == K_CRYSTAL; }

}  // namespace bubble

using namespace bubble;  // NOLINT: the bubble sources name these unqualified
