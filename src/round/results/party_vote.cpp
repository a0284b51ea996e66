/*
 * Runs a vote on the next level, from opening it to handing the winner on. Each frame reads the
 * local input first; then, on the host or offline, the clock and the bots advance, the winner is
 * picked, and after a short showing the round moves on. Votes counted on this machine go through
 * _cast, which keeps the totals in step with who voted for what. A client runs no clock: it copies
 * the host's state as it arrives and sends its own choice to the host.
 */
#include "round/results/party_vote.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/ui/translator.h"
#include "kit/themes.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"
#include "round/results/vote_panel.h"
#include "round/results/vote_record.h"
#include "round/services/session.h"
#include "round/services/sound_sink.h"
#include "round/show/level_table.h"

namespace {

// Remote players vote under their peer number, so an id of digits alone is human, while a bot's
// "b3" is not. The empty id needs its own test because all_of is true for an empty range.
bool is_human_voter(const std::string& voter) {
    return voter == "me" || (!voter.empty() && std::all_of(voter.begin(), voter.end(), [](char c) { return c >= '0' && c <= '9'; }));
}

std::string option_text(const VoteOption& o) { return o.level + "/" + std::to_string(o.world); }

}  // namespace

PartyVote::PartyVote(Deps deps) : _deps(std::move(deps)) {}

PartyVote::~PartyVote() {
    if (VotePanel* panel = _panel.get()) panel->queue_free();
}

void PartyVote::start(Main& main) {
    if (_exists || !_deps.options || main.net_client()) return;
    std::vector<VoteOption> opts = _deps.options(OPTIONS);
    if (opts.empty()) return;
    _client = false;
    _make(main, std::move(opts), {}, VOTE_TIME);
    _bots.clear();
    Random* rng = main.services().rng;
    for (const Racer* r : main.racers()) {
        // Remote players are left out because their votes arrive through vote_from. Each other
        // racer gets one random delay; without a generator they all wait the full BOT_MAX.
        if (r->is_player || (r->brain && r->brain->remote_peer() > 0)) continue;
        const double delay = rng ? rng->randf_range(BOT_MIN, BOT_MAX) : BOT_MAX;
        _bots.emplace_back(delay, "b" + std::to_string(r->roster_idx));
    }
    // Zero makes the first host step send the new vote at once instead of after SEND_EVERY.
    _send_t = 0.0;
    _refresh(main);
}

void PartyVote::_make(Main& main, std::vector<VoteOption> opts, std::vector<int> counts, double t) {
    _s = State{};
    _s.opts = std::move(opts);
    // Counts of the wrong length are replaced by zeros, so every option has a total to index.
    _s.counts = counts.size() == _s.opts.size() ? std::move(counts) : std::vector<int>(_s.opts.size(), 0);
    _s.t = t;
    // The highlight starts on the second option, or on index 0 when there is only one.
    _s.sel = std::min(1, static_cast<int>(_s.opts.size()) - 1);
    _exists = true;
    _tap = false;
    if (!_panel.get()) {
        auto* panel = main.make_child<VotePanel>(_deps.fonts);
        _panel = NodeRef<VotePanel>(panel);
    }
}

// A voter may change their mind: the old choice is taken off before the new one is added. With
// counts 2, 1, 0, a voter moving from option 0 to option 2 leaves 1, 1, 1.
void PartyVote::_cast(const std::string& voter, int i) {
    if (!_exists || _s.winner >= 0 || i < 0 || i >= static_cast<int>(_s.opts.size())) return;
    if (const auto old = _s.votes.find(voter); old != _s.votes.end()) --_s.counts[static_cast<size_t>(old->second)];
    _s.votes[voter] = i;
    ++_s.counts[static_cast<size_t>(i)];
}

std::vector<std::string> PartyVote::voters(const Main& main) const {
    std::vector<std::string> out;
    for (const Racer* r : main.racers()) {
        if (r->is_player) {
            out.emplace_back("me");
        } else if (r->brain && r->brain->remote_peer() > 0) {
            out.push_back(std::to_string(r->brain->remote_peer()));
        }
    }
    // A player that left plays on as a bot but was no bot voter: it holds nothing open.
    for (const auto& bot : _bots) out.push_back(bot.second);
    return out;
}

// Goes through the present voters, not the votes map, so a human who voted and then left is not
// counted here, though that vote stays in the totals.
int PartyVote::_humans_voted(const Main& main) const {
    int n = 0;
    for (const std::string& v : voters(main)) {
        if (is_human_voter(v) && _s.votes.count(v) > 0) ++n;
    }
    return n;
}

void PartyVote::vote_from(Main& main, int peer, int option) {
    // A remote peer's number is above zero, so zero or less can't name a voter. The option's range
    // is checked by _cast.
    if (_client || peer <= 0) return;
    // Only a player still seated in this round votes.
    const auto& racers = main.racers();
    const bool seated = std::any_of(racers.begin(), racers.end(),
                                    [peer](const Racer* r) { return r->brain && r->brain->remote_peer() == peer; });
    if (seated) _cast(std::to_string(peer), option);
}

// Only highlights and raises a flag; _keys casts the vote in the next frame, where the sound and
// the network are at hand.
void PartyVote::tapped(glm::vec2 pos) {
    if (!_exists || _s.winner >= 0) return;
    for (int i = 0; i < static_cast<int>(_s.opts.size()); ++i) {
        if (!box_area(i).contains(pos)) continue;
        _s.sel = i;
        _tap = true;
        return;
    }
}

void PartyVote::_keys(Main& main) {
    Input* in = main.services().input;
    // The flag is cleared before the early return below, so a tap that can't be used now does not
    // vote in some later frame.
    const bool tap = std::exchange(_tap, false);
    if (_s.winner >= 0 || (main.autotest() && !main.player())) return;
    auto pressed = [in](std::string_view a) { return in && in->has_action(a) && in->is_just_pressed(a); };
    const int n = static_cast<int>(_s.opts.size());
    SoundSink& sound = *main.services().sound;
    if (pressed("move_left")) {
        // Adding n keeps the remainder from going negative: with 3 options, left from 0 gives (0 -
        // 1 + 3) % 3 = 2.
        _s.sel = (_s.sel - 1 + n) % n;
        sound.play("tick", 0.0f, 1.0f);
    } else if (pressed("move_right")) {
        _s.sel = (_s.sel + 1) % n;
        sound.play("tick", 0.0f, 1.0f);
    } else if (pressed("jump") || pressed("restart") || tap) {
        // A client marks its own choice at once, but its totals change only when the host's next
        // state arrives.
        _s.mine = _s.sel;
        sound.play("select", 0.0f, 1.0f);
        if (_client) {
            main.services().net->cast_vote(_s.mine);
        } else {
            _cast("me", _s.mine);
        }
    }
}

void PartyVote::frame(Main& main, double delta) {
    if (!_exists) return;
    // A negative or non-finite step would run the clocks backwards or turn them into NaN, so it
    // counts as no time.
    if (!std::isfinite(delta) || delta < 0.0) delta = 0.0;
    _keys(main);
    if (!_client) _host_step(main, delta);
    // The host step may just have closed the vote, so _exists is tested again.
    if (_exists) _refresh(main);
}

void PartyVote::_host_step(Main& main, double delta) {
    if (_s.winner < 0) {
        _s.t = std::max(0.0, _s.t - delta);
        Random* rng = main.services().rng;
        for (auto& [delay, voter] : _bots) {
            delay = std::max(0.0, delay - delta);
            // The delay stays at 0 once it has run out; the look into the votes keeps a bot from
            // voting again each frame.
            if (delay > 0.0 || _s.votes.count(voter) > 0) continue;
            const int n = static_cast<int>(_s.opts.size());
            _cast(voter, rng ? static_cast<int>(rng->randi_range(0, n - 1)) : 0);
        }
        const std::vector<std::string> all = voters(main);
        // The test for an empty list matters: all_of would call it unanimous and end the vote at
        // once.
        const bool everyone = !all.empty() && std::all_of(all.begin(), all.end(), [this](const std::string& v) {
            return _s.votes.count(v) > 0;
        });
        const int humans = static_cast<int>(std::count_if(all.begin(), all.end(), is_human_voter));
        // Humans need not wait for slow bots, but more than 3 s must have passed: 12 - 3 = 9, so
        // the time left has to be below 9. When the bots have voted too, "everyone" ends it
        // without that wait.
        const bool humans_done = humans > 0 && _humans_voted(main) == humans && _s.t < VOTE_TIME - MIN_TIME;
        if (_s.t <= 0.0 || everyone || humans_done) _decide(main);
    } else {
        _s.done_t = std::max(0.0, _s.done_t - delta);
        if (_s.done_t <= 0.0) {
            // The vote is closed and the last state sent before proceed is called, and nothing
            // here runs after it.
            _exists = false;
            if (VotePanel* panel = _panel.get()) panel->set_shown(false);
            _send(main);
            if (_deps.proceed) _deps.proceed();
            return;
        }
    }
    _send_t -= delta;
    if (_send_t <= 0.0) {
        _send(main);
        // Adding the period keeps the beat: at 0.05 left, a 0.1 s frame gives -0.05, and the next
        // send is due in 0.20. After a long frame the sum can still be negative; it is then reset,
        // so missed sends are not made up in a burst.
        _send_t += SEND_EVERY;
        if (_send_t <= 0.0) _send_t = SEND_EVERY;
    }
}

// Totals of 2, 0, 2 leave options 0 and 2 to draw between. With no votes at all every option ties
// at 0 and any may win. Without a generator the lowest tied index wins.
void PartyVote::_decide(Main& main) {
    const int best = *std::max_element(_s.counts.begin(), _s.counts.end());
    std::vector<int> top;
    for (int i = 0; i < static_cast<int>(_s.counts.size()); ++i) {
        if (_s.counts[static_cast<size_t>(i)] == best) top.push_back(i);
    }
    Random* rng = main.services().rng;
    const size_t pick = rng ? static_cast<size_t>(rng->randi_range(0, static_cast<int64_t>(top.size()) - 1)) : 0;
    _s.winner = top[pick];
    const VoteOption& w = _s.opts[static_cast<size_t>(_s.winner)];
    if (_deps.set_next) _deps.set_next(w.level, w.world);
    _s.done_t = DONE_TIME;
    main.services().sound->play("powerup", 0.0f, 1.0f);
    std::string line = "VOT [";
    for (size_t i = 0; i < _s.opts.size(); ++i) line += (i ? ", " : "") + option_text(_s.opts[i]);
    line += "] [";
    for (size_t i = 0; i < _s.counts.size(); ++i) line += (i ? ", " : "") + std::to_string(_s.counts[i]);
    line += "] -> " + option_text(w);
    zlog::console(line);
}

void PartyVote::_send(Main& main) const {
    if (!main.net_host()) return;
    VoteRecord r{_s.opts, _s.counts, _s.t, _s.winner};
    main.services().net->send_vote(r.to_value());
}

void PartyVote::net_vote(Main& main, const Value& data) {
    if (!main.net_client()) return;
    const std::optional<VoteRecord> r = VoteRecord::from_value(data);
    if (!r) {
        zlog::warn("vote", "dropped a malformed vote state");
        return;
    }
    // The first state, or one with another number of options, opens a fresh mirror; later ones
    // keep this machine's highlight and own vote.
    if (!_exists || r->opts.size() != _s.opts.size()) {
        _client = true;
        _make(main, r->opts, {}, r->t);
    }
    _s.counts = r->counts;
    _s.t = r->t;
    _s.winner = r->winner;
    _refresh(main);
}
