#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "round/hud/hud_model.h"

// One cell of the results table.
struct ResultsCell {
    std::string text;
    glm::vec4 color = hud_colors::WHITE;
};

using ResultsRow = std::array<ResultsCell, 4>;

// Everything the results screen shows, as text (already translated).
struct ResultsModel {
    bool visible = false;
    std::string title;
    std::string round_label;  // shown in the status pill; hidden when empty
    ResultsRow header;
    std::vector<ResultsRow> rows;
    std::string xp_line;  // empty: no pill
    bool xp_gold = false;
    std::string footer_top;  // gold
    std::string footer_bottom;
    std::vector<std::string> podium;  // names, first place first
    std::string sound;                // what played with the title; empty without a local player

    // Title, table, experience and footers, one element per line, for tests and logs.
    std::string dump() const;
};
