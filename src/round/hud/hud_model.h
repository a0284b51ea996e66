#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

// Colours the display and the results share; board tags use the hex forms.
namespace hud_colors {
inline constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 GOLD{1.0f, 0.882f, 0.302f, 1.0f};  // #ffe14d
inline constexpr glm::vec4 GREY{0.541f, 0.541f, 0.604f, 1.0f};  // #8a8a9a
inline constexpr glm::vec4 LIGHT_GREY{0.82f, 0.82f, 0.85f, 1.0f};  // reads on the dark results panel
inline constexpr glm::vec4 GREEN{0.4f, 0.92f, 0.45f, 1.0f};
inline constexpr glm::vec4 RED{1.0f, 0.4f, 0.4f, 1.0f};
inline constexpr glm::vec4 TOAST{0.7f, 0.95f, 1.0f, 1.0f};
inline constexpr const char* HEX_GOLD = "#ffe14d";
inline constexpr const char* HEX_WHITE = "#ffffff";
inline constexpr const char* HEX_GREY = "#8a8a9a";
inline constexpr const char* HEX_TEAM_RED = "#ff8080";
inline constexpr const char* HEX_TEAM_BLUE = "#80b0ff";
}  // namespace hud_colors

// A text element: what it reads and whether it shows.
struct HudText {
    std::string text;
    bool visible = false;
    glm::vec4 color = hud_colors::WHITE;
};

// One line of the objectives panel.
struct HudObjective {
    std::string text;
    bool done = false;
};

// Everything the heads-up display shows, as text, so that tests and the drawing layer read the
// same thing. Texts are already translated.
struct HudModel {
    HudText time_pill;
    HudText rank_pill;
    HudText status_pill;
    HudText intro;
    HudText banner_title;  // "MOD: " and the level's title
    HudText banner_goal;
    HudText center;
    HudText toast;
    HudText hint;
    HudText frame_line;
    // Rich text: one line per racer with nested colour tags.
    std::vector<std::string> board_lines;
    bool board_visible = false;
    bool board_made = false;
    // One entry per heart: true when full.
    std::vector<bool> hearts;
    bool hearts_visible = false;
    bool lamp_offered = false;
    bool lamp_visible = false;
    glm::vec4 lamp_color{0.5f, 0.5f, 0.5f, 1.0f};
    HudText lamp_word;
    bool objectives_offered = false;
    bool objectives_visible = false;
    std::vector<HudObjective> objectives;
    bool hint_transparent = false;  // touch controls
    float layer_shift = 0.0f;       // the whole display moves down by this (touch buttons)

    // The board as one rich text.
    std::string board_text() const;
    // Every visible element, one "name: text" line each, for tests and logs.
    std::string dump() const;
};
