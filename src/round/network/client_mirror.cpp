/*
 * Copies snapshots into the local racers and moves them smoothly in between. apply writes flags
 * and pose straight away, but puts positions into a history for each racer and, for the own racer,
 * a prediction; smooth then advances a render clock and pulls the racers toward targets taken from
 * those. Racers are matched by index, so host and client need the same racer order. Sounds and
 * texts hang on the change from a racer's old state to the new one.
 */
#include "round/network/client_mirror.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/translator.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr double OUT_TEXT_TIME = 2.0;
constexpr float STICKY_SHOWN = 0.2f;
constexpr float MIN_SQUASH = 0.3f;
constexpr double OWN_FOLLOW = 18.0;
constexpr double OTHER_FOLLOW = 30.0;
constexpr double CATCH_UP = 2.0;

void play(Main& main, std::string_view name, float db = 0.0f) { main.services().sound->play(name, db, 1.0f); }

}  // namespace

void ClientMirror::apply(Main& main, const Snapshot& s, double now) {
    main.set_race_time(s.race_time);
    _server_time = s.race_time;
    // Acts only on the way out of the countdown, so "go" plays once although later snapshots also
    // carry state 1.
    if (s.state == 1 && main.state() == Main::State::COUNTDOWN) {
        main.set_state(Main::State::RUNNING);
        play(main, "go");
    }
    const size_t n = std::min(s.racers.size(), main.racers().size());
    if (_history.size() < main.racers().size()) _history.resize(main.racers().size());
    std::vector<Racer*> places(main.racers().size(), nullptr);
    for (size_t k = 0; k < n; ++k) {
        Racer& r = *main.racers()[k];
        const SnapRacer& sr = s.racers[k];
        std::deque<Entry>& h = _history[k];
        // A jump this long is shown as a cut. With the old entries kept, _past would slide the
        // racer across the gap.
        if (!h.empty() && glm::distance(h.back().pos, sr.pos) > TELEPORT) {
            h.clear();
            r.set_global_position(sr.pos);
        }
        h.push_back(Entry{s.race_time, sr.pos, sr.vel});
        while (h.size() > HISTORY) h.pop_front();
        const bool own = &r == main.player() && r.is_player;
        if (own) _own = Prediction{now, sr.pos, sr.vel};
        r.velocity = sr.vel;
        r.pose.tilt = sr.pitch;
        r.pose.yaw = sr.yaw;
        // Widens a squashed body so that its volume holds: height 0.64 gives sides of 1.25, and
        // 1.25 * 1.25 * 0.64 = 1. The floor on the height keeps the sides below about 1.83 and the
        // division away from zero.
        const float side = 1.0f / std::sqrt(std::max(sr.height, MIN_SQUASH));
        r.pose.scale = {side, sr.height, side};
        _flags(main, r, sr, own);
        if (sr.finish_idx >= 0 && static_cast<size_t>(sr.finish_idx) < places.size()) places[sr.finish_idx] = &r;
        r.fx = sr.fx % 10;
        r.sticky = sr.fx >= 10 ? STICKY_SHOWN : 0.0f;
    }
    std::vector<Racer*> order;
    // Stops at the first gap, so the order is an unbroken run from the winner: with places 0, 1
    // and 3 filled, only the first two are passed on.
    for (Racer* r : places) {
        if (!r || std::find(order.begin(), order.end(), r) != order.end()) break;
        order.push_back(r);
    }
    main.mirror_finishes(std::move(order), s.first_finish_t);
    if (main.level()) {
        main.level()->apply_net_state(s.net_state);
        if (!s.level.empty()) main.level()->net_level_set(Value(s.level));
    }
}

void ClientMirror::_flags(Main& main, Racer& r, const SnapRacer& s, bool own) {
    const bool stunned = (s.flags & SnapRacer::STUNNED) != 0;
    if (own) {
        // Compares with the stun and falls of the snapshot before, so this has to come before the
        // assignments below.
        if (stunned && r.stun == 0.0f) play(main, "hit");
        if (s.falls > r.falls) play(main, "splash");
        _own_floor = (s.flags & SnapRacer::ON_FLOOR) != 0;
    }
    r.stun = stunned ? 1.0f : 0.0f;
    r.falls = s.falls;
    r.lives = s.lives();
    r.set_mirrored_floor((s.flags & SnapRacer::ON_FLOOR) != 0);
    // Finished and out only ever switch on here; a later snapshot without the flag does not take
    // them back, and their effects run once.
    if ((s.flags & SnapRacer::FINISHED) && !r.finished) {
        r.finished = true;
        r.finish_time = static_cast<float>(main.race_time());
        if (own) play(main, "finish");
    }
    if ((s.flags & SnapRacer::OUT) && !r.out) {
        r.out = true;
        r.out_time = static_cast<float>(std::max(0.0, main.race_time()));
        main.record_out(r);
        if (own) {
            main.services().hud->center_text(main.services().translator->t("ELIMINAT"), OUT_TEXT_TIME);
            play(main, "splash");
            play(main, "eliminated", -2.0f);
        } else {
            play(main, "splash", -12.0f);
            play(main, "pop", -4.0f);
        }
    }
    r.set_visible((s.flags & SnapRacer::VISIBLE) != 0 && !r.out);
}

void ClientMirror::smooth(Main& main, double delta, double now) {
    // This goal moves only when a snapshot arrives. The render clock therefore runs on by delta
    // and closes a small part of the gap, 4% at a delta of 0.02; beyond DRIFT_MAX it jumps, as it
    // does from its start at -100.
    const double goal = _server_time - INTERP_DELAY;
    _render += delta;
    if (std::fabs(_render - goal) > DRIFT_MAX) {
        _render = goal;
    } else {
        _render += (goal - _render) * std::min(1.0, CATCH_UP * delta);
    }
    for (size_t k = 0; k < main.racers().size() && k < _history.size(); ++k) {
        const std::deque<Entry>& h = _history[k];
        if (h.empty()) continue;
        Racer& r = *main.racers()[k];
        const bool own = &r == main.player() && r.is_player && _own;
        glm::vec3 target;
        double follow = OTHER_FOLLOW;
        if (own) {
            // The lead is the snapshot's age plus OWN_LEAD, so one 0.03 s old is drawn 0.08 s
            // ahead. The cap stops the racer from running on when snapshots stay away.
            const double lead = std::clamp(now - _own->at + OWN_LEAD, 0.0, LEAD_MAX);
            target = _own->pos + _own->vel * static_cast<float>(lead);
            follow = OWN_FOLLOW;
        } else {
            target = _past(h);
        }
        const glm::vec3 at = r.global_position();
        // Closes a share of the distance, at a delta of 0.02 36% for the own racer and 60% for
        // others; the limit of 1 prevents overshooting after a long frame.
        r.set_global_position(at + (target - at) * static_cast<float>(std::min(1.0, follow * delta)));
    }
}

glm::vec3 ClientMirror::_past(const std::deque<Entry>& h) const {
    if (_render <= h.front().t) return h.front().pos;
    const Entry& newest = h.back();
    if (_render > newest.t) {
        return newest.pos + newest.vel * static_cast<float>(std::min(_render - newest.t, GLIDE_MAX));
    }
    for (size_t i = 0; i + 1 < h.size(); ++i) {
        const Entry& a = h[i];
        const Entry& b = h[i + 1];
        if (_render >= a.t && _render <= b.t) {
            // The floor avoids dividing by zero when two entries carry the same time.
            const double span = std::max(0.001, b.t - a.t);
            return glm::mix(a.pos, b.pos, static_cast<float>((_render - a.t) / span));
        }
    }
    return newest.pos;
}
