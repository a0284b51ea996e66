/*
 * Builds the server's settings from one table that ties a switch to its environment variable,
 * range, help text and target field. from_os first refuses unknown switches, then walks the table:
 * the switch is looked up before the variable, and apply checks the text and stores it through the
 * row's member pointer. The first refusal ends the walk, and its text goes to the caller. The two
 * paths that may still be empty are filled last. The help text is printed from the same table.
 */
#include "server/server_settings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "engine/core/os.h"
#include "engine/files/data_dir.h"

namespace {

enum class Kind { TEXT, INT, REAL, BOOL, LIST };

// One member pointer is set per row and must match `kind`: apply dereferences the one its kind
// selects without a null check. `min` and `max` are inclusive and read for INT and REAL only, so
// the zeros in TEXT and LIST rows bound nothing.
struct Row {
    const char* key;  // the switch without "--" and "="
    const char* env;
    Kind kind;
    double min;
    double max;
    const char* help;
    std::string ServerSettings::* text = nullptr;
    int ServerSettings::* whole = nullptr;
    double ServerSettings::* real = nullptr;
    bool ServerSettings::* flag = nullptr;
    std::vector<std::string> ServerSettings::* list = nullptr;
};

using S = ServerSettings;
// Fields are positional, so a row pads with nullptr up to its own pointer. The size must equal the
// number of rows: a larger one would leave rows with a null key, which from_os would try to turn
// into a string. An INT maximum must fit an int, because apply casts after the range check.
const std::array<Row, 22> ROWS = {{
    {"listen", "ZIBO_SERVER_LISTEN", Kind::TEXT, 0, 0, "address to listen on", &S::listen},
    {"port", "ZIBO_SERVER_PORT", Kind::INT, 0, 65535, "port to listen on (0: any free one)", nullptr, &S::port},
    {"db", "ZIBO_SERVER_DB", Kind::TEXT, 0, 0, "scores database file", &S::db},
    {"game", "ZIBO_SERVER_GAME", Kind::TEXT, 0, 0, "the game program rooms run", &S::game},
    {"room-arg", "ZIBO_SERVER_ROOM_ARGS", Kind::LIST, 0, 0, "extra switch for every room (repeatable; the variable splits at spaces)",
     nullptr, nullptr, nullptr, nullptr, &S::room_args},
    {"rooms", "ZIBO_SERVER_ROOMS", Kind::INT, 1, 1000, "rooms at once", nullptr, &S::rooms},
    {"rooms-per-process", "ZIBO_SERVER_ROOMS_PER_PROCESS", Kind::INT, 1, 16, "rooms that share one room process (1: each room its own)",
     nullptr, &S::rooms_per_process},
    {"room-start", "ZIBO_SERVER_ROOM_START", Kind::REAL, 0.5, 600, "seconds a room may take to get ready", nullptr, nullptr, &S::room_start},
    {"probe-every", "ZIBO_SERVER_PROBE_EVERY", Kind::REAL, 0.1, 3600, "seconds between checks that a room answers", nullptr, nullptr, &S::probe_every},
    {"probe-timeout", "ZIBO_SERVER_PROBE_TIMEOUT", Kind::REAL, 0.1, 600, "seconds a check may go unanswered", nullptr, nullptr, &S::probe_timeout},
    {"probe-misses", "ZIBO_SERVER_PROBE_MISSES", Kind::INT, 1, 100, "unanswered checks in a row that end a room", nullptr, &S::probe_misses},
    {"body-max", "ZIBO_SERVER_BODY_MAX", Kind::INT, 16, 1048576, "largest request body in bytes", nullptr, &S::body_max},
    {"connections", "ZIBO_SERVER_CONNECTIONS", Kind::INT, 1, 100000, "open connections at once", nullptr, &S::connections},
    {"per-address", "ZIBO_SERVER_PER_ADDRESS", Kind::INT, 1, 100000, "open connections from one address", nullptr, &S::per_address},
    {"request-timeout", "ZIBO_SERVER_REQUEST_TIMEOUT", Kind::REAL, 0.1, 600, "seconds to read one request", nullptr, nullptr, &S::request_timeout},
    {"score-rate", "ZIBO_SERVER_SCORE_RATE", Kind::REAL, 0.001, 10000, "score posts a second from one address", nullptr, nullptr, &S::score_rate},
    {"score-burst", "ZIBO_SERVER_SCORE_BURST", Kind::INT, 1, 100000, "score posts at once from one address", nullptr, &S::score_burst},
    {"room-rate", "ZIBO_SERVER_ROOM_RATE", Kind::REAL, 0.0001, 10000, "room creations a second from one address", nullptr, nullptr, &S::room_rate},
    {"room-burst", "ZIBO_SERVER_ROOM_BURST", Kind::INT, 1, 100000, "room creations at once from one address", nullptr, &S::room_burst},
    {"read-rate", "ZIBO_SERVER_READ_RATE", Kind::REAL, 0.001, 100000, "other requests a second from one address", nullptr, nullptr, &S::read_rate},
    {"read-burst", "ZIBO_SERVER_READ_BURST", Kind::INT, 1, 100000, "other requests at once from one address", nullptr, &S::read_burst},
    {"trust-proxy", "ZIBO_SERVER_TRUST_PROXY", Kind::BOOL, 0, 1, "1: a connection from this machine may name the client in X-Forwarded-For",
     nullptr, nullptr, nullptr, &S::trust_proxy},
}};

// The whole text must be a number: "8080" and "1e3" pass, while "80x", " 80" and "+80" do not.
// With `whole` set, "8080.0" passes and "1.5" does not.
std::optional<double> number(const std::string& text, bool whole) {
    if (text.empty()) return std::nullopt;
    double v = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars also reads "inf" and "nan"; a NaN would slip through the range test in apply,
    // where both comparisons are false for it.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    if (whole && v != std::floor(v)) return std::nullopt;
    return v;
}

// A run of whitespace is one break, so " --hq  --lq " gives two words and blank text gives none.
// Quotes do not group words.
std::vector<std::string> split_spaces(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// Applies one value; the error text names the setting.
std::string apply(const Row& row, const std::string& text, ServerSettings& s) {
    const std::string bad = std::string("--") + row.key + ": ";
    switch (row.kind) {
        case Kind::TEXT: s.*row.text = text; return {};
        // This split serves the environment variable; from_os stores the values of the switch
        // itself, so a space inside one of those survives.
        case Kind::LIST: s.*row.list = split_spaces(text); return {};
        case Kind::BOOL:
            if (text != "0" && text != "1") return bad + "0 or 1";
            s.*row.flag = text == "1";
            return {};
        case Kind::INT:
        case Kind::REAL: {
            const auto v = number(text, row.kind == Kind::INT);
            if (!v || *v < row.min || *v > row.max) {
                std::ostringstream why;
                why << bad << (row.kind == Kind::INT ? "a whole number" : "a number") << " from " << row.min << " to "
                    << row.max;
                return why.str();
            }
            if (row.kind == Kind::INT) s.*row.whole = static_cast<int>(*v);
            else s.*row.real = *v;
            return {};
        }
    }
    return {};
}

}  // namespace

std::optional<ServerSettings> ServerSettings::from_os(const Os& os, const std::string& exe_path, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<ServerSettings> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    ServerSettings s;
    for (const std::string& a : os.args()) {
        // Words are checked in order, so an unknown switch ahead of "--help" is reported instead
        // of the plain help.
        if (a == "--help" || a == "-h") return fail(help());
        bool known = false;
        // The "=" is part of the match: without it "--rooms-per-process=2" would also match the
        // row "rooms", and a bare "--port" would count as known.
        for (const Row& row : ROWS) known = known || a.starts_with(std::string("--") + row.key + "=");
        if (!known) return fail("unknown switch " + a + "\n" + help());
    }
    for (const Row& row : ROWS) {
        const std::string prefix = std::string("--") + row.key + "=";
        std::string why;
        // Values from the switch replace the variable's list; the two are not merged.
        if (row.kind == Kind::LIST && !os.values(prefix).empty()) {
            s.*row.list = os.values(prefix);
        } else if (const auto given = os.value(prefix)) {
            why = apply(row, *given, s);
        } else if (const auto env = os.env(row.env)) {
            why = apply(row, *env, s);
        }
        if (!why.empty()) return fail(why);
    }
    // Filled after the loop, so a path explicitly set to empty text gets the default too.
    if (s.db.empty()) s.db = DataDir::from_os(os).root() + "/zibo_server.db";
    if (s.game.empty()) {
        const std::filesystem::path exe(exe_path);
        // "/opt/zibo/zibo-server" gives "/opt/zibo/zibo"; a bare "zibo-server" has no parent path
        // and gives just "zibo".
        s.game = (exe.has_parent_path() ? exe.parent_path() / "zibo" : std::filesystem::path("zibo")).string();
    }
    return s;
}

std::string ServerSettings::help() {
    std::ostringstream out;
    // main recognises a help request by "zibo-server:" at the start of this text, so the two must
    // change together.
    out << "zibo-server: the game's leaderboards and online rooms\n";
    for (const Row& row : ROWS) out << "  --" << row.key << "=  (" << row.env << ")  " << row.help << "\n";
    return out.str();
}
