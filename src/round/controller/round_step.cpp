// The controller's fixed step: the countdown, the checks, the end rule; hurting and eliminating.
#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/translator.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "round/brains/brain.h"
#include "round/controller/racer_checks.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

namespace {

constexpr float REVIVE_LIFT = 0.6f;
constexpr float REVIVE_PROTECT = 2.0f;
constexpr double ELIMINATED_TEXT_TIME = 2.0;

}  // namespace

// One fixed step. A client leaves early and takes its state from the host; the host or an offline
// game advances the clock, checks the racers, and only then tests the end rule, so finishes and
// knock-outs of this step already count.
void Main::physics_process(double delta) {
    if (_svc.physics) _svc.physics->sync();
    if (_net_client) {
        _svc.net_link->client_tick(*this, delta);
        if (_autotest) _svc.test_switches->tick(*this);
        return;
    }
    // Returning before the clock advances holds the countdown still until the clients are ready.
    if (_net_host && _svc.net_link->ready_wait(*this, delta)) return;
    _race_time += delta;
    if (_state == State::RESULTS) return;  // continuation is the results' and the autotest's
    // Race time is negative during the countdown and crosses zero at the start.
    if (_state == State::COUNTDOWN && _race_time >= 0.0) _go();
    RacerChecks::separate(_racers);
    for (Racer* r : _racers) {
        if (!r->out) _checks->check(*r);
    }
    if (_state == State::RUNNING && _round_over()) _show_results();
    if (_autotest) _svc.test_switches->tick(*this);
    // The state is tested again because the end rule above may just have shown the results;
    // snapshots stop from that step on.
    if (_net_host && _state != State::RESULTS) {
        ++_steps;
        if (_steps % SNAP_EVERY == 0) _svc.net_link->send_snapshot(*this);
    }
}

void Main::_go() {
    _state = State::RUNNING;
    _play("go");
    for (Racer* r : _racers) r->can_control = true;
    if (_player) _player->say("start");
    if (_racers.size() > 1) _racers[_svc.rng->below(static_cast<uint32_t>(_racers.size()))]->say("start");
}

void Main::_show_results() {
    if (_state == State::RESULTS) return;
    if (_level) {
        if (SurvivalHooks* hooks = _level->survival_hooks()) hooks->before_results();
    }
    _present_results();
}

void Main::_present_results() {
    if (_state == State::RESULTS) return;
    // Set before present(), so a call that comes back here during it returns at the guard instead
    // of presenting twice.
    _state = State::RESULTS;
    _svc.results->present(*this);
}

// Returns true when the racer is out, false when it lost a life and was revived. With 3 lives the
// first two hits revive it and the third eliminates it. Levels without lives eliminate at the
// first hit.
bool Main::hurt(Racer& r) {
    if (_level && _level->lives > 0 && !r.out) {
        // A negative count means not yet set, so lives are filled in from the level at the first
        // hit.
        if (r.lives < 0) r.lives = _level->lives;
        r.lives -= 1;
        if (r.lives > 0) {
            glm::vec3 p = NO_SPAWN_POINT;
            const auto& points = _level->spawn_points;
            if (!points.empty()) p = points[_svc.rng->below(static_cast<uint32_t>(points.size()))];
            // The level's own revive point wins over the random spawn point, which in turn
            // replaces the fixed fallback.
            if (SurvivalHooks* hooks = _level->survival_hooks()) {
                if (const auto own = hooks->revive_point(r)) p = *own;
            }
            r.respawn_at(p + glm::vec3(0.0f, REVIVE_LIFT, 0.0f));
            r.protect = REVIVE_PROTECT;
            if (r.brain) r.brain->reset_waypoint(r);
            if (r.is_player) {
                _play("uhoh");
                toast(trf(*_svc.translator, "Ai pierdut o inima! Mai ai %d", r.lives));
            }
            return false;
        }
    }
    _eliminate(r);
    return true;
}

void Main::record_finish(Racer& r) {
    r.finished = true;
    r.finish_time = static_cast<float>(_race_time);
    _finish_order.push_back(&r);
    // Negative means nobody has finished; later finishers leave the time alone, because the grace
    // period counts from the first.
    if (_first_finish_t < 0.0) _first_finish_t = _race_time;
}

void Main::record_out(Racer& r) { _out_order.push_back(&r); }

void Main::mirror_finishes(std::vector<Racer*> order, double first_finish_t) {
    _finish_order = std::move(order);
    _first_finish_t = first_finish_t;
}

void Main::set_results(std::vector<Racer*> qualified, bool can_continue) {
    _qualified = std::move(qualified);
    _can_continue = can_continue;
}

void Main::_eliminate(Racer& r) {
    // Keeps a racer from entering the out order twice, which would list it twice in the ranking.
    if (r.out) return;
    r.out = true;
    // A knock-out during the countdown, at negative race time, is recorded as 0.
    r.out_time = static_cast<float>(std::max(0.0, _race_time));
    r.falls += 1;
    _out_order.push_back(&r);
    r.say("lose");
    r.hide();
    r.set_physics_processing(false);
    // Off every layer, so no hazard or area can knock an eliminated racer.
    r.set_collision_layer(0);
    if (r.is_player) {
        _center(_svc.translator->t("ELIMINAT"), ELIMINATED_TEXT_TIME);
        _play("splash");
        _play("womp", -1.0f);
    } else {
        _play("splash", -12.0f);
        _play("pop", -4.0f);
    }
    if (zlog::debug_enabled()) {
        const glm::vec3 p = r.global_position();
        const std::string status = _level ? _level->status_text() : std::string();
        zlog::console(strf("ELIM %s t=%.1f pos=(%.1f, %.1f, %.1f) %s", r.racer_name.c_str(), _race_time, p.x, p.y, p.z,
                           status.c_str()));
    }
}
