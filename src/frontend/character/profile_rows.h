#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "kit/look_dict.h"
#include "kit/look_table.h"
#include "round/services/keys.h"

class Translator;

// The rows of the character screen, in display order.
enum class ProfileRow : uint8_t { NAME, COLOR, SKIN, GL, BODY, LEGS, CC, H, W, EAR, EYE, V, EYES, TEAM, DONE };

// What the character screen shows, worked out from its state alone, so that tests read the
// screen without a window: nine row lines with their markers and colours, the help line.
class ProfileRows {
public:
    static constexpr int VISIBLE = 9;
    static constexpr size_t ALL_COUNT = 15;
    static constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 YELLOW{1.0f, 0.9f, 0.2f, 1.0f};
    static constexpr glm::vec4 GREY{0.75f, 0.75f, 0.8f, 1.0f};
    static constexpr glm::vec4 ORANGE{1.0f, 0.7f, 0.5f, 1.0f};

    // The facts a refresh reads.
    struct State {
        std::vector<ProfileRow> rows;
        int sel = 0;
        bool editing = false;
        bool touch = false;
        std::string name;       // the characters typed
        std::string name_shown; // while editing: the name row's text with the cursor mark
        int color_idx = 0;
        int skin_idx = 0;
        LookDict look;
        int level = 1;
        bool googly = true;
        int team = 0;
        KeyPlatform platform = KeyPlatform::KBD;
    };

    struct Line {
        std::string text;
        glm::vec4 color = WHITE;
        int row = -1;  // index into the rows; -1 for a "..." line
        bool locked = false;
        bool visible = true;
    };

    struct Shown {
        int top = 0;
        std::array<Line, VISIBLE> lines;
        std::string help;
        bool color_swatches = false;
        bool cloth_swatches = false;
    };

    // The row ids; `v` only with voice packs.
    [[nodiscard]] static std::vector<ProfileRow> rows(bool voices);
    // The look key of a look row.
    [[nodiscard]] static std::optional<LookKey> look_key(ProfileRow row);
    [[nodiscard]] static std::string_view title_of(LookKey key);

    [[nodiscard]] static Shown build(const State& s, const Translator& tr);
    // A row's text without the selection marker and the locked suffix.
    [[nodiscard]] static std::string row_text(const State& s, ProfileRow row, const Translator& tr);
    // The unlock level of the row's current value when it is locked at the level, else none.
    [[nodiscard]] static std::optional<int> locked_at(const State& s, ProfileRow row);
    // "Nivelul %d" with the experience to the next level, or "(maxim)" at the top.
    [[nodiscard]] static std::string level_line(int64_t xp, int level, const Translator& tr);
    // The keyboard's help line.
    [[nodiscard]] static std::string keyboard_help(bool touch, KeyPlatform platform, const Translator& tr);

private:
    [[nodiscard]] static std::string _help(const State& s, const Translator& tr);
};
