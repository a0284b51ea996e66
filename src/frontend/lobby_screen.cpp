/*
 * Runs the lobby screen: it builds the labels, opens or joins sessions and keeps the shown text in
 * step with the network state. On entering the tree it creates the labels, the online room flow
 * and the network callbacks, then picks the first stage from the session or the start switches.
 * After that each frame goes either to the key handlers or to the automatic test step, while a
 * dedicated server does neither. Stage changes and network callbacks all end in _refresh, which
 * gathers the facts, lets LobbyText build the texts and writes them to the labels.
 */
#include "frontend/lobby_screen.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/label.h"
#include "frontend/logo.h"
#include "frontend/menu_sky.h"
#include "frontend/room_flow.h"
#include "engine/ui/translator.h"
#include "net/net.h"
#include "round/brains/input_setup.h"
#include "round/services/keys.h"
#include "round/services/sfx.h"
#include "round/show/roster_tables.h"
#include "round/show/show.h"
#include "switches/game_switches.h"

namespace {

constexpr glm::vec4 TEXT_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 SELECTED_COLOR{1.0f, 0.85f, 0.3f, 1.0f};
constexpr glm::vec4 SHADOW{0.0f, 0.0f, 0.0f, 0.6f};
// The eight rows start at 170 and step by 30, so the last one covers 380 to 406 and stays above
// the hint line at 440.
constexpr float ROW_Y = 170.0f;
constexpr float ROW_STEP = 30.0f;

Label* add_line(Node& layer, std::string name, glm::vec2 pos, glm::vec2 size) {
    auto* label = layer.make_child<Label>(std::string(), std::move(name));
    label->set_position(pos);
    label->set_size(size);
    label->set_align(HAlign::CENTER, VAlign::CENTER);
    label->set_shadow_color(SHADOW);
    label->set_shadow_offset({1.0f, 1.0f});
    // Every text arrives translated; names must not be looked up.
    label->set_translated(false);
    return label;
}

}  // namespace

// Services holds references to the input, show, net, os and translator, so these must outlive the
// screen.
LobbyScreen::LobbyScreen(Services services) : Node("lobby"), _svc(std::move(services)) {}

// Both callbacks capture this screen, so they must be disconnected before it is gone.
LobbyScreen::~LobbyScreen() {
    _svc.net.disconnect_lobby_changed(_lobby_handle);
    _svc.net.disconnect_hosts_changed(_hosts_handle);
}

void LobbyScreen::enter_tree() {
    setup_input_map(_svc.input);
    _build_ui();
    RoomFlow::Hooks hooks;
    hooks.info = [this](std::string code) {
        _wait_info = LobbyText::fill(_t("Camera %s pornește..."), {code});
        _refresh();
    };
    hooks.ready = [this](std::string code) {
        // The player may have gone back while the room was starting; a late answer must not pull
        // them into it.
        if (_stage != LobbyStage::ONLINE_WAIT) return;
        if (_svc.net.join_ws(code) != NetOpen::OK) return _online_fail(_t("Nu ma pot conecta la camera."));
        zlog::console("NET online, camera " + code);
        _set_stage(LobbyStage::JOINED);
    };
    hooks.fail = [this](std::string text) {
        if (_stage == LobbyStage::ONLINE_WAIT) _online_fail(text);
    };
    // Delayed work needs the scene tree's timer; when the screen is in no tree, the work is
    // dropped.
    hooks.after = [this](double seconds, std::function<void()> work) {
        if (SceneTree* t = tree()) t->create_timer(seconds, std::move(work));
    };
    hooks.translate = [this](std::string_view text) { return _t(text); };
    _flow = std::make_unique<RoomFlow>(_svc.net.http(), _svc.net.server_url, std::move(hooks));
    _lobby_handle = _svc.net.connect_lobby_changed([this] { _refresh(); });
    _hosts_handle = _svc.net.connect_hosts_changed([this] { _refresh(); });
    // A session that is already open is picked up again: a host returns to HOSTING, a client to
    // JOINED, and only without a session does the choice appear.
    _stage = _svc.net.is_host() ? LobbyStage::HOSTING : _svc.net.is_client() ? LobbyStage::JOINED : LobbyStage::CHOOSE;
    // When the session is already dedicated, only the frame cap and the stage are set again.
    // Opening the port belongs to the first start, in the next branch.
    if (_svc.net.dedicated) {
        if (_svc.cap_fps) _svc.cap_fps(DEDICATED_FPS);
        _stage = LobbyStage::HOSTING;
    } else if (GameSwitches::of(_svc.os).dedicated) {
        _dedicated_start();
    } else if (_svc.show.autotest()) {
        _autotest_start();
    }
    // The branches above may assign _stage directly, without _set_stage, so the labels are filled
    // here.
    _refresh();
}

void LobbyScreen::_build_ui() {
    MenuSky::add_to(*this);
    auto* layer = make_child<CanvasLayer>(0, "lobby_layer");
    if (_svc.fonts) layer->make_child<Logo>()->setup(*_svc.fonts, LOGO_PX);
    add_line(*layer, "title", {0.0f, 50.0f}, {640.0f, 50.0f})->set_text(_t("JOC IN RETEA"));
    _info_label = add_line(*layer, "info", {20.0f, 100.0f}, {600.0f, 66.0f});
    // The row labels are made once and reused; _refresh blanks those that have no row.
    for (size_t i = 0; i < ROW_LINES; ++i) {
        const glm::vec2 at{100.0f, ROW_Y + ROW_STEP * static_cast<float>(i)};
        _lines.push_back(add_line(*layer, "row", at, {440.0f, 26.0f}));
    }
    _hint_label = add_line(*layer, "hint", {0.0f, 440.0f}, {640.0f, 24.0f});
    if (_svc.touch_on) _build_touch(*layer);
}

// Opens the room with the port and code from the switches, or the defaults where they are not
// given. If the port cannot be opened the process quits with code 1, since there is no player to
// choose again.
void LobbyScreen::_dedicated_start() {
    const GameSwitches& sw = GameSwitches::of(_svc.os);
    const int port = sw.ws_port.value_or(DEFAULT_WS_PORT);
    const std::string code = sw.code.value_or(std::string(DEFAULT_CODE));
    if (_svc.cap_fps) _svc.cap_fps(DEDICATED_FPS);
    if (_svc.net.host_ws(port, code) != NetOpen::OK) {
        zlog::console("ZIBO dedicat: nu pot asculta pe " + std::to_string(port));
        if (SceneTree* t = tree()) t->quit(1);
        return;
    }
    zlog::console("ZIBO dedicat gata, camera " + code + " port " + std::to_string(port));
    _stage = LobbyStage::HOSTING;
}

// Prepares the kind of start that _auto_tick uses later, then enters a session. Cup wins over
// party, and show is the default; a cup without bots becomes "cup:faraboti".
void LobbyScreen::_autotest_start() {
    const GameSwitches& sw = GameSwitches::of(_svc.os);
    std::string kind = sw.cup ? "cup" : sw.party ? "party" : "show";
    if (sw.faraboti) {
        _svc.show.set_no_bots(true);
        kind += ":faraboti";
    }
    _auto_start = kind;
    if (sw.clients) _want_clients = *sw.clients;
    // One way in: a new room, else a room's code, else a LAN host, else hosting.
    if (sw.online_new) {
        _online_new();
    } else if (sw.online_code) {
        _online_join(*sw.online_code);
    } else if (sw.join) {
        _join(*sw.join);
    } else if (sw.host) {
        _host();
    }
}

// Polled each frame of an automatic test until enough players are seated. A room's leader sends a
// request, while a playing host starts the round itself.
void LobbyScreen::_auto_tick() {
    Net& net = _svc.net;
    if (_auto_done) return;
    const auto seated = static_cast<int>(net.players().size());
    if (net.is_leader() && !_auto_start.empty() && seated >= _want_clients) {
        net.request_start(_auto_start);
        // The empty string marks the request as sent, so it is not repeated each frame.
        _auto_start.clear();
    }
    // The host counts itself on top of the clients: with _want_clients at 1 it waits for two
    // seated players, while a leader asks as soon as one is seated.
    if (net.is_host() && !net.dedicated && seated >= 1 + _want_clients) {
        _auto_done = true;
        // Cuts the suffix, so "cup:faraboti" gives "cup"; with no colon the whole string stays.
        // The host can drop it because _autotest_start has already set the bot switch on the show.
        const std::string mode = _auto_start.substr(0, _auto_start.find(':'));
        if (mode == "cup") {
            _svc.show.new_cup();
        } else if (mode == "party") {
            _svc.show.new_party();
        } else {
            _svc.show.new_show();
        }
    }
}

// Copies everything the texts depend on, so LobbyText needs neither the session nor the screen.
LobbyText::Facts LobbyScreen::_facts() const {
    const Net& net = _svc.net;
    LobbyText::Facts f;
    f.stage = _stage;
    f.last_msg = net.last_msg;
    f.digits = _digits;
    f.dpos = _dpos;
    f.local_ip = net.local_ip();
    f.room_code = net.room_code;
    f.dedicated = net.dedicated;
    f.online = net.online();
    f.leader = net.is_leader();
    f.no_bots = _svc.show.no_bots();
    f.my_id = net.my_id();
    f.players = net.players();
    for (const auto& [peer, p] : net.profiles()) f.profiles.emplace_back(peer, p);
    for (const FoundHost& h : net.hosts()) f.hosts.push_back({h.address, h.players});
    f.wait_info = _wait_info;
    return f;
}

// Rebuilds all texts from the current facts, so it can be called after any change. It also
// replaces _info, which wipes an error that _host or _join had put there.
void LobbyScreen::_refresh() {
    _shown = LobbyText::build(_facts(), [this](std::string_view text) { return _t(text); });
    const int rows = static_cast<int>(_shown.rows.size());
    // The list may have shrunk since the last build: selection 2 with one row left becomes 0. The
    // inner max keeps the upper bound at 0 when there are no rows.
    _sel = std::clamp(_sel, 0, std::max(0, rows - 1));
    _info = _shown.info;
    const auto platform = Keys::platform(_svc.os, _svc.input, _svc.touch_on);
    _hint = Keys::t(_shown.hint, platform, _svc.tr);
    if (_svc.touch_on) _touch_refresh();
    if (_info_label) _info_label->set_text(_info);
    if (_hint_label) _hint_label->set_text(_hint);
    // Only these two stages have rows to choose from; player rows and the code row get no marker.
    const bool marks = _stage == LobbyStage::CHOOSE || _stage == LobbyStage::SEARCHING;
    for (size_t i = 0; i < _lines.size(); ++i) {
        Label* l = _lines[i];
        if (_stage == LobbyStage::ONLINE_WAIT || i >= _shown.rows.size()) {
            l->set_text("");
            continue;
        }
        const bool sel = marks && static_cast<int>(i) == _sel;
        l->set_text(sel ? LobbyText::marked(_shown.rows[i].text) : _shown.rows[i].text);
        l->set_color(sel ? SELECTED_COLOR : TEXT_COLOR);
    }
}

std::string LobbyScreen::_t(std::string_view text) const { return _svc.tr.t(text); }

std::string LobbyScreen::line(size_t i) const { return i < _lines.size() ? _lines[i]->text() : std::string(); }

void LobbyScreen::_set_stage(LobbyStage stage) {
    _stage = stage;
    _refresh();
}

void LobbyScreen::_play(std::string_view name) {
    if (_svc.sfx) _svc.sfx->play(name, 0.0f, 1.0f);
}

// An action missing from the input map counts as not pressed and is never asked for.
bool LobbyScreen::_pressed(std::string_view action) const {
    return _svc.input.has_action(action) && _svc.input.is_just_pressed(action);
}

// The dedicated check comes first, so a room server reads no keys and takes no automatic test step
// even in a test run.
void LobbyScreen::process(double /*delta*/) {
    if (_svc.net.dedicated) return;
    if (_svc.show.autotest()) {
        _auto_tick();
        return;
    }
    _keys();
}

void LobbyScreen::_host() {
    if (_svc.net.host() != NetOpen::OK) {
        // The refresh comes before the error text because it resets _info. The error then stays
        // until the next refresh, and the stage does not change.
        _refresh();
        _info = LobbyText::fill(_t("Nu pot crea jocul (portul %d e ocupat?)"), {std::to_string(Net::PORT)});
        if (_info_label) _info_label->set_text(_info);
        return;
    }
    zlog::console("NET host pe " + _svc.net.local_ip() + ":" + std::to_string(Net::PORT));
    _set_stage(LobbyStage::HOSTING);
}

void LobbyScreen::_join(const std::string& address) {
    _svc.net.listen_hosts(false);
    if (_svc.net.join(address) != NetOpen::OK) {
        _refresh();
        _info = LobbyText::fill(_t("Nu ma pot conecta la %s"), {address});
        if (_info_label) _info_label->set_text(_info);
        return;
    }
    zlog::console("NET conectare la " + address);
    // The player list may still be empty at this point; JOINED shows a connecting text until it
    // fills.
    _set_stage(LobbyStage::JOINED);
}

// Joins the mode and the bot choice into one string, in the form _autotest_start also builds:
// "party" with bots off gives "party:faraboti".
std::string LobbyScreen::_start_kind(std::string_view mode) const {
    return std::string(mode) + (_svc.show.no_bots() ? ":faraboti" : "");
}
