/*
 * Builds the lobby's touch buttons and turns taps into lobby changes or action names.
 * _build_touch() creates the buttons hidden and fills _pad and _starts, _touch_refresh() shows the
 * ones that fit the current stage, and tapped() finds what was hit. The code digits and the
 * selected row are changed here directly, while confirming, starting and switching team go out
 * through _pulse().
 */
#include <algorithm>
#include <array>

#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "frontend/lobby_screen.h"
#include "net/net.h"
#include "round/services/touch.h"

// The lobby's touch controls: the code keypad, the start buttons and taps on the row lines.

namespace {

constexpr glm::vec4 KEY_FILL{0.1f, 0.15f, 0.3f, 0.75f};
constexpr glm::vec4 KEY_BORDER{1.0f, 1.0f, 1.0f, 0.6f};
constexpr glm::vec2 PAD_KEY{62.0f, 44.0f};
constexpr float PAD_GAP = 6.0f;
constexpr float PAD_Y = 206.0f;  // under the code's own row
constexpr glm::vec2 START_KEY{140.0f, 28.0f};
constexpr float START_Y = 410.0f;  // under the eighth row, above the hint
constexpr float START_GAP = 10.0f;

// Laid out three to a row. _pad_tap() compares "<-" and "OK" as text and reads the first character
// of the others as a digit, so a label changed here must be changed there too.
constexpr std::array<std::string_view, 12> PAD_LABELS = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "<-", "0", "OK"};

struct Start {
    std::string_view label;
    std::string_view action;
};
// The label is translated when the button is built; the action goes to _pulse() as it stands.
constexpr std::array<Start, 4> STARTS = {{{"SHOW", "restart"},
                                          {"TURNEU", "push"},
                                          {"PETRECERE", "dive"},
                                          {"BOTI DA / NU", "move_back"}}};

Panel* add_key(Node& layer, glm::vec2 at, glm::vec2 size, const std::string& text) {
    auto* panel = layer.make_child<Panel>("touch_key");
    panel->set_position(at);
    panel->set_size(size);
    panel->set_corner_radius(8.0f);
    panel->set_fill_color(KEY_FILL);
    panel->set_border_color(KEY_BORDER);
    panel->set_border_width(1.5f);
    auto* label = panel->make_child<Label>(text, "touch_key_text");
    label->set_size(size);
    label->set_align(HAlign::CENTER, VAlign::CENTER);
    // The text arrives already translated, or is a keypad label to be shown as it is.
    label->set_translated(false);
    panel->set_visible(false);
    return panel;
}

}  // namespace

void LobbyScreen::_build_touch(Node& layer) {
    // Centres three columns on a width of 640: 640 - 186 - 12 leaves 442, so the pad starts at x =
    // 221. Key 10, the "0", is in column 1 of row 3 and lands at 289, 356.
    const float pad_x = (640.0f - 3.0f * PAD_KEY.x - 2.0f * PAD_GAP) * 0.5f;
    for (size_t k = 0; k < PAD_LABELS.size(); ++k) {
        const glm::vec2 at{pad_x + static_cast<float>(k % 3) * (PAD_KEY.x + PAD_GAP),
                           PAD_Y + static_cast<float>(k / 3) * (PAD_KEY.y + PAD_GAP)};
        const std::string label(PAD_LABELS[k]);
        // The action stays empty because _pad_tap() goes by the label.
        _pad.push_back({label, "", add_key(layer, at, PAD_KEY, label)});
    }
    const float starts_x = (640.0f - 4.0f * START_KEY.x - 3.0f * START_GAP) * 0.5f;
    for (size_t k = 0; k < STARTS.size(); ++k) {
        const glm::vec2 at{starts_x + static_cast<float>(k) * (START_KEY.x + START_GAP), START_Y};
        const std::string label = _t(STARTS[k].label);
        _starts.push_back({label, std::string(STARTS[k].action), add_key(layer, at, START_KEY, label)});
    }
}

void LobbyScreen::_touch_refresh() {
    const Net& net = _svc.net;
    // The start buttons belong to the host while hosting and to the leader among joined players;
    // with net.dedicated set they stay hidden for both.
    const bool lan_host = _stage == LobbyStage::HOSTING && net.is_host() && !net.dedicated;
    const bool leader = _stage == LobbyStage::JOINED && net.is_leader() && !net.dedicated;
    for (const TouchKey& k : _pad) k.button->set_visible(_stage == LobbyStage::CODE);
    for (const TouchKey& k : _starts) k.button->set_visible(lan_host || leader);
    switch (_stage) {
        case LobbyStage::CODE: _hint = _t("Atinge cifrele, apoi OK    MENIU = inapoi"); break;
        case LobbyStage::CHOOSE:
        case LobbyStage::SEARCHING: _hint = _t("Atinge o optiune    MENIU = inapoi"); break;
        case LobbyStage::HOSTING:
        case LobbyStage::JOINED: _hint = _t("Atinge numele tau = schimbi echipa    MENIU = iesi"); break;
        case LobbyStage::ONLINE_WAIT: break;  // the pad hint, rewritten for touch
    }
}

void LobbyScreen::_pulse(std::string_view action) {
    if (_svc.pulse) _svc.pulse(action);
}

void LobbyScreen::_pad_tap(const TouchKey& key) {
    _play("tick");
    // _dpos indexes _digits below, so it is brought into 0..3 first.
    _dpos = std::clamp(_dpos, 0, 3);
    if (key.label == "OK") {
        _pulse("jump");  // the code keys take it as the confirmation
    } else if (key.label == "<-") {
        // One place back, with 0 wrapping round: (0 + 3) % 4 = 3.
        _dpos = (_dpos + 3) % 4;
        _digits[static_cast<size_t>(_dpos)] = 0;
    } else {
        _digits[static_cast<size_t>(_dpos)] = key.label[0] - '0';
        // The position stops at 3, so a further digit overwrites the last one.
        _dpos = std::min(_dpos + 1, 3);
    }
    _refresh();
}

void LobbyScreen::tapped(glm::vec2 pos) {
    if (!_svc.touch_on || !is_inside_tree()) return;
    if (_stage == LobbyStage::CODE) {
        for (const TouchKey& k : _pad) {
            if (Touch::hit(k.button, pos)) return _pad_tap(k);
        }
        // A tap beside the keypad ends here and never reaches the start buttons or the rows.
        return;
    }
    for (const TouchKey& k : _starts) {
        if (Touch::hit(k.button, pos)) return _pulse(k.action);
    }
    // The smaller count keeps the index valid in both lists.
    const size_t rows = std::min(_shown.rows.size(), _lines.size());
    for (size_t i = 0; i < rows; ++i) {
        if (!Touch::hit(_lines[i], pos)) continue;
        if (_stage == LobbyStage::CHOOSE || _stage == LobbyStage::SEARCHING) {
            // Set before the pulse, so that the confirmation finds this row selected.
            _sel = static_cast<int>(i);
            _refresh();
            _pulse("jump");  // one tap selects and confirms
        } else if (_stage == LobbyStage::HOSTING || _stage == LobbyStage::JOINED) {
            _pulse("move_right");
        }
        return;
    }
}
