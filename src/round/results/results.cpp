/*
 * Takes a finished round to its results screen and on to whatever follows. The host or offline
 * machine ranks the racers itself, and a host sends that ranking out; a client rebuilds it from
 * the record it receives. Both paths meet in _present, which awards cup points, stops the racers,
 * sets the podium and fills the model the HUD shows. From then on frame counts the time until a
 * key press or the automatic rule calls _continue. Two flags keep the presenting and the moving on
 * to one time each.
 */
#include "round/results/results.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/input/input.h"
#include "round/controller/round_controller.h"
#include "round/controller/round_seams.h"
#include "round/hud/hud.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/results/results_record.h"
#include "round/results/results_rules.h"
#include "round/results/results_show.h"
#include "round/results/results_vote.h"
#include "round/services/session.h"
#include "round/services/sound_sink.h"
#include "round/show/round_plan.h"
#include "switches/game_switches.h"

Results::Results(ResultsDeps deps) : _deps(std::move(deps)) {}

Results::~Results() = default;

const GameSwitches& Results::_switches(const Main& main) const { return GameSwitches::of(*main.services().os); }

bool Results::_vote_running() const { return _deps.vote && _deps.vote->running(); }

void Results::net_vote(Main& main, const Value& data) {
    if (_deps.vote) _deps.vote->net_vote(main, data);
}

void Results::vote_from(Main& main, int peer, int option) {
    if (_deps.vote) _deps.vote->vote_from(main, peer, option);
}

void Results::present(Main& main) {
    if (_presented) return;
    const std::vector<Racer*> rank = main._ranking();
    // A round without a level is judged by the rules of a race.
    const LevelMode mode = main.level() ? main.level()->mode : LevelMode::RACE;
    const std::vector<Racer*> qual = ResultsRules::qualified(rank, mode, main.q());
    if (main.net_host()) _send(main, rank, qual);
    _present(main, rank, qual);
}

// Racers travel as their roster_idx, since pointers mean nothing on another machine; _racer_at
// turns the numbers back into racers there.
void Results::_send(Main& main, const std::vector<Racer*>& rank, const std::vector<Racer*>& qual) const {
    ResultsRecord rec;
    rec.round_no = _deps.show ? _deps.show->round_no() : (main.services().plan ? main.services().plan->round_no() : 0);
    for (const Racer* r : main.racers()) {
        rec.racers.push_back({r->roster_idx, r->finished, r->finish_time, r->out, r->out_time, r->falls});
    }
    for (const Racer* r : rank) rec.rank.push_back(r->roster_idx);
    for (const Racer* r : qual) rec.qualified.push_back(r->roster_idx);
    main.services().net->send_results(rec.to_value());
}

void Results::net_results(Main& main, const Value& data, int from_peer) {
    // Only peer 1 may report results, only to a client, and only before results are up, so a
    // repeated record changes nothing.
    if (from_peer != 1 || !main.net_client() || _presented || main.state() == Main::State::RESULTS) return;
    const auto rec = ResultsRecord::from_value(data);
    if (!rec) {
        zlog::warn("results", "dropped a malformed results record");
        return;
    }
    const int64_t own_round = _deps.show ? _deps.show->round_no() : (main.services().plan ? main.services().plan->round_no() : 0);
    // A record that belongs to another round must not end this one.
    if (rec->round_no != own_round) return;
    // The sender's times and falls replace the local ones, so that everything built from the
    // racers below agrees with its ranking. Seats that no racer here holds are skipped.
    for (const ResultsRecord::Entry& e : rec->racers) {
        Racer* r = _racer_at(main, e.roster_idx);
        if (!r) continue;
        r->finished = e.finished;
        r->finish_time = static_cast<float>(e.finish_time);
        r->out = e.out;
        r->out_time = static_cast<float>(e.out_time);
        r->falls = e.falls;
    }
    std::vector<Racer*> rank, qual;
    // Unknown and repeated seats are dropped and the order is kept: 2, 5, 2, 9 with no seat 9 here
    // gives 2, 5.
    for (int idx : rec->rank) {
        if (Racer* r = _racer_at(main, idx); r && std::find(rank.begin(), rank.end(), r) == rank.end()) rank.push_back(r);
    }
    for (int idx : rec->qualified) {
        if (Racer* r = _racer_at(main, idx); r && std::find(qual.begin(), qual.end(), r) == qual.end()) qual.push_back(r);
    }
    // The state changes only once the record has passed every check, so a rejected one leaves the
    // round as it was.
    main.set_state(Main::State::RESULTS);
    _present(main, rank, qual);
}

// Gathers what the titles, footers and sounds depend on. In a cup it needs the points already
// added, since it reads both _got and the standings; _present sees to that order.
ResultsText::Facts Results::_facts(const Main& main, const std::vector<Racer*>& rank, const std::vector<Racer*>& qual) {
    ResultsText::Facts f;
    const ResultsShow* show = _deps.show;
    // Without a show the round counts as a single one, which gives the kind OTHER.
    const ShowMode mode = show ? show->mode() : ShowMode::SINGLE;
    f.kind = mode == ShowMode::SHOW ? ResultsText::Kind::SHOW
             : mode == ShowMode::CUP ? ResultsText::Kind::CUP
                                     : ResultsText::Kind::OTHER;
    const bool last = show && show->is_last_round();
    f.party = show && show->party();
    f.client = main.net_client();
    f.level_mode = main.level() ? main.level()->mode : LevelMode::RACE;
    const Racer* p = main.player();
    f.has_local = p && p->is_player;
    f.local_in = f.has_local && std::find(qual.begin(), qual.end(), p) != qual.end();
    f.place = ResultsRules::place_of(rank, p);
    f.player_finished = p && p->finished;
    f.player_out = p && p->out;
    if (f.kind == ResultsText::Kind::SHOW) {
        // One qualified racer, or none, ends a show early because there is nobody left to race
        // against.
        f.over = last || qual.size() <= 1;
        const bool goes_on = !f.over;
        // A client waits for the host. A host may go on even when its own player is out, as others
        // may still be in; offline the local player must have qualified, unless this is an
        // autotest.
        if (main.net_client()) {
            f.can_continue = false;
        } else if (main.net_host()) {
            f.can_continue = goes_on;
        } else {
            f.can_continue = goes_on && (f.local_in || main.autotest());
        }
        // When nobody qualified, the first of the ranking is named the winner.
        const Racer* winner = !qual.empty() ? qual.front() : (!rank.empty() ? rank.front() : nullptr);
        f.winner_name = winner ? winner->racer_name : std::string();
        f.winner_is_local = winner && f.has_local && winner == p;
    } else if (f.kind == ResultsText::Kind::CUP) {
        f.over = last;
        f.can_continue = !main.net_client() && !f.over;
        // No player, or one who was given no points, ends up at _got.end() and reads as 0.
        const auto it = p ? _got.find(p->roster_idx) : _got.end();
        f.points_got = it == _got.end() ? 0 : it->second;
        // The kind is CUP only when there is a show, so the pointer needs no test here.
        const std::vector<int> standings = show->standings();
        if (!standings.empty()) {
            const int seat = standings.front();
            f.winner_name = _seat_name(main, seat);
            f.winner_is_local = f.has_local && p->roster_idx == seat;
            f.winner_points = show->points_of(seat);
        }
        f.next_title = show->next_cup_title();
    }
    if (main.level() && f.kind == ResultsText::Kind::OTHER) {
        if (const ResultHooks* hooks = main.level()->result_hooks()) f.level_title = hooks->result_title(p);
    }
    return f;
}

Racer* Results::_racer_at(const Main& main, int seat) {
    const auto it = std::find_if(main.racers().begin(), main.racers().end(),
                                 [seat](const Racer* r) { return r->roster_idx == seat; });
    return it == main.racers().end() ? nullptr : *it;
}

// Tries the racer in this round, then the plan's roster, and at last gives the bare number, so
// there is a name to show even for a seat with no racer.
std::string Results::_seat_name(const Main& main, int seat) const {
    if (const Racer* r = _racer_at(main, seat)) return r->racer_name;
    const RoundPlan* plan = main.services().plan;
    if (plan && seat >= 0 && static_cast<size_t>(seat) < plan->roster().size()) {
        return plan->display_name(plan->roster()[static_cast<size_t>(seat)]);
    }
    return std::to_string(seat);
}

std::vector<Racer*> Results::_lineup(const Main& main, const std::vector<Racer*>& rank) const {
    // The last round of a cup honours the whole cup: the podium follows the overall standings, not
    // this round's ranking. A round that finishes 4, 1, 2 with standings 1, 2, 4 puts seat 1
    // first.
    const bool cup_end = _cup && _deps.show && _deps.show->is_last_round();
    if (!cup_end) {
        const bool race = main.level() && main.level()->mode == LevelMode::RACE;
        return ResultsRules::podium(rank, race);
    }
    std::vector<Racer*> lineup;
    // A seat in the standings that has no racer in this round is passed over and the next one
    // moves up.
    for (int seat : _deps.show->standings()) {
        for (Racer* r : main.racers()) {
            if (r->roster_idx == seat) lineup.push_back(r);
        }
    }
    return ResultsRules::podium(lineup, false);
}

// Clears what is left of the run, such as speed, stun and effects, so that it does not carry over
// to the podium.
void Results::_stop_racers(Main& main) const {
    for (Racer* r : main.racers()) {
        r->can_control = false;
        r->velocity = glm::vec3(0.0f);
        r->stun = 0.0f;
        r->dive_time = 0.0f;
        r->fx = Racer::FX_NONE;
        r->sticky = 0.0f;
        // A hazard's overlap list still holds the racers it touched on the course for one step,
        // and survivors can be knocked: nothing may throw a racer off its step.
        r->protect = PODIUM_PROTECT;
    }
}

void Results::_present(Main& main, const std::vector<Racer*>& rank, const std::vector<Racer*>& qual) {
    // Set first, so that neither present nor a late record can come through here a second time and
    // add the cup points twice.
    _presented = true;
    _since = 0.0;
    _autotest = main.autotest();
    _cup = _deps.show && _deps.show->mode() == ShowMode::CUP;
    if (_cup) {
        std::vector<int> ids;
        for (const Racer* r : rank) ids.push_back(r->roster_idx);
        // Has to come before _facts, which looks up the player's points in _got and takes the
        // leader from the standings.
        _got = _deps.show->add_cup_points(ids);
    }
    ResultsText::Facts f = _facts(main, rank, qual);
    // _continue later asks main for these same two values to choose the way on.
    main.set_results(qual, f.can_continue);
    SoundSink& sound = *main.services().sound;
    if (main.level()) {
        ResultsPodium::build(*main.level(), Main::PODIUM_POS);
        ResultsPodium::confetti(*main.level(), Main::PODIUM_POS, sound);
    }
    _stop_racers(main);
    const std::vector<Racer*> lineup = _lineup(main, rank);
    _podium.place(main, lineup, Main::PODIUM_POS);
    _model.podium.clear();
    for (const Racer* r : lineup) _model.podium.push_back(r->racer_name);
    // A negative value means no voice is pending; with racers on the podium, frame counts the
    // delay down.
    _voice_t = lineup.empty() ? -1.0 : VOICE_DELAY;
    const Translator& tr = *main.services().translator;
    const ResultsText::Title title = ResultsText::title(f, tr);
    _model.title = title.text;
    main.services().music->duck(true);
    // The sound depends on the outcome that the title worked out, so the title comes first. It may
    // be empty, and then nothing plays.
    _model.sound = std::string(ResultsText::sound(f, title.outcome));
    if (!_model.sound.empty()) sound.play(_model.sound, 0.0f, 1.0f);
    _model.round_label = _deps.show ? _deps.show->round_label() : (main.services().plan ? main.services().plan->round_label() : "");
    _record_and_post(main, rank, f);
    // Leaving the negative range switches _automatic to the dedicated server's rule.
    if (main.services().net->is_dedicated()) _dedicated_t = 0.0;
    _table(main, rank, f);
    _award_xp(main, f.place);
    const KeyPlatform platform = _deps.hud ? _deps.hud->platform() : KeyPlatform::PAD;
    _model.footer_top = ResultsText::footer_top(f, platform, tr);
    _model.footer_bottom = ResultsText::footer_bottom(f, platform, tr);
    _model.visible = true;
    if (_deps.hud) _deps.hud->show_results(_model, Main::PODIUM_POS);
    _console(main, rank, f);
    // Only a party cup with rounds left votes on the next level. A client does not start one; its
    // vote opens through net_vote.
    if (_cup && f.party && !f.over && !main.net_client() && _deps.vote) _deps.vote->start(main);
    _shot_due = main.autotest() && _switches(main).shots;
}

void Results::frame(Main& main, double delta) {
    // The HUD and the vote run in every frame, also before the results are up; the rest waits for
    // _presented.
    if (_deps.hud) _deps.hud->tick(delta);
    // A client's vote exists from the host's first vote state on.
    if (_deps.vote) _deps.vote->frame(main, delta);
    if (!_presented) return;
    _since += delta;
    if (Random* rng = main.services().rng) _podium.hop(delta, *rng);
    // The voice plays once: the countdown crosses zero a single time and then stays negative. It
    // belongs to the first racer on the podium.
    if (_voice_t >= 0.0) {
        _voice_t -= delta;
        if (_voice_t < 0.0) {
            const std::vector<Racer*> on = _podium.racers();
            if (!on.empty()) main.services().sound->voice(on.front()->voice_set(), "win", -2.0f, 1.0f, true);
        }
    }
    _keys(main);
    _automatic(main);
}

void Results::_keys(Main& main) {
    Input* in = main.services().input;
    // While a vote runs, jump and restart cast votes, so they must not also leave the screen here.
    // Autotests and clients move on by other means.
    if (!in || _vote_running() || main.autotest() || main.net_client()) return;
    auto pressed = [in](std::string_view action) { return in->has_action(action) && in->is_just_pressed(action); };
    if (pressed("restart") || pressed("jump")) _continue(main);
}

void Results::_automatic(Main& main) {
    if (_vote_running()) return;
    // A dedicated server goes on after a fixed wait, with no key press, and returns here so that
    // the autotest rule below does not apply to it.
    if (_dedicated_t >= 0.0) {
        if (_since >= Main::ONLINE_RESULTS_WAIT) _continue(main);
        return;
    }
    if (!main.autotest() || _since < AUTOTEST_WAIT) return;
    // An autotest holds on for its screenshot, but only up to SHOT_GIVE_UP, so a shot that never
    // comes can't stall the run.
    if (shot_pending() && _since < SHOT_GIVE_UP) return;
    if (shot_pending()) zlog::warn("results", "results shot never came; continuing");
    _continue(main);
}

void Results::_continue(Main& main) {
    if (main.net_client() || _continued) return;
    // Set before any of the calls below, so a key press and the automatic rule in the same frame
    // can't both move the round on.
    _continued = true;
    ResultsShow* show = _deps.show;
    // The order of the cases matters: a dedicated server or an autotest that can continue plays
    // the next round, and only otherwise goes to the lobby or quits.
    if (main.can_continue() && _cup && show) {
        _next = Next::CUP_ROUND;
        show->next_cup_round();
    } else if (main.can_continue() && show) {
        // The next round takes seat numbers, listed in the order of the qualified racers.
        std::vector<int> seats;
        for (const Racer* r : main.qualified()) seats.push_back(r->roster_idx);
        _next = Next::NEXT_ROUND;
        show->next_round(seats);
    } else if (main.services().net->is_dedicated()) {
        _next = Next::LOBBY;
        main.services().net->back_to_lobby();
    } else if (main.autotest()) {
        _next = Next::QUIT;
        if (SceneTree* tree = main.services().tree) tree->quit();
    } else {
        // With nothing to continue, a normal machine plays again; without a show only the choice
        // is noted.
        _next = Next::REPLAY;
        if (show) show->replay();
    }
}
