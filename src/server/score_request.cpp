/*
 * Turns the body of a score post and the query of a top request into structs filled only with
 * checked values. Both parsers run a chain of checks and leave at the first that fails, through a
 * local fail that stores the reason and returns nothing, so a caller gets a whole result or none.
 * The board is resolved to its kind before the value is read, because the kind decides which field
 * carries the value and which limits hold for it.
 */
#include "server/score_request.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "api/score_post.h"
#include "server/http_target.h"
#include "server/name_rule.h"

namespace {

using json = nlohmann::json;

constexpr size_t MAX_DEPTH = 4;

// Nesting deeper than a score post needs is refused before the parser sees it.
bool shallow(std::string_view body) {
    size_t depth = 0;
    bool in_string = false;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (in_string) {
            // Jumps over the escaped character, so in "a\"{" the quote does not end the string and
            // the brace stays text.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        if (c == '{' || c == '[') {
            // {"a":[[[1]]]} reaches depth 4 and passes; one more bracket makes 5 and is refused.
            if (++depth > MAX_DEPTH) return false;
        }
        // Without the check for 0, a stray closing bracket would wrap the unsigned depth.
        // Unbalanced text is left to the parser.
        if ((c == '}' || c == ']') && depth > 0) --depth;
    }
    return true;
}

// Null for a missing key and for a value of another type alike. The pointer leads into j, so it is
// valid only while j lives.
const std::string* text(const json& j, const char* key) {
    const auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

std::optional<ScoreEntry> ScoreEntry::from_body(std::string_view body, int64_t now, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<ScoreEntry> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!shallow(body)) return fail("body nested too deep");
    // With exceptions off, malformed text gives a discarded value instead of a throw.
    const json j = json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("the body is not a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!ScorePost::is_field(it.key())) return fail("unknown field");
    }
    const std::string* board = text(j, "level");
    const std::string* name = text(j, "name");
    const std::string* ver = text(j, "ver");
    if (!board || !name || !ver) return fail("level, name and ver must be texts");
    if (*ver != VERSION) return fail("another version of the game");
    const auto kind = BoardNames::kind_for_post(*board, now);
    if (!kind) return fail("no such board");
    if (!NameRule::accepts(*name)) return fail("a name the game would not send");
    ScoreEntry e;
    e.board = *board;
    e.kind = *kind;
    e.name = *name;
    if (const auto it = j.find("cc"); it != j.end()) {
        if (!it->is_string() || !NameRule::country_ok(it->get_ref<const std::string&>())) {
            return fail("cc must be two capital letters or empty");
        }
        e.cc = it->get<std::string>();
    }
    const char* field = *kind == BoardNames::Kind::RACE ? "time" : "points";
    const char* other = *kind == BoardNames::Kind::RACE ? "points" : "time";
    const auto it = j.find(field);
    // The other kind's field must be absent: a race post with both time and points is refused, not
    // read by its time alone.
    if (it == j.end() || !it->is_number() || j.contains(other)) {
        return fail(std::string("this board takes a number in ") + field);
    }
    const double v = it->get<double>();
    if (!std::isfinite(v) || v <= 0.0) return fail(std::string(field) + " must be above 0");
    if (*kind == BoardNames::Kind::RACE && v > MAX_TIME) return fail("time too long");
    // 120.0 equals its floor and passes, 120.5 does not.
    if (*kind == BoardNames::Kind::BUBBLE && (v > MAX_POINTS || v != std::floor(v))) {
        return fail("points must be a whole number");
    }
    e.value = v;
    return e;
}

std::optional<TopQuery> TopQuery::from_target(const HttpTarget& target, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<TopQuery> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (const auto& [key, value] : target.query) {
        if (key != "level" && key != "period" && key != "cc") return fail("unknown parameter");
    }
    const auto board = target.param("level");
    if (!board) return fail("level missing");
    const auto kind = BoardNames::kind(*board);
    if (!kind) return fail("no such board");
    TopQuery q;
    q.board = std::string(*board);
    q.kind = *kind;
    // A missing period leaves the default, all time; a present but unreadable one is an error.
    if (const auto period = target.param("period")) {
        const auto p = UtcPeriods::parse(*period);
        if (!p) return fail("period must be all, day, week or month");
        q.period = *p;
    }
    if (const auto cc = target.param("cc")) {
        if (!NameRule::country_ok(*cc)) return fail("cc must be two capital letters or empty");
        q.cc = std::string(*cc);
    }
    return q;
}
