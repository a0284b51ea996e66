/*
 * Fills the seats of a show with people and bots, and splits seats into two teams. People are
 * settled first, in seat order, so their names and colours are claimed before bots draw from what
 * is left. Profile values are wrapped or cleaned on the way in, so a roster entry never carries a
 * raw index. Random choices come from two generators: look_rng for the bots' looks and rng for the
 * rest.
 */
#include "round/show/roster.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "kit/look.h"
#include "round/profile/name_filter.h"
#include "round/show/roster_tables.h"

namespace {

// The first `n` characters of a UTF-8 text.
std::string first_chars(const std::string& s, size_t n) {
    size_t bytes = 0;
    size_t chars = 0;
    while (bytes < s.size() && chars < n) {
        // Steps over a lead byte and then its continuation bytes, so the cut never falls inside a
        // character; a two-byte letter counts as one.
        ++bytes;
        while (bytes < s.size() && (static_cast<unsigned char>(s[bytes]) & 0xC0) == 0x80) ++bytes;
        ++chars;
    }
    return s.substr(0, bytes);
}

std::string ascii_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Decides who sits in seat i; no value means a bot may take it. A network peer without a profile
// still gets a seat, as "J" plus the seat number, with the seat index as colour. Offline only seat
// 0 holds a person, and in an autotest none does.
std::optional<SeatPerson> person_on(const SeatPlan& plan, size_t i) {
    if (plan.network) {
        if (i >= plan.peers.size()) return std::nullopt;
        if (i < plan.profiles.size() && plan.profiles[i]) return plan.profiles[i];
        SeatPerson unknown;
        unknown.name = "J" + std::to_string(i + 1);
        unknown.color = static_cast<int>(i);
        return unknown;
    }
    if (i == 0 && !plan.autotest) return plan.local;
    return std::nullopt;
}

}  // namespace

std::vector<RosterEntry> Roster::seat(const SeatPlan& plan, Random& rng, Random& look_rng) {
    const size_t humans = plan.network ? std::min<size_t>(plan.peers.size(), SEATS) : 0;
    if (plan.network && plan.peers.size() > SEATS) zlog::warn("show", "more than eight players; seating eight");

    std::array<std::optional<RosterEntry>, SEATS> people;
    std::array<bool, COLOR_COUNT> taken{};
    std::vector<std::string> names;
    for (size_t i = 0; i < SEATS; ++i) {
        auto person = person_on(plan, i);
        if (!person) continue;
        RosterEntry e;
        // A taken colour moves on to the next free one, wrapping after the last. The search ends
        // only because there are more colours than seats.
        int color = wrap_index(person->color, COLOR_COUNT);
        while (taken[static_cast<size_t>(color)]) color = (color + 1) % COLOR_COUNT;
        taken[static_cast<size_t>(color)] = true;
        e.color = color;
        e.name = NameFilter::clean_name(person->name);
        const auto taken_name = [&names](const std::string& n) {
            return std::find(names.begin(), names.end(), n) != names.end();
        };
        const std::string base = e.name;
        // The seat number; when that too is taken ("ANA3", "ANA", "ANA"), larger numbers.
        for (size_t n = i + 1; taken_name(e.name); n += SEATS) {
            const std::string suffix = std::to_string(n);
            // The base is shortened so the name with its suffix keeps to NAME_CHARS. For "ANA3",
            // "ANA", "ANA" the third seat tries "ANA3", finds it taken, adds 8 and becomes
            // "ANA11".
            e.name = first_chars(base, NameFilter::NAME_CHARS - suffix.size()) + suffix;
        }
        names.push_back(e.name);
        e.skin = wrap_index(person->skin, SKIN_COUNT);
        e.team = wrap_index(person->team, TEAM_PREF_COUNT);
        e.look = Look::clean(person->look.to_value());
        people[i] = std::move(e);
    }

    std::vector<std::string_view> bot_names;
    for (std::string_view b : BOT_NAMES) {
        // Upper case is used only for the comparison; the bot keeps its own spelling.
        if (std::find(names.begin(), names.end(), ascii_upper(b)) == names.end()) bot_names.push_back(b);
    }
    rng.shuffle(std::span(bot_names));
    std::vector<int> free_colors;
    for (int c = 0; c < COLOR_COUNT; ++c) {
        if (!taken[static_cast<size_t>(c)]) free_colors.push_back(c);
    }

    // Bots are left out only in a network show with at least two people; a lone player still gets
    // a full roster.
    const size_t seats = (plan.network && plan.no_bots && humans >= 2) ? humans : SEATS;
    std::vector<RosterEntry> roster;
    roster.reserve(seats);
    size_t next_bot = 0;
    for (size_t i = 0; i < seats; ++i) {
        RosterEntry e;
        if (people[i]) {
            e = *people[i];
        } else {
            // Eight seats never need more than the ten names and twelve colours.
            e.name = next_bot < bot_names.size() ? std::string(bot_names[next_bot]) : "Bot" + std::to_string(i + 1);
            // Free colours are handed out in ascending order; only the names are shuffled.
            e.color = next_bot < free_colors.size() ? free_colors[next_bot] : static_cast<int>(i) % COLOR_COUNT;
            ++next_bot;
            e.look = Look::random(look_rng);
            e.skin = rng.randf() < 0.65 ? static_cast<int>(rng.randi_range(1, SKIN_COUNT - 1)) : 0;
        }
        e.is_player = (i == 0 && !plan.autotest);
        e.peer = i < humans ? plan.peers[i] : 0;
        // Drawn for people as well as bots. Adding, removing or moving a draw from rng changes the
        // results that follow for the same seed.
        e.skill = rng.randf_range(0.45, 0.95);
        roster.push_back(std::move(e));
    }
    return roster;
}

// The result is indexed like seats, not like the roster. Preferences are served first, in list
// order, up to half the seats rounded up; the others then join the smaller team, red on a tie.
// With five seats preferring 1, 1, 1, 1, 2 the cap is 3: three go red, the fifth blue, and the
// fourth is moved to blue, giving 3 against 2.
std::vector<int> Roster::split_teams(std::span<const RosterEntry> roster, std::span<const int> seats) {
    constexpr int RED = 0;
    constexpr int BLUE = 1;
    const size_t cap = (seats.size() + 1) / 2;
    std::vector<int> team(seats.size(), -1);
    std::array<size_t, 2> members{};
    for (size_t k = 0; k < seats.size(); ++k) {
        const int seat = seats[k];
        const bool known = seat >= 0 && static_cast<size_t>(seat) < roster.size();
        // A seat outside the roster counts as having no preference.
        const int pref = known ? roster[static_cast<size_t>(seat)].team : 0;
        if (pref == 1 || pref == 2) {
            const int side = pref == 1 ? RED : BLUE;
            if (members[static_cast<size_t>(side)] < cap) {
                team[k] = side;
                ++members[static_cast<size_t>(side)];
            }
        }
    }
    for (size_t k = 0; k < seats.size(); ++k) {
        if (team[k] >= 0) continue;
        team[k] = members[BLUE] < members[RED] ? BLUE : RED;
        ++members[static_cast<size_t>(team[k])];
    }
    return team;
}
