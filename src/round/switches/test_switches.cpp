/*
 * Drives the tooling of a round from three entry points. `prepare` resets the state and prints the
 * start line, `tick` reports on the race and ends one that runs too long, and `frame` measures the
 * frame rate and takes the screenshots. The plan and its index are shared between `prepare`,
 * `set_plan` and the per-frame work, so `prepare` has to come first in each round.
 */
#include "round/switches/test_switches.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/show/round_plan.h"
#include "round/switches/bench_off.h"
#include "switches/game_switches.h"

TestSwitches::TestSwitches(TestSwitchesDeps deps) : _deps(std::move(deps)) {}

std::span<const PlannedShot> TestSwitches::plan() const {
    // The index is capped at the plan's size, since `subspan` with a larger offset is undefined.
    return std::span<const PlannedShot>(_plan).subspan(std::min(_next, _plan.size()));
}

void TestSwitches::prepare(Main& main) {
    const Os& os = *main.services().os;
    RoundPlan* show = main.services().plan;
    const std::string_view level_id = show ? show->level_id() : std::string_view();
    _shots = GameSwitches::of(os).shots;
    // One instance may serve round after round: every round starts afresh.
    _plan.clear();
    _next = 0;
    _taken.clear();
    _last_report = 0.0;
    _forced = false;
    _results_shot_done = false;
    _results_t = 0.0;
    if (_shots) {
        // Without a level there is no finish line, and rows measured from it drop out of the plan.
        const std::optional<float> finish = main.level() ? main.level()->finish_z() : std::nullopt;
        _plan = ShotPlans::plan_for(level_id, main.net_client(), show ? show->round_no() : 0, finish);
    }
    _results_shot_due = _shots && main.autotest();
    BenchOff::apply(main, os.env("ZIBO_OFF").value_or(""));
    const std::string label = show ? show->round_label() : std::string();
    RoundReport::StartFacts f;
    f.level_id = level_id;
    f.round_label = label;
    f.racers = static_cast<int>(main.racers().size());
    f.autotest = main.autotest();
    f.driver = _deps.driver;
    f.net = RoundReport::net_role(main);
    zlog::console(RoundReport::start_line(f));
    if (zlog::debug_enabled()) _debug_meshes(main);
}

void TestSwitches::_debug_meshes(Main& main) const {
    const RoundReport::MeshCensus c = RoundReport::mesh_census(main);
    RoundPlan* show = main.services().plan;
    zlog::console(RoundReport::meshes_line(show ? show->level_id() : std::string_view(), c));
    zlog::console(RoundReport::mesh_cats_line(c));
}

void TestSwitches::tick(Main& main) {
    if (main.state() == Main::State::RESULTS) return;
    if (main.race_time() - _last_report > REPORT_EVERY) {
        // Stores the actual time, not a multiple of 10: a report at 10.02 s puts the next one
        // after 20.02 s.
        _last_report = main.race_time();
        const bool race = main.level() && main.level()->mode == LevelMode::RACE;
        RoundReport::autotest_line(main.racers(), race, main.race_time(), zlog::debug_enabled(), _line);
        zlog::console(_line);
    }
    // Clients follow the host's results.
    if (!main.net_client() && main.race_time() > FORCE_RESULTS_AT) _force_results(main);
}

// An unattended round that never ends by itself still reaches its results; the
// level's `before_results` is left out, as the round did not end by its rule.
void TestSwitches::_force_results(Main& main) {
    _forced = true;
    zlog::info("round", strf("autotest: no end after %.0f s, showing the results", FORCE_RESULTS_AT));
    main._present_results();
}

void TestSwitches::frame(Main& main, double delta) {
    _fps_report(main, delta);
    _shots_tick(main);
    _results_shot(main, delta);
}

void TestSwitches::_fps_report(const Main& main, double delta) {
    // A broken delta would spoil the running sum, so that frame is not counted at all.
    if (!std::isfinite(delta) || delta < 0.0) return;
    _fps_t += delta;
    ++_fps_frames;
    if (_fps_t <= FPS_EVERY) return;
    RoundReport::FpsFacts f;
    // The sum is above FPS_EVERY here, so it cannot be zero. 301 frames in 5.01 s give 60.
    f.fps = static_cast<int>(std::lround(_fps_frames / _fps_t));
    f.race_time = main.race_time();
    if (_deps.frame_figures) f.frame = _deps.frame_figures();
    zlog::console(RoundReport::fps_line(f));
    _fps_t = 0.0;
    _fps_frames = 0;
}

void TestSwitches::_results_shot(const Main& main, double delta) {
    if (!_results_shot_due || _results_shot_done || main.state() != Main::State::RESULTS) return;
    if (std::isfinite(delta) && delta > 0.0) _results_t += delta;
    if (_results_t < RESULTS_SHOT_AFTER) return;
    const auto& racers = main.racers();
    const bool hopping = std::any_of(racers.begin(), racers.end(), [](const Racer* r) {
        return r && r->is_visible_in_tree() && !r->is_on_floor();
    });
    // Waits for racers to land, but not for ever: after 3.5 s in total the picture is taken even
    // if someone is in the air.
    if (hopping && _results_t < RESULTS_SHOT_AFTER + RESULTS_SHOT_STAND_WAIT) return;
    // Set before saving, so a failed save is not tried again on every frame.
    _results_shot_done = true;
    const std::string_view mode = main.level() ? level_mode_name(main.level()->mode) : std::string_view();
    (void)_save_shot(std::string(RESULTS_SHOT_PREFIX) + std::string(mode));
    // Continue even when saving failed: the round must not hang on a missing picture.
    if (_deps.on_results_shot) _deps.on_results_shot();
}
