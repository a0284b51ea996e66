/*
 * Turns the state of the character screen into the lines, colours and help text to show, without
 * changing that state. The build step picks a window of rows around the selection, asks for the
 * text and lock level of each row in it, and adds the help for the selected row. Two tables drive
 * this: one gives the order of the rows, the other ties look rows to their keys and titles, so a
 * row found in the second takes the generic path.
 */
#include "frontend/character/profile_rows.h"

#include <algorithm>

#include "engine/ui/text_format.h"
#include "engine/ui/translator.h"
#include "kit/look.h"
#include "round/show/roster_tables.h"

namespace {

struct LookRow {
    ProfileRow row;
    LookKey key;
    std::string_view title;
};

// A row listed here gets its value text, lock check and help from the shared look code; the others
// need their own case in row_text.
constexpr std::array<LookRow, 9> LOOK_ROWS = {{
    {ProfileRow::GL, LookKey::GL, "Ochelari"},
    {ProfileRow::BODY, LookKey::BODY, "Sus"},
    {ProfileRow::LEGS, LookKey::LEGS, "Jos"},
    {ProfileRow::CC, LookKey::CC, "Culoare haine"},
    {ProfileRow::H, LookKey::H, "Inaltime"},
    {ProfileRow::W, LookKey::W, "Corp"},
    {ProfileRow::EAR, LookKey::EAR, "Urechi"},
    {ProfileRow::EYE, LookKey::EYE, "Ochi"},
    {ProfileRow::V, LookKey::V, "Voce"},
}};

// This is the order on screen. NAME has to stay first, because editing shows the window from the
// top.
constexpr std::array<ProfileRow, ProfileRows::ALL_COUNT> ALL_ROWS = {
    ProfileRow::NAME, ProfileRow::COLOR, ProfileRow::SKIN, ProfileRow::GL,  ProfileRow::BODY,
    ProfileRow::LEGS, ProfileRow::CC,    ProfileRow::H,    ProfileRow::W,   ProfileRow::EAR,
    ProfileRow::EYE,  ProfileRow::V,     ProfileRow::EYES, ProfileRow::TEAM, ProfileRow::DONE,
};

std::string choice(const Translator& tr, std::string_view pattern, std::string_view value) {
    // Pattern and value are translated separately and joined afterwards, so the tables need no
    // entry for each combination.
    return TextFormat::fill(tr.t(pattern), {tr.t(value)});
}

}  // namespace

std::vector<ProfileRow> ProfileRows::rows(bool voices) {
    std::vector<ProfileRow> out;
    for (ProfileRow r : ALL_ROWS) {
        if (r != ProfileRow::V || voices) out.push_back(r);
    }
    return out;
}

std::optional<LookKey> ProfileRows::look_key(ProfileRow row) {
    for (const LookRow& l : LOOK_ROWS) {
        if (l.row == row) return l.key;
    }
    return std::nullopt;
}

std::string_view ProfileRows::title_of(LookKey key) {
    for (const LookRow& l : LOOK_ROWS) {
        if (l.key == key) return l.title;
    }
    return {};
}

std::string ProfileRows::row_text(const State& s, ProfileRow row, const Translator& tr) {
    if (const auto key = look_key(row)) {
        // The name table is indexed by the key's enum value, so both must keep the same order.
        const std::string_view name = LOOK_KEY_NAMES[static_cast<size_t>(*key)];
        const std::string title = tr.t(title_of(*key));
        const std::string value = tr.t(Look::name_of(name, s.look.get(*key)));
        return TextFormat::fill("%s:  < %s >", {title, value});
    }
    switch (row) {
        case ProfileRow::NAME:
            // During editing the caller supplies the finished line, including the cursor mark.
            if (s.editing) return s.name_shown;
            return tr.t("Nume:  ") + (s.name.empty() ? tr.t("(fara nume)") : s.name);
        case ProfileRow::COLOR:
            // Wrapping keeps a stored index that lies outside the table from reading past it.
            return choice(tr, "Culoare:  < %s >", COLORS[static_cast<size_t>(wrap_index(s.color_idx, COLOR_COUNT))].name);
        case ProfileRow::SKIN:
            return choice(tr, "Palarie:  < %s >", SKINS[static_cast<size_t>(wrap_index(s.skin_idx, SKIN_COUNT))]);
        case ProfileRow::EYES: return choice(tr, "Ochi haiosi:  < %s >", s.googly ? "DA" : "NU");
        case ProfileRow::TEAM:
            return choice(tr, "Echipa:  < %s >", TEAM_PREF[static_cast<size_t>(wrap_index(s.team, TEAM_PREF_COUNT))]);
        case ProfileRow::DONE: return tr.t("Gata");
        default: return {};
    }
}

// Gives the level that unlocks the chosen value. An empty result means either that the value is
// available or that the row has no look key.
std::optional<int> ProfileRows::locked_at(const State& s, ProfileRow row) {
    const auto key = look_key(row);
    if (!key) return std::nullopt;
    const int v = s.look.get(*key);
    if (Look::unlocked(*key, v, s.level)) return std::nullopt;
    return Look::unlock_of(*key, v);
}

ProfileRows::Shown ProfileRows::build(const State& s, const Translator& tr) {
    Shown out;
    const int n = static_cast<int>(s.rows.size());
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs bounds in
    // order.
    const int sel = std::clamp(s.sel, 0, std::max(0, n - 1));
    // The selection is held on the fifth line where the list allows: row 6 gives top 2, while rows
    // 0 to 4 give top 0. The upper bound stops the window at the end of the list.
    out.top = s.editing ? 0 : std::clamp(sel - 4, 0, std::max(0, n - VISIBLE));
    for (int k = 0; k < VISIBLE; ++k) {
        Line& line = out.lines[static_cast<size_t>(k)];
        const int i = out.top + k;
        if (i >= n) {
            line.visible = false;
            continue;
        }
        const ProfileRow row = s.rows[static_cast<size_t>(i)];
        const bool selected = i == sel;
        const bool more_above = k == 0 && out.top > 0;
        const bool more_below = k == VISIBLE - 1 && i < n - 1;
        // While the name is edited only the first two lines stay, leaving the rest of the space
        // free.
        line.visible = !s.editing || k < 2;
        // The edge lines turn into dots when more rows lie beyond them, but never the selected
        // one. They leave before row is set, so a dotted line is not tied to a row.
        if ((more_above || more_below) && !selected) {
            line.text = "...";
            continue;
        }
        line.row = i;
        std::string text = row_text(s, row, tr);
        if (const auto lv = locked_at(s, row)) {
            text += TextFormat::fill(tr.t("  (nivelul %d)"), {*lv});
            line.locked = true;
        }
        line.text = (selected ? "> " : "  ") + text;
        if (line.locked) {
            line.color = selected ? ORANGE : GREY;
        } else {
            line.color = selected ? YELLOW : WHITE;
        }
    }
    // DONE stands in for an empty list, which turns both swatch displays off.
    const ProfileRow current = n > 0 ? s.rows[static_cast<size_t>(sel)] : ProfileRow::DONE;
    out.color_swatches = current == ProfileRow::COLOR;
    out.cloth_swatches = current == ProfileRow::CC;
    out.help = _help(s, tr);
    return out;
}

std::string ProfileRows::keyboard_help(bool touch, KeyPlatform platform, const Translator& tr) {
    if (touch) return Keys::t(tr.t("Atinge literele, apoi OK"), platform, tr);
    return Keys::t(tr.t("Sageti = alege litera   A = scrie   B = sterge   Start = gata\n"
                        "(pe Mac poti scrie direct de la tastatura)"),
                   platform, tr);
}

std::string ProfileRows::_help(const State& s, const Translator& tr) {
    if (s.editing) return keyboard_help(s.touch, s.platform, tr);
    // Translation comes first, so the tables are searched with the source text and not with one
    // already adapted to the platform.
    const auto keys = [&](std::string_view hint) { return Keys::t(tr.t(hint), s.platform, tr); };
    // The touch hint is the same for all rows, so it is chosen before the row is looked at.
    if (s.touch) {
        return keys("Atinge un rand ca sa-l alegi, apoi partea lui stanga / dreapta ca sa-l schimbi\n"
                    "MENIU = salveaza si iesi");
    }
    // Must come before the clamp, whose upper bound would be -1 for an empty list.
    if (s.rows.empty()) return {};
    const ProfileRow row = s.rows[static_cast<size_t>(std::clamp(s.sel, 0, static_cast<int>(s.rows.size()) - 1))];
    if (row == ProfileRow::NAME) return keys("A = scrie numele    Sus/Jos = alege    Select = inapoi");
    if (row == ProfileRow::EYES) return keys("Stanga/Dreapta = DA/NU (ochii se balabanesc si clipesc)");
    if (row == ProfileRow::SKIN) return keys("Stanga/Dreapta = alege palaria    Sus/Jos = alege    Select = inapoi");
    if (look_key(row)) {
        // For a locked value the unlock level replaces the usual hint, since saving keeps the
        // earlier value.
        if (const auto lv = locked_at(s, row)) {
            return TextFormat::fill(tr.t("Se deblocheaza la nivelul %d: joaca runde ca sa strangi XP\n"
                                         "(il vezi acum, dar la salvare ramane cel de dinainte)"),
                                    {*lv});
        }
        return keys("Stanga/Dreapta = schimba    Sus/Jos = alege    Select = inapoi");
    }
    if (row == ProfileRow::COLOR) return keys("Stanga/Dreapta = culoarea    Sus/Jos = alege    Select = inapoi");
    if (row == ProfileRow::TEAM) return keys("La modurile pe echipe (Comoara, Tabloul): Rosii, Albastrii sau oricare");
    return keys("A = salveaza    Select = inapoi");
}

std::string ProfileRows::level_line(int64_t xp, int level, const Translator& tr) {
    std::string out = TextFormat::fill(tr.t("Nivelul %d"), {level});
    if (level >= static_cast<int>(LEVEL_XP.size())) return out + tr.t("   (maxim)");
    // The entry at index level is the goal for the next level: level 3 reads LEVEL_XP[3]. Levels
    // below 1 are treated as 1, and the return above keeps the index inside the table at the top
    // end.
    const int64_t next = LEVEL_XP[static_cast<size_t>(std::max(1, level))];
    return out + TextFormat::fill(tr.t("   %d / %d XP"), {static_cast<long long>(xp), static_cast<long long>(next)});
}
