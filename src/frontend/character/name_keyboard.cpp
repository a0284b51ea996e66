/*
 * Turns one frame of button presses into a highlight move, an edit or a confirmation of the name.
 * The key under the highlight is looked up from the grid, and the edits work on a NameEdit that
 * the caller passes in, so this class keeps only the highlight and the sound callback.
 */
#include "frontend/character/name_keyboard.h"

#include <algorithm>

#include "engine/ui/translator.h"

namespace {

constexpr std::array<NameKeyboard::Special, 3> SPECIALS = {NameKeyboard::Special::SPACE, NameKeyboard::Special::DEL,
                                                           NameKeyboard::Special::OK};
// Indexed by the Special value minus one, so the order must follow the enum.
constexpr std::array<std::string_view, 3> SPECIAL_LABELS = {"_", "<-", "OK"};

// The second modulo handles negative input: -1 with 13 columns gives 12.
int wrap(int v, int n) { return ((v % n) + n) % n; }

}  // namespace

NameKeyboard::KeyValue NameKeyboard::_key_value(int x, int y) {
    const std::string_view row = KEYS[static_cast<size_t>(wrap(y, KEY_ROWS))];
    x = wrap(x, KEY_COLS);
    if (static_cast<size_t>(x) < row.size()) return {row[static_cast<size_t>(x)], Special::NONE};
    // Special keys fill the columns a short row leaves free: the ten digits end at column 9, so
    // 10, 11 and 12 are SPACE, DEL and OK.
    const size_t k = static_cast<size_t>(x) - row.size();
    return {0, k < SPECIALS.size() ? SPECIALS[k] : Special::NONE};
}

std::string NameKeyboard::label(int x, int y) {
    const KeyValue v = _key_value(x, y);
    if (v.special == Special::NONE) return v.ch ? std::string(1, v.ch) : std::string();
    return std::string(SPECIAL_LABELS[static_cast<size_t>(v.special) - 1]);
}

void NameKeyboard::set_highlight(int x, int y) {
    kx = wrap(x, KEY_COLS);
    ky = wrap(y, KEY_ROWS);
}

bool NameKeyboard::_insert(NameEdit& e, char ch) {
    if (e.chars.size() >= MAX_NAME) return false;
    // The caller can change the characters freely, so a cursor past the end is pulled back before
    // it is used as an iterator offset.
    e.cursor = std::min(e.cursor, e.chars.size());
    e.chars.insert(e.chars.begin() + static_cast<std::ptrdiff_t>(e.cursor), ch);
    ++e.cursor;
    _sound("tick");
    return true;
}

void NameKeyboard::_delete(NameEdit& e) {
    e.cursor = std::min(e.cursor, e.chars.size());
    if (e.cursor > 0) {
        e.chars.erase(e.chars.begin() + static_cast<std::ptrdiff_t>(e.cursor - 1));
        --e.cursor;
    } else if (!e.chars.empty()) {
        // With the cursor at the front there is nothing before it, so the first character goes
        // instead.
        e.chars.erase(e.chars.begin());
    }
    _sound("pop");
}

void NameKeyboard::trim(NameEdit& e) {
    while (!e.chars.empty() && e.chars.back() == ' ') e.chars.pop_back();
    const auto first = std::find_if(e.chars.begin(), e.chars.end(), [](char c) { return c != ' '; });
    e.chars.erase(e.chars.begin(), first);
    e.cursor = e.chars.size();
}

NameKeyboard::Outcome NameKeyboard::handle(const Presses& p, NameEdit& e) {
    const int mx = (p.right ? 1 : 0) - (p.left ? 1 : 0);
    const int my = (p.back ? 1 : 0) - (p.fwd ? 1 : 0);
    // A move ends the frame: buttons pressed together with it are ignored. Opposite directions
    // cancel out and let the buttons through.
    if (mx != 0 || my != 0) {
        set_highlight(kx + mx, ky + my);
        _sound("tick");
        return Outcome::MOVED;
    }
    bool confirm = p.restart || p.menu;
    Outcome out = Outcome::NONE;
    if (p.jump) {
        const KeyValue v = _key_value(kx, ky);
        switch (v.special) {
            case Special::NONE: out = _insert(e, v.ch) ? Outcome::EDITED : Outcome::NONE; break;
            case Special::SPACE:
                // A name cannot begin with a typed space.
                if (!e.chars.empty() && _insert(e, ' ')) out = Outcome::EDITED;
                break;
            case Special::DEL:
                _delete(e);
                out = Outcome::EDITED;
                break;
            case Special::OK: confirm = true; break;
        }
    } else if (p.dive) {
        _delete(e);
        out = Outcome::EDITED;
    }
    // Restart and menu confirm after any jump or dive edit of the same frame has been applied.
    if (!confirm) return out;
    trim(e);
    _sound("select");
    return Outcome::CONFIRMED;
}

std::string NameKeyboard::_name_text(const NameEdit& e, double blink, const Translator& tr) {
    const std::string mark = blink < BLINK / 2.0 ? "[_]" : " _ ";
    return tr.t("Nume:  ") + e.text() + mark;
}
