#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/value.h"
#include "kit/look_dict.h"

// One seat of a game: a person or a bot. Sent to clients inside the round data.
struct RosterEntry {
    std::string name;
    int color = 0;  // index into COLORS; travels as its colour value
    bool is_player = false;
    int peer = 0;  // network peer id of the human on the seat; 0 for a bot or offline
    double skill = 0.7;
    int skin = 0;
    int team = 0;
    LookDict look;

    glm::vec3 rgb() const;

    Value to_value() const;
    // Checked: a name that is not a bot name is cleaned again, the colour snaps to the palette,
    // hat and team are reduced into range, the look is cleaned. Wrong types are refused.
    static std::optional<RosterEntry> from_value(const Value& v);
};
