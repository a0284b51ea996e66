/*
 * Converts the session's records to and from Value dictionaries. Each record has one constexpr
 * table that pairs a key with a member and a rule, and both encode and decode run on that table,
 * so the two directions cannot drift apart in their keys. Profiles and score replies are lenient
 * about bad fields, while a client's input can be refused as a whole.
 */
#include "round/services/session_records.h"

#include "engine/core/record_shape.h"
#include "kit/look_field.h"
#include "round/profile/name_filter.h"
#include "round/show/roster_tables.h"

namespace {

using rules::Bad;

// Longer texts are not names; refusing them keeps the cleaner's work bounded.
constexpr size_t NAME_BYTES_MAX = 64;

// A table index of any value: wrapped into the table, 0 for what is not a whole number.
constexpr rules::Int index_into(int count) {
    // The top index is count - 1: with a count of 3 the range is 0 to 2, and 4 wraps to 1.
    return {.min = 0, .max = count - 1, .outside = OutOfRange::WRAP, .missing = Bad::DEFAULT, .wrong = Bad::DEFAULT};
}

// A running press count; missing counts as 0.
constexpr rules::Int PRESSES{.missing = Bad::DEFAULT};

// A held button; missing counts as released.
constexpr rules::Flag HELD{.missing = Bad::DEFAULT};

// In double: the length of a huge but finite stick overflows a float.
glm::vec2 shortened(glm::vec2 move) {
    const glm::dvec2 stick(move);
    const double len = glm::length(stick);
    // A stick of (3, 4) has length 5 and becomes (0.6, 0.8). Lengths up to 1 come back untouched,
    // so a resting stick of length 0 is never divided.
    return len > 1.0 ? glm::vec2(stick / len) : move;
}

constexpr auto PEER_PROFILE = dict_record(
    field("name", &PeerProfile::name,
          rules::Text{.max_bytes = NAME_BYTES_MAX, .missing = Bad::DEFAULT, .wrong = Bad::DEFAULT,
                      .clean = NameFilter::clean_name}),
    field("color", &PeerProfile::color, index_into(COLOR_COUNT)),
    field("skin", &PeerProfile::skin, index_into(SKIN_COUNT)),
    field("team", &PeerProfile::team, index_into(TEAM_PREF_COUNT)),
    field("look", &PeerProfile::look, LOOK_FIELD));

// The button rules name only the missing case; a value of the wrong type is left to the rule
// types' own default, as is a missing move.
constexpr auto PEER_INPUT = dict_record(field("move", &PeerInput::move, rules::Vec2{.clean = shortened}),
                                        field("jump", &PeerInput::jump, PRESSES),
                                        field("dive", &PeerInput::dive, PRESSES),
                                        field("push", &PeerInput::push, PRESSES),
                                        field("crouch", &PeerInput::crouch, HELD));

// The members are optionals, so an absent place stays distinct from a place of 0.
constexpr auto SCORE_REPLY = dict_record(field("improved", &ScoreReply::improved, rules::Flag{}),
                                         field("place", &ScoreReply::place, rules::Int{}),
                                         field("best", &ScoreReply::best, rules::Real{}),
                                         field("place_day", &ScoreReply::place_day, rules::Int{}),
                                         field("place_cc", &ScoreReply::place_cc, rules::Int{}));

}  // namespace

Value PeerProfile::to_value() const { return PEER_PROFILE.encode(*this); }

std::optional<PeerProfile> PeerProfile::from_value(const Value& v) { return PEER_PROFILE.decode(v); }

Value PeerInput::to_value() const { return PEER_INPUT.encode(*this); }

std::optional<PeerInput> PeerInput::from_value(const Value& v) { return PEER_INPUT.decode(v); }

std::optional<PeerInput> PeerInput::from_fields(std::span<const std::pair<std::string_view, Value>> fields) {
    // The lookup returns a reference, so the answer for an absent key must outlive the lambda
    // call; a Value made inside the lambda would dangle.
    static const Value missing;
    return PEER_INPUT.decode_fields([&](std::string_view name) -> const Value& {
        for (const auto& [key, value] : fields) {
            // The first match wins, so a repeated key would have its later values ignored.
            if (key == name) return value;
        }
        return missing;
    });
}

Value ScoreReply::to_value() const { return SCORE_REPLY.encode(*this); }

// A value refused as a whole turns into an empty reply, for which is_empty() is true, so callers
// have no separate failure to handle.
ScoreReply ScoreReply::from_value(const Value& v) { return SCORE_REPLY.decode(v).value_or(ScoreReply{}); }
