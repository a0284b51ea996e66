#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "round/profile/name_filter.h"

class Translator;

// The name being edited and its insertion point.
struct NameEdit {
    std::vector<char> chars;
    size_t cursor = 0;

    [[nodiscard]] std::string text() const { return std::string(chars.begin(), chars.end()); }
};

// The on-screen name keyboard's rules: 13 × 3 keys, the highlight that wraps at every edge, typing,
// deleting and confirming. The character screen owns the name and draws the panel.
class NameKeyboard {
public:
    static constexpr std::array<std::string_view, 3> KEYS = {"ABCDEFGHIJKLM", "NOPQRSTUVWXYZ", "0123456789"};
    static constexpr int KEY_COLS = 13;
    static constexpr int KEY_ROWS = 3;
    static constexpr std::string_view CHARS = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // The show's name limit (POSIX takes the name NAME_MAX for a macro).
    static constexpr size_t MAX_NAME = NameFilter::NAME_CHARS;
    static constexpr double BLINK = 0.8;

    enum class Special { NONE, SPACE, DEL, OK };
    struct KeyValue {
        char ch = 0;
        Special special = Special::NONE;
    };
    // The actions that became pressed this frame.
    struct Presses {
        bool left = false, right = false, fwd = false, back = false;
        bool jump = false, dive = false, restart = false, menu = false;
    };
    enum class Outcome { NONE, MOVED, EDITED, CONFIRMED };

    // Sounds go here ("tick", "pop", "select").
    explicit NameKeyboard(std::function<void(std::string_view)> play = {}) : _play(std::move(play)) {}

    [[nodiscard]] static KeyValue _key_value(int x, int y);
    [[nodiscard]] static std::string label(int x, int y);
    [[nodiscard]] static bool is_name_char(char c) { return c != 0 && CHARS.find(c) != std::string_view::npos; }

    // One frame of the keyboard's controls; on CONFIRMED the name has been trimmed.
    Outcome handle(const Presses& p, NameEdit& e);
    // False (and silent) when the name is full.
    bool _insert(NameEdit& e, char ch);
    void _delete(NameEdit& e);
    // "Nume:  " with the characters and the blinking cursor mark.
    [[nodiscard]] static std::string _name_text(const NameEdit& e, double blink, const Translator& tr);
    // Blanks off both ends, the cursor at the end.
    static void trim(NameEdit& e);

    int kx = 0;
    int ky = 0;
    void set_highlight(int x, int y);

private:
    void _sound(std::string_view name) const {
        if (_play) _play(name);
    }

    std::function<void(std::string_view)> _play;
};
