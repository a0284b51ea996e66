#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/value.h"
#include "kit/look_dict.h"

// A network player's profile as the host keeps it: the name cleaned, the look cleaned.
struct PeerProfile {
    std::string name = "TU";
    int color = 0;  // palette index as sent; seating reduces it
    int skin = 0;
    int team = 0;  // 0 to 2
    LookDict look;

    Value to_value() const;
    // Any value gives a profile: the name is cleaned, colour and hat reduced into the tables,
    // the team modulo 3, the look cleaned. Only a non-dictionary is refused.
    static std::optional<PeerProfile> from_value(const Value& v);
};

// A client's newest controls: the stick, running press counts and the held crouch button.
struct PeerInput {
    glm::vec2 move{0.0f};
    int64_t jump = 0;
    int64_t dive = 0;
    int64_t push = 0;
    bool crouch = false;

    Value to_value() const;
    // Non-finite sticks are refused; a stick longer than 1 is shortened to 1.
    static std::optional<PeerInput> from_value(const Value& v);
    // The same from a dictionary's keys and values read in place (each key once).
    static std::optional<PeerInput> from_fields(std::span<const std::pair<std::string_view, Value>> fields);
};

// The game server's answer to a score post; every field may be missing.
struct ScoreReply {
    std::optional<bool> improved;
    std::optional<int64_t> place;
    std::optional<double> best;
    std::optional<int64_t> place_day;
    std::optional<int64_t> place_cc;

    bool is_empty() const { return !improved && !place && !best && !place_day && !place_cc; }
    Value to_value() const;
    // Fields of the wrong type are dropped one by one.
    static ScoreReply from_value(const Value& v);
};
