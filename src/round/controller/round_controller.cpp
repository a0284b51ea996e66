/*
 * Starts a round and runs its per-frame work. Entering the tree triggers a fixed chain of start-up
 * steps, each logged by name, which seeds the random source, creates and builds the level, spawns
 * the racers and then sets up the display. The steps share the level pointer and the network
 * roles, so their order matters, and the level steps skip their work when no level could be made.
 * Afterwards each frame goes to the plugged-in services, with the round state choosing between
 * results and display, and ends with the keys. Ranking, round end and music choice are left to
 * RoundRules.
 */
#include "round/controller/round_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "round/brains/input_setup.h"
#include "round/controller/detail_cull.h"
#include "round/controller/racer_checks.h"
#include "round/controller/round_rules.h"
#include "round/level/level_base.h"
#include "round/level/level_registry.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"
#include "round/services/session.h"
#include "round/services/sound_sink.h"
#include "round/show/level_table.h"
#include "round/show/round_plan.h"
#include "switches/game_switches.h"

namespace {

constexpr int DEDICATED_FPS = 30;

}  // namespace

Main::Main(RoundServices services) : Node3D("Main"), _svc(std::move(services)) {
    _checks = std::make_unique<RacerChecks>(*this);
    _cull = std::make_unique<DetailCull>();
}

Main::~Main() = default;

// The flag is set before the start-up runs, so entering the tree again neither builds a second
// level nor spawns the racers twice.
void Main::enter_tree() {
    if (_started) return;
    _started = true;
    _start();
}

// The log keeps views, not copies, so a name must outlive the controller; the string literals
// passed here do.
void Main::_step(std::string_view name) { _startup_log.push_back(name); }

// Every peer runs steps 9 to 16 in this order, so that all build the same level and list the same
// synchronised nodes.
void Main::_start() {
    _reseed_from_clock();
    _copy_autotest();
    _cap_dedicated_fps();
    _ensure_roster();
    _ensure_input_map();
    _make_textures();
    _restore_music_volume();
    _take_net_roles();
    _create_level();
    _seed_level();
    _build_level();
    _add_extras();
    _enhance_level();
    _start_music();
    _reseed_after_build();
    _collect_net_nodes();
    _set_q();
    _spawn_racers();
    _build_display();
    _prepare_switches();
    _send_client_ready();
}

void Main::_reseed_from_clock() {
    _step("reseed");
    _svc.rng->randomize(*_svc.clock);
}

void Main::_copy_autotest() {
    _step("autotest");
    _autotest = _svc.plan->autotest();
}

void Main::_cap_dedicated_fps() {
    _step("cap_fps");
    if (_svc.net->is_dedicated() && _svc.cap_fps) _svc.cap_fps(DEDICATED_FPS);
}

void Main::_ensure_roster() {
    _step("roster");
    // An existing roster is kept, so the same field of racers carries over when the plan already
    // holds one.
    if (_svc.plan->roster().empty()) _svc.plan->new_roster();
}

void Main::_ensure_input_map() {
    _step("input_map");
    if (_svc.input) setup_input_map(*_svc.input);
}

void Main::_make_textures() {
    _step("textures");
    if (!_svc.make_texture) return;
    // The racers' own spot, so a racer without a round draws the same shadow.
    _shadow_tex = _svc.make_texture(RacerVisual::shadow_image({0.0f, 0.0f, 0.0f, 1.0f}, 0.75f));
    _dust_tex = _svc.make_texture(RacerVisual::shadow_image({1.0f, 1.0f, 1.0f, 1.0f}, 0.8f));
}

void Main::_restore_music_volume() {
    _step("music_volume");
    // Lifts any ducking still in force on the music before this round starts its own.
    _svc.music->duck(false);
}

void Main::_take_net_roles() {
    _step("net_roles");
    // Later steps read these copies, so this must run before the net nodes are collected and the
    // ready message is sent.
    _net_host = _svc.net->is_host();
    _net_client = _svc.net->is_client();
}

// On failure _level stays null and the start-up still goes on to its next step, because asking for
// the menu or for quitting does not leave _start. That is why the level steps below test the
// pointer.
void Main::_create_level() {
    _step("create_level");
    std::unique_ptr<LevelBase> made = _svc.levels ? _svc.levels->make(_svc.plan->level_id()) : nullptr;
    if (!made) {
        zlog::error("round", strf("no level for id \"%.*s\"", static_cast<int>(_svc.plan->level_id().size()),
                                  _svc.plan->level_id().data()));
        // An unattended run would come straight back here from the menu: end it instead.
        if (_svc.plan->autotest() && _svc.tree) {
            _svc.tree->quit(2);
        } else {
            _svc.plan->to_menu();
        }
        return;
    }
    Session* net = _svc.net;
    LevelContext ctx;
    ctx.main = this;
    ctx.physics = _svc.physics;
    ctx.rng = _svc.rng;
    ctx.world = std::clamp(_svc.plan->world(), 0, 9);
    // Captures the plan pointer by value and asks it at each call, so a level can pick a world
    // again later; the answer is held to 0 to 9 like the first one.
    ctx.pick_variant = [plan = _svc.plan] { return std::clamp(plan->pick_world(), 0, 9); };
    // Decor is left out on a room server or by switch.
    ctx.decor_off = net->is_dedicated() || GameSwitches::of(*_svc.os).nodecor;
    ctx.dedicated = net->is_dedicated();
    ctx.net_host = net->active() && net->is_host();
    ctx.send_event = [net](const Value& args) { net->send_event(args); };
    ctx.gfx = _svc.level_gfx;
    ctx.meshes = _svc.meshes;
    ctx.make_texture = _svc.make_texture;
    ctx.translator = _svc.translator;
    // The context is handed over while this function still owns the level, before it joins the
    // tree and before build() needs it.
    made->set_context(std::move(ctx));
    _level = add(std::move(made), 0);
}

void Main::_seed_level() {
    _step("seed_level");
    // In a network game each peer must draw the same numbers while building, so the plan's shared
    // seed replaces the clock seed. Offline the clock seed stays. Random draws placed between here
    // and the build would have to be the same on every peer.
    if (_svc.net->active()) _svc.rng->set_seed(_svc.plan->level_seed());
}

void Main::_build_level() {
    _step("build");
    if (_level) _level->build();
}

void Main::_add_extras() {
    _step("extras");
    if (!_level || _level->mode != LevelMode::RACE) return;
    const std::string_view id = _svc.plan->level_id();
    // The level's row says whether it takes the extras and their low gates.
    const LevelRow* row = find_level(id);
    // A level without a row in the table gets the extras and the low gates as well; a row can
    // refuse both, or just the gates.
    if (row && !row->race_extras) return;
    const bool gates = !row || row->low_gates;
    _svc.extras->add(*this, *_level, gates);
}

void Main::_enhance_level() {
    _step("enhance");
    if (_level) _svc.gfx->enhance(*_level);
}

void Main::_start_music() {
    _step("music");
    if (_level) _svc.music->play_music(_music_for());
}

void Main::_reseed_after_build() {
    _step("reseed_after_build");
    // Ends the stretch of shared numbers: without it, draws after the build would follow from the
    // level seed and repeat whenever that seed does. Offline the source never left the clock seed.
    if (_svc.net->active()) _svc.rng->randomize(*_svc.clock);
}

void Main::_collect_net_nodes() {
    _step("collect_net_nodes");
    if (!_level) return;
    // Runs on host and client alike, since snapshot numbers are matched to nodes by the list built
    // here. Only then does a client switch its level over to mirroring.
    _level->collect_net_nodes();
    if (_net_client) _level->net_client();
}

void Main::_set_q() {
    _step("q");
    // A negative count from the plan becomes 0, which stands for no qualifying places.
    _q = std::max(0, _svc.plan->qualify_count());
}

void Main::_build_display() {
    _step("display");
    _svc.hud->setup(*this);
}

void Main::_prepare_switches() {
    _step("switches");
    _svc.test_switches->prepare(*this);
}

void Main::_send_client_ready() {
    _step("client_ready");
    if (_net_client) _svc.net_link->send_client_ready(_svc.plan->round_no());
}

void Main::toast(std::string_view text) {
    _svc.hud->toast(text);
}

// Builds a new list in spawn order, so a caller may eliminate racers while walking it without
// disturbing the loop.
std::vector<Racer*> Main::_alive() const {
    std::vector<Racer*> out;
    out.reserve(_racers.size());
    for (Racer* r : _racers) {
        if (!r->out) out.push_back(r);
    }
    return out;
}

void Main::net_results(const Value& data, int from_peer) {
    _svc.results->net_results(*this, data, from_peer);
}

glm::vec2 Main::cam_input(glm::vec2 v) const { return _svc.hud->cam_input(*this, v); }

std::vector<Racer*> Main::_ranking() const { return RoundRules::ranking(*this); }

bool Main::_round_over() const { return RoundRules::round_over(*this); }

int Main::alive_n() const { return RoundRules::alive_n(*this); }

std::string Main::_music_for() const {
    // Without a level the mode is passed as empty instead of being read through a null pointer.
    return RoundRules::music_for(_svc.plan->level_id(), _level ? std::optional<LevelMode>(_level->mode) : std::nullopt,
                                 _svc.plan->is_cup(), _svc.plan->party());
}

void Main::_play(std::string_view name, float volume_db, float pitch) {
    _svc.sound->play(name, volume_db, pitch);
}

void Main::_center(std::string_view text, double seconds) {
    _svc.hud->center_text(text, seconds);
}

// The state is read after the test switches and the network link have had their frame, so a change
// they make to it decides at once whether the results or the display are updated.
void Main::process(double delta) {
    // High quality draws everything; where no frame is drawn (a room server, headless play)
    // there is nothing to hide, and the cull's walks would only cost the step its caches.
    if (_svc.draw_racers && !_svc.gfx->hq()) _cull->frame(*this, delta);
    _svc.test_switches->frame(*this, delta);
    _svc.net_link->frame(*this, delta);
    if (_state == State::RESULTS) {
        _svc.results->frame(*this, delta);
    } else {
        _svc.hud->update(*this, delta);
    }
    // Keys come last because they may ask to leave or reload the screen.
    _frame_keys();
}

void Main::_frame_keys() {
    Input* in = _svc.input;
    if (!in) return;
    // The action is looked up first, so one missing from the input map counts as not pressed.
    auto pressed = [in](std::string_view action) { return in->has_action(action) && in->is_just_pressed(action); };
    // True offline too, not only for a host: a client alone may not leave the results with "dive",
    // though "menu" still works for it.
    const bool offline_or_host = !_net_client;
    const bool network = _svc.net->active();
    if (_state == State::RESULTS) {
        // Continuing the show ("restart", "jump") belongs to the results screen. While the party
        // vote runs its keys choose a level, so only "menu" leaves.
        if (_svc.results->vote_running()) {
            if (pressed("menu")) _svc.plan->to_menu();
        } else if (!_autotest && (pressed("menu") || (offline_or_host && pressed("dive")))) {
            _svc.plan->to_menu();
        }
    } else {
        // Reloading is offline only, since one machine restarting by itself would fall out of step
        // with its peers. An unattended run ignores both keys here.
        if (pressed("restart") && !network && !_autotest && _svc.tree) _svc.tree->reload_screen();
        if (pressed("menu") && !_autotest) _svc.plan->to_menu();
    }
    // Works in every state, also in an unattended run and during a vote.
    if (pressed("quit") && _svc.tree) _svc.tree->quit();
}
