// The lobby's keys, stage by stage, and the starts of the online room flow.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "frontend/lobby_screen.h"
#include "frontend/room_flow.h"
#include "engine/ui/translator.h"
#include "net/net.h"
#include "round/show/roster_tables.h"
#include "round/show/show.h"

// Runs once a frame from process, and the first handler that takes a key ends the frame. CODE must
// come first, because there the arrows, "menu" and "jump" edit or send the code. The team, bot and
// leader handlers come before the selection and _confirm, so a key they use is not read twice.
void LobbyScreen::_keys() {
    if (_stage == LobbyStage::CODE) {
        (void)_code_keys();
        return;
    }
    if (_pressed("menu")) {
        _play("tick");
        _menu();
        return;
    }
    // _leader_keys returns true for a room's leader even with no key down, so the lines below
    // never run for a leader.
    if (_team_keys() || _bot_keys() || _leader_keys()) return;
    const bool in_host = _stage == LobbyStage::HOSTING && _svc.net.is_host() && !_svc.net.dedicated;
    // After a move of the selection the confirming keys are still read.
    (void)_select_keys();
    if (in_host && _pressed("push")) {
        _play("select");
        _svc.show.new_cup();
        return;
    }
    if (in_host && _pressed("dive")) {
        _play("select");
        _svc.show.new_party();
        return;
    }
    if (_pressed("jump") || _pressed("restart")) _confirm();
}

// Goes one step back from the current stage. CODE does nothing here because _code_keys takes
// "menu" itself.
void LobbyScreen::_menu() {
    switch (_stage) {
        case LobbyStage::ONLINE_WAIT:
            if (_flow) _flow->cancel();
            _set_stage(LobbyStage::CHOOSE);
            break;
        case LobbyStage::SEARCHING:
            _svc.net.listen_hosts(false);
            _set_stage(LobbyStage::CHOOSE);
            break;
        case LobbyStage::CHOOSE: _svc.show.to_menu(); break;
        case LobbyStage::HOSTING:
        case LobbyStage::JOINED:
            _svc.net.close();
            // CHOOSE shows last_msg in place of its own info text, so a message left from the room
            // would stay on screen there.
            _svc.net.last_msg.clear();
            _set_stage(LobbyStage::CHOOSE);
            break;
        case LobbyStage::CODE: break;
    }
}

// Handles one key a frame, in the order of the branches, and returns whether a key was used.
bool LobbyScreen::_code_keys() {
    if (_pressed("menu")) {
        _play("tick");
        _set_stage(LobbyStage::CHOOSE);
        return true;
    }
    int& d = _digits[static_cast<size_t>(_dpos)];
    if (_pressed("move_left")) {
        // Adding 3 modulo 4 steps left without going negative: from 0 it gives 3.
        _dpos = (_dpos + 3) % 4;
    } else if (_pressed("move_right")) {
        _dpos = (_dpos + 1) % 4;
    } else if (_pressed("move_fwd")) {
        d = (d + 1) % 10;
    } else if (_pressed("move_back")) {
        // Adding 9 modulo 10 counts down by one, so 0 becomes 9.
        d = (d + 9) % 10;
    } else if (_pressed("jump") || _pressed("restart")) {
        _play("select");
        std::string code;
        // The digits stay in 0..9, so each maps to one character and leading zeros are kept: 0, 4,
        // 7, 1 gives "0471".
        for (int digit : _digits) code += static_cast<char>('0' + digit);
        _online_join(code);
        return true;
    } else {
        return false;
    }
    _play("tick");
    _refresh();
    return true;
}

// Left and right change the team only once players are listed; a joined screen that is still
// connecting ignores them.
bool LobbyScreen::_team_keys() {
    const bool staged = _stage == LobbyStage::HOSTING || _stage == LobbyStage::JOINED;
    if (!staged || _svc.net.players().empty()) return false;
    const bool right = _pressed("move_right");
    if (!right && !_pressed("move_left")) return false;
    Profile& p = _svc.show.profile();
    // The 3 added keeps the sum from going negative: left from 0 gives (0 - 1 + 3) % 3 = 2, and
    // right from 2 gives 6 % 3 = 0.
    p.my_team = (p.my_team + (right ? 1 : -1) + 3) % 3;
    (void)_svc.show.save_profile(p.my_name, p.my_color);
    _svc.net.send_team(p.my_team);
    _play("tick");
    _svc.net.last_msg = _t("Echipa ta: ") + _t(TEAM_PREF[static_cast<size_t>(p.my_team)]);
    _refresh();
    return true;
}

// Up and down both flip the same switch. Only a playing host or the leader of a joined room may do
// so.
bool LobbyScreen::_bot_keys() {
    const Net& net = _svc.net;
    const bool may = (_stage == LobbyStage::HOSTING && net.is_host() && !net.dedicated) ||
                     (_stage == LobbyStage::JOINED && net.is_leader());
    if (!may || (!_pressed("move_fwd") && !_pressed("move_back"))) return false;
    // _start_kind reads this flag later, so a leader's start request carries the choice.
    _svc.show.set_no_bots(!_svc.show.no_bots());
    _play("tick");
    _svc.net.last_msg = _t("Boti: ") + _t(_svc.show.no_bots() ? "NU (doar voi)" : "DA (locurile libere)");
    _refresh();
    return true;
}

// A leader does not start the round here but asks for it over the network. With several keys down
// in one frame "push" wins, then "dive".
bool LobbyScreen::_leader_keys() {
    if (_stage != LobbyStage::JOINED || !_svc.net.is_leader()) return false;
    std::string_view mode;
    if (_pressed("push")) {
        mode = "cup";
    } else if (_pressed("dive")) {
        mode = "party";
    } else if (_pressed("restart") || _pressed("jump")) {
        mode = "show";
    }
    if (!mode.empty()) {
        _play("select");
        _svc.net.request_start(_start_kind(mode));
    }
    return true;
}

// Moves the selection through the rows of the last _refresh, wrapping at both ends. If both keys
// come in one frame, "move_fwd" wins.
bool LobbyScreen::_select_keys() {
    if (_stage != LobbyStage::CHOOSE && _stage != LobbyStage::SEARCHING) return false;
    const int n = static_cast<int>(_shown.rows.size());
    if (n == 0) return false;
    int by = 0;
    if (_pressed("move_back")) by = 1;
    if (_pressed("move_fwd")) by = -1;
    if (by == 0) return false;
    // The second modulo repairs the negative remainder C++ gives: with 5 rows, up from 0 is (-1 %
    // 5 + 5) % 5 = 4.
    _sel = ((_sel + by) % n + n) % n;
    _play("tick");
    _refresh();
    return true;
}

void LobbyScreen::_confirm() {
    if (_stage == LobbyStage::CHOOSE) {
        if (_sel < 0 || static_cast<size_t>(_sel) >= _shown.rows.size()) return;
        _play("select");
        const std::string id = _shown.rows[static_cast<size_t>(_sel)].id;
        if (id == "host") {
            _host();
        } else if (id == "search") {
            // The selection still points at the "search" row, and _refresh only clamps it, so
            // without this the host list would not start at its first entry.
            _sel = 0;
            _svc.net.listen_hosts(true);
            _set_stage(LobbyStage::SEARCHING);
        } else if (id == "online_new") {
            _svc.net.last_msg.clear();
            _online_new();
        } else if (id == "online_code") {
            _svc.net.last_msg.clear();
            // Only the cursor goes back to the start; the digits of an earlier entry stay.
            _dpos = 0;
            _set_stage(LobbyStage::CODE);
        } else if (id == "back") {
            _svc.show.to_menu();
        }
    } else if (_stage == LobbyStage::SEARCHING) {
        if (_sel < 0 || static_cast<size_t>(_sel) >= _shown.rows.size()) return;
        _play("select");
        _join(_shown.rows[static_cast<size_t>(_sel)].id);
    } else if (_stage == LobbyStage::HOSTING && _svc.net.is_host() && !_svc.net.dedicated) {
        _play("select");
        _svc.show.new_show();
    }
}

// The order matters: _set_stage draws _wait_info, so the text is set first, and the flow's ready
// and fail hooks are ignored outside ONLINE_WAIT, so the stage is set before the flow starts.
void LobbyScreen::_online_new() {
    _wait_info = _t("Creez camera pe server...");
    _set_stage(LobbyStage::ONLINE_WAIT);
    if (_flow) _flow->create();
}

void LobbyScreen::_online_join(const std::string& code) {
    _wait_info = LobbyText::fill(_t("Caut camera %s..."), {code});
    _set_stage(LobbyStage::ONLINE_WAIT);
    if (_flow) _flow->join(code);
}

// Ends a failed online attempt, whether the flow failed or the room connection did. The text goes
// into last_msg before the stage changes, because CHOOSE shows it as its info line. An automatic
// test quits with code 1 instead of waiting for a player.
void LobbyScreen::_online_fail(std::string_view text) {
    if (_flow) _flow->cancel();
    zlog::console("NET online: " + std::string(text));
    _svc.net.last_msg = std::string(text);
    if (_svc.show.autotest()) {
        if (SceneTree* t = tree()) t->quit(1);
        return;
    }
    _set_stage(LobbyStage::CHOOSE);
}
